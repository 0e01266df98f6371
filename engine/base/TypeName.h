// Readable class names of objects (the dynamic type, demangled), for messages, the monkey's
// screen names and the records of failed lookups.
#pragma once

#include <string>
#include <typeinfo>

namespace eng {

// "HomeLayer" for typeid(HomeLayer).name(); the raw name when it cannot be demangled.
std::string demangle(const char* mangledName);

template <class T> std::string typeName(const T& object) {
    return demangle(typeid(object).name());
}

} // namespace eng
