// Parses the JSON text of a scene document into plain SceneData, checking every
// key and value. The first fault found is reported as one line:
// "file: place: reason", the place being a JSON pointer or a line and column.
#pragma once

#include "engine/documents/SceneData.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng::doc {

// Limits that keep a hostile document from exhausting the stack or memory.
inline constexpr int kMaxNodeDepth = 64;
inline constexpr int kMaxNodes = 20000;
inline constexpr int kMaxFrameIndex = 1000000;

// Whether a node of `type` may carry the type-specific key `key` (the writer asks too).
bool typeCarriesKey(const std::string& type, std::string_view key);

// The parsed document, or nullopt with `error` set to the one line describing why.
std::optional<SceneData> parseScene(std::string_view text, const std::string& file, std::string& error);

} // namespace eng::doc
