// Intrusive reference counting shared by every engine object.
// Objects start with one reference owned by their creator; autorelease() hands
// that reference to the pool, which gives it back at the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _refCount; }

    // Number of Ref objects alive in the process; leak checks compare it with a baseline.
    static std::size_t liveCount();

    // With tracking on, every object made from then on gets a serial number unique for the
    // life of the process, and isAlive(p, serial) tells whether the object that had `serial`
    // at address `p` still exists (robustness runs check that replaced scenes go away).
    // Objects made without tracking have serial 0 and are never reported alive. The serials
    // are kept aside, not in the objects: most runs never track, and engine objects stay small.
    std::uint64_t getSerial() const;
    static void setTracking(bool on);
    static bool isAlive(const Ref* p, std::uint64_t serial);

protected:
    Ref();

private:
    unsigned _refCount = 1;
};

// Owning pointer to a Ref: retains on copy, releases on reset or destruction.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) { return *this = o._p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(_p, std::exchange(o._p, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        T* old = std::exchange(_p, p);
        if (old) old->release();
        return *this;
    }
    void reset() {
        if (T* old = std::exchange(_p, nullptr)) old->release();
    }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

// Takes over the creation reference of a freshly made object.
template <class T> RefPtr<T> adopt(T* p) {
    RefPtr<T> r(p);
    if (p) p->release();
    return r;
}

} // namespace eng
