// The picture of the food in progress that one step hands to the next: "fileImage.png" in the
// writable folder. A writer saves a node's drawing into it, a reader shows it. What the picture
// shows, and which step reads it, is the steps' business.
#pragma once

#include "engine/base/Math.h"

#include <string>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace HandOverPicture {

inline constexpr const char* kName = "fileImage.png";
// The margin a writer leaves on every side of the node it saves.
inline constexpr float kMargin = 50;

// The picture's full path in the writable folder.
std::string path();

// Saves the drawing of `node`, with everything on it, as the hand-over picture of `size` points:
// the node is drawn at `at` with its anchor at (0, 0) (both put back after), into a new file that
// then replaces the old one. The texture cached under the picture's path is dropped first, so the
// next reader loads the new picture. False when there is no node or nothing could be saved.
bool save(eng::Node* node, eng::Size size, eng::Vec2 at);

// The same for the node's own size with `kMargin` of transparency on every side.
bool save(eng::Node* node);

// A sprite of the hand-over picture, or nothing when no step has saved one.
eng::Sprite* load();

} // namespace HandOverPicture
