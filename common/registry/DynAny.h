// A copyable holder of one value of any copyable type, or of nothing. Component
// events carry their payload in it; a receiver checks type() before reading.
#pragma once

#include "engine/base/Math.h"

#include <typeinfo>
#include <utility>

class DynAny {
public:
    // The polymorphic base of the holders.
    class placeholder {
    public:
        virtual ~placeholder() = default;
        virtual const std::type_info& type() const = 0;
        virtual placeholder* cloneObj() const = 0;
    };

    template <class T> class holder : public placeholder {
    public:
        explicit holder(const T& v) : held(v) {}
        const std::type_info& type() const override { return typeid(T); }
        placeholder* cloneObj() const override { return new holder(held); }
        T held;
    };

    DynAny() = default;
    template <class T> DynAny(const T& value) : _content(new holder<T>(value)) {}
    DynAny(const DynAny& other) : _content(other._content ? other._content->cloneObj() : nullptr) {}
    DynAny(DynAny&& other) noexcept : _content(std::exchange(other._content, nullptr)) {}
    ~DynAny() { delete _content; }

    DynAny& operator=(DynAny other) noexcept {
        std::swap(_content, other._content);
        return *this;
    }

    bool empty() const { return _content == nullptr; }
    // The held type, or typeid(void) when empty.
    const std::type_info& type() const { return _content ? _content->type() : typeid(void); }
    template <class T> bool is() const { return _content && _content->type() == typeid(T); }
    // The held value when it is a T, otherwise nullptr.
    template <class T> const T* get() const {
        return is<T>() ? &static_cast<holder<T>*>(_content)->held : nullptr;
    }
    // The held value when it is a T, otherwise `fallback`.
    template <class T> T value(const T& fallback = T{}) const {
        const T* p = get<T>();
        return p ? *p : fallback;
    }

private:
    placeholder* _content = nullptr;
};

// The payload kinds components send.
using DynAnyInt = DynAny::holder<int>;
using DynAnyFloat = DynAny::holder<float>;
using DynAnyVec2 = DynAny::holder<eng::Vec2>;
using DynAnyVec3 = DynAny::holder<eng::Vec3>;
