// The "components-demo" scene: a jug that is dragged over a pot, takes its pouring
// pose from the scene timeline, waits for a tilt or a tap and pours with its drops
// and sound; and a spoon whose stirring inside the pot changes the pot's pictures.
#pragma once

namespace eng {
class Scene;
}

namespace ComponentsDemo {
// The scene document the demo is built from.
inline constexpr const char* kDocument = "componentsDemo/ComponentsDemo.csb";
// How long the jug pours before it is put back upright.
inline constexpr float kPourTime = 2.5f;
// The demo scene under automatic release, or nullptr when its document cannot be read.
eng::Scene* create();
} // namespace ComponentsDemo
