// One listener of a component's named events: the event name it waits for, the
// callback, an enable switch and the payload of the event being delivered.
// A callback may switch its own listener off to act only once.
#pragma once

#include "common/registry/DynAny.h"

#include "engine/base/Ref.h"

#include <functional>
#include <string>

class ZoComponent;

class OperateListner : public eng::Ref {
public:
    using CallBack = std::function<void(ZoComponent*, OperateListner*)>;

    static OperateListner* create(const std::string& key, CallBack callBack);

    virtual const CallBack& getCallBack() const { return _callBack; }
    virtual void setCallBack(CallBack callBack) { _callBack = std::move(callBack); }
    virtual const std::string& getKey() const { return _key; }
    virtual void setKey(const std::string& key) { _key = key; }
    virtual bool getEnable() const { return _enable; }
    virtual void setEnable(bool enable) { _enable = enable; }
    virtual bool init() { return true; }

    // The payload of the event being delivered; empty until an event with data arrives.
    const DynAny& getData() const { return data; }
    DynAny data;

protected:
    OperateListner() = default;

private:
    CallBack _callBack;
    std::string _key;
    bool _enable = true;
};
