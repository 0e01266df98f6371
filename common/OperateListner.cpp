/*
 * Makes an autoreleased listener from a key and a callback; a caller that keeps it must retain it.
 */
#include "common/OperateListner.h"

#include <new>

OperateListner* OperateListner::create(const std::string& key, CallBack callBack) {
    auto* l = new (std::nothrow) OperateListner();
    if (!l) return nullptr;
    if (!l->init()) {
        l->release();
        return nullptr;
    }
    l->_key = key;
    l->_callBack = std::move(callBack);
    l->autorelease();
    return l;
}
