/*
 * The key and callback are stored before dynFinishCreate, which also receives the null of a failed
 * allocation.
 */
#include "common/components/OperateListner.h"

#include "common/registry/DynObject.h"

OperateListner* OperateListner::create(const std::string& key, CallBack callBack) {
    auto* l = new (std::nothrow) OperateListner();
    if (l) {
        l->_key = key;
        l->_callBack = std::move(callBack);
    }
    return dynFinishCreate(l);
}
