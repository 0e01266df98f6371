// Resource paths read from resources are looked up through the search paths only;
// anything that could climb out of them is refused before any file is touched.
#include "engine/platform/ResourcePath.h"

#include <cctype>

namespace eng {

std::string resourcePathProblem(std::string_view path) {
    if (path.empty()) return "empty path";
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) return "path contains a control character";
        if (c == '\\') return "path contains a backslash";
    }
    if (path.front() == '/' || path.front() == '~') return "absolute path";
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return "absolute path";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return "path leaves the resource folders";
        start = end + 1;
    }
    if (path.back() == '/') return "path names a folder";
    return {};
}

} // namespace eng
