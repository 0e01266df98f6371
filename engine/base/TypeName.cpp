/*
 * Demangles type names through the C++ ABI library, copying the result before its malloc'd buffer
 * is freed.
 */
#include "engine/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace eng {

std::string demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

} // namespace eng
