// Checks that a path written inside a document stays inside the resource
// folders: relative, without "..", backslashes, drive letters or control bytes.
#pragma once

#include <string>
#include <string_view>

namespace eng::doc {

// The reason the path is refused, or "" when it is a safe resource path.
std::string resourcePathProblem(std::string_view path);

} // namespace eng::doc
