// Creation of objects by class name: the class registry, its records and the
// base every creatable class derives from. The registry is filled by static
// initialisers while the program loads and only read afterwards.
#pragma once

#include <map>
#include <new>
#include <string>
#include <vector>

class DynObject;

// One registry record: a class name and the function that makes a set-up instance.
class DynClassInfo {
public:
    using CreateFunc = DynObject* (*)();

    DynClassInfo(std::string className, CreateFunc createFunc)
        : name(std::move(className)), create(createFunc) {}
    virtual ~DynClassInfo() = default;

    std::string name;
    CreateFunc create = nullptr; // may be empty
};

class DynObject {
public:
    virtual ~DynObject() = default;
    virtual DynClassInfo* getClassInfo() const { return &_classInfo; }

    // Adds a record under its name. An empty pointer is ignored; the first
    // registration of a name wins and later ones are ignored silently.
    static void Register(DynClassInfo* info);
    // A new, set-up instance of the class registered under `name`, or nullptr when the
    // name is unknown, its record has no creation function or the set-up failed.
    static DynObject* createDynObject(const std::string& name);
    // The record registered under `name`, or nullptr.
    static DynClassInfo* findClassInfo(const std::string& name);
    // Every registered name, in the registry's order.
    static std::vector<std::string> registeredNames();
    // Names of the screen classes registered by name with DYN_IMPLEMENT_STEP (common/frame), in
    // name order: the screens the game can be started at and the home screen may open.
    static const std::vector<std::string>& registeredSteps();
    static bool listStep(const char* className);
    // A bare DynObject. It is not reference counted: the caller deletes it.
    static DynObject* createObject();

    static DynClassInfo _classInfo;

private:
    using Registry = std::map<std::string, DynClassInfo*>;
    // Made on the first registration: static initialisers of other files may run before this one's.
    static Registry* s_registry;
};

// The free form of DynObject::Register.
void Register(DynClassInfo* info);

// Creation through the class registry for a class X derived from eng::Ref and
// DynObject with a `bool init()` set-up. DYN_DECLARE_CLASS(X) goes in the class
// body (it leaves the access public); DYN_IMPLEMENT_CLASS(X) in one source file registers X under the name
// "X". X::createObject allocates without raising, runs init(), and returns the object under automatic
// release, or nullptr (destroying it) when init() fails.
template <class T> T* dynCreateWithInit();

#define DYN_DECLARE_CLASS(X)                                                                                 \
public:                                                                                                      \
    static DynClassInfo _classInfo;                                                                          \
    static DynObject* createObject();                                                                        \
    DynClassInfo* getClassInfo() const override {                                                            \
        return &X::_classInfo;                                                                               \
    }                                                                                                        \
    template <class T> friend T* dynCreateWithInit();

#define DYN_IMPLEMENT_CLASS(X)                                                                               \
    DynClassInfo X::_classInfo(#X, &X::createObject);                                                        \
    DynObject* X::createObject() {                                                                           \
        return dynCreateWithInit<X>();                                                                       \
    }                                                                                                        \
    namespace {                                                                                              \
    const bool dynRegistered_##X = (Register(&X::_classInfo), true);                                         \
    }

// Runs a freshly allocated object's init(); on success hands it to the autorelease
// pool and returns it, otherwise destroys it. nullptr in, nullptr out.
template <class T> T* dynFinishCreate(T* object) {
    if (!object) return nullptr;
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Allocates T without raising and finishes it as above.
template <class T> T* dynCreateWithInit() {
    return dynFinishCreate(new (std::nothrow) T());
}
