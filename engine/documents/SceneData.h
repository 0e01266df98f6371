// The plain data a scene document parses into: a tree of node descriptions with
// their layout and timeline tracks, and the timeline's frame rate and animations.
// Nothing here creates nodes; SceneReader does, and Timeline plays the tracks.
#pragma once

#include "engine/base/Math.h"
#include "engine/documents/Ease.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::doc {

// A picture named by file (found through the search paths) or by sprite-frame name.
struct PictureRef {
    enum class Kind { None, File, Frame };
    Kind kind = Kind::None;
    std::string name;

    bool empty() const { return kind == Kind::None; }
    bool operator==(const PictureRef&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// How a node follows its parent's size; see docs/scene-documents.md.
struct LayoutSpec {
    std::optional<float> left, right, top, bottom;
    bool centerX = false, centerY = false;
    std::optional<Vec2> percentPosition;
    std::optional<Vec2> percentSize;
    bool stretchWidth = false, stretchHeight = false;

    bool operator==(const LayoutSpec&) const = default;
};

enum class TrackProperty { Position, Rotation, Scale, Skew, Opacity, Visible, Picture };
const char* trackPropertyName(TrackProperty p);
// Whether values of this property are interpolated between key frames.
bool isTweenable(TrackProperty p);

// One key frame. Which value field is meaningful depends on the track's property:
// vec for position, scale and skew; number for rotation and opacity; flag for
// visibility; picture for picture.
struct KeyFrame {
    int index = 0;
    bool tween = true;
    Ease ease = Ease::Linear;
    Vec2 vec;
    float number = 0;
    bool flag = false;
    PictureRef picture;

    bool operator==(const KeyFrame&) const = default;
};

struct TrackData {
    TrackProperty property = TrackProperty::Position;
    std::vector<KeyFrame> frames; // sorted by index, indices unique

    bool operator==(const TrackData&) const = default;
};

struct TitleSpec {
    std::string text, font;
    float fontSize = 0;
    std::optional<Color3B> color;

    bool operator==(const TitleSpec&) const = default;
};

struct NodeData {
    std::string type;
    std::string name;
    int tag = -1;
    std::optional<Vec2> position, anchor, scale, skew;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<std::uint8_t> opacity;
    std::optional<Color3B> color;
    int z = 0;
    std::optional<bool> cascadeOpacity, cascadeColor, touchEnabled;
    std::optional<LayoutSpec> layout;

    // Type-specific properties (which ones a type may carry is checked by the parser).
    PictureRef picture;                   // sprite, image, loadingbar, panel background
    PictureRef normal, pressed, disabled; // button
    PictureRef background, backgroundSelected, cross, backgroundDisabled, crossDisabled; // checkbox
    PictureRef bar, progress, ball, ballPressed, ballDisabled;                           // slider
    std::optional<Color3B> backgroundColor;                                              // panel
    std::optional<std::uint8_t> backgroundOpacity;
    bool scale9 = false;
    std::optional<Rect> capInsets;
    std::optional<TitleSpec> title;
    std::optional<bool> enabled, selected, clipping, bounce, flipX, flipY, loop;
    std::string text, font, file;
    float fontSize = 0;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    std::optional<Size> area, innerSize;
    std::optional<float> percent, volume;
    std::string direction; // loadingbar: left/right; scrollview: vertical/horizontal/both
    std::optional<std::uint8_t> scrollBarOpacity;

    std::vector<TrackData> tracks;
    std::vector<NodeData> children;

    bool operator==(const NodeData&) const = default;
};

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;

    bool operator==(const AnimationInfo&) const = default;
};

struct TimelineSpec {
    float fps = 60;
    std::vector<AnimationInfo> animations;

    bool operator==(const TimelineSpec&) const = default;
};

struct SceneData {
    std::string file;
    NodeData root;
    std::optional<TimelineSpec> timeline;

    bool operator==(const SceneData&) const = default;
};

} // namespace eng::doc
