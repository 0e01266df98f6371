// Checks that a path read from a resource (a scene document, a particle
// description) stays inside the resource folders: relative, without "..",
// backslashes, drive letters or control bytes.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// The reason the path is refused, or "" when it is a safe resource path.
std::string resourcePathProblem(std::string_view path);

} // namespace eng
