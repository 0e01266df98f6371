// The "frame-demo" scene: a step with the standard buttons, the pulsing next
// button, and the two pieces a step shows when its task is done: the camera
// button opens the ok dialog and the next button adds the celebration overlay.
#pragma once

namespace FrameDemo {
// The scene document the demo is built from.
inline constexpr const char* kDocument = "frameDemo/FrameDemo.csb";
// The message of the ok dialog the camera button opens.
inline constexpr const char* kSavedMessage = "Your picture is in the album.";
} // namespace FrameDemo
