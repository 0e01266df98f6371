/*
 * Turns a parsed scene into JSON text by building one ordered JSON value and dumping it at the
 * end. Each node is written in three passes, common keys, pictures and then the other
 * type-specific keys, followed by its tracks and, recursively, its children. Within a node, unset
 * optionals and plain values at their defaults are left out, apart from the type. Most
 * type-specific keys are also checked against the parser's own table, so a field its type does not
 * carry is not written. Keys come out in the order they are inserted, which makes the order of the
 * statements part of the output.
 */
#include "engine/documents/SceneWriter.h"

#include "engine/documents/SceneParser.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

namespace eng::doc {

namespace {

using json = nlohmann::ordered_json;

json vec(Vec2 v) {
    return json::array({v.x, v.y});
}
json size(Size s) {
    return json::array({s.width, s.height});
}

json color(Color3B c) {
    // Eight bytes hold '#', six hex digits and the terminating null. Each channel is padded to two
    // digits, so 255, 128, 0 gives "#ff8000".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

json picture(const PictureRef& p) {
    json j = json::object();
    // There is no form for a picture of kind None, so the node writers test empty() before calling
    // this.
    j[p.kind == PictureRef::Kind::Frame ? "frame" : "file"] = p.name;
    return j;
}

// Switches that are off are left out. A layout with nothing set still becomes an empty object,
// which keeps it distinct from having no layout.
json layout(const LayoutSpec& l) {
    json j = json::object();
    auto opt = [&](const char* key, const std::optional<float>& v) {
        // The float is widened to double and written in full, so 0.1f comes out as
        // 0.10000000149011612 and narrows back to the same float.
        if (v) j[key] = *v;
    };
    opt("left", l.left), opt("right", l.right), opt("top", l.top), opt("bottom", l.bottom);
    if (l.centerX) j["centerX"] = true;
    if (l.centerY) j["centerY"] = true;
    if (l.percentPosition) j["percentPosition"] = vec(*l.percentPosition);
    if (l.percentSize) j["percentSize"] = vec(*l.percentSize);
    if (l.stretchWidth) j["stretchWidth"] = true;
    if (l.stretchHeight) j["stretchHeight"] = true;
    return j;
}

// The property decides which field of the key frame is written; the other fields are dropped.
json keyFrame(TrackProperty property, const KeyFrame& k) {
    json j = json::object();
    j["frame"] = k.index;
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Skew:
    case TrackProperty::Scale:
        j["value"] = vec(k.vec);
        break;
    case TrackProperty::Rotation:
        j["value"] = k.number;
        break;
    case TrackProperty::Opacity:
        // The cast writes a whole number, 128 rather than 128.0, and cuts off any fraction, so
        // 127.9 becomes 127.
        j["value"] = static_cast<int>(k.number);
        break;
    case TrackProperty::Visible:
        j["value"] = k.flag;
        break;
    case TrackProperty::Picture:
        j["value"] = picture(k.picture);
        break;
    }
    // Tween and ease mean something only for interpolated properties, and are written when they
    // differ from the defaults of true and linear.
    if (isTweenable(property)) {
        if (!k.tween) j["tween"] = false;
        if (k.ease != Ease::Linear) j["ease"] = easeName(k.ease);
    }
    return j;
}

const char* hAlignName(HAlign a) {
    return a == HAlign::Left ? "left" : a == HAlign::Center ? "center" : "right";
}
const char* vAlignName(VAlign a) {
    return a == VAlign::Top ? "top" : a == VAlign::Center ? "center" : "bottom";
}

bool carries(const std::string& type, std::string_view key) {
    return typeCarriesKey(type, key);
}

// What every node carries: its type, name and tag, its transform, looks and layout.
void writeNodeKeys(const NodeData& n, json& j) {
    j["type"] = n.type;
    if (!n.name.empty()) j["name"] = n.name;
    // The default tag is -1, so a tag of 0 is a real value and is written.
    if (n.tag != -1) j["tag"] = n.tag;
    if (n.position) j["position"] = vec(*n.position);
    if (n.anchor) j["anchor"] = vec(*n.anchor);
    if (n.size) j["size"] = size(*n.size);
    if (n.scale) j["scale"] = vec(*n.scale);
    if (n.rotation) j["rotation"] = *n.rotation;
    if (n.skew) j["skew"] = vec(*n.skew);
    if (n.visible) j["visible"] = *n.visible;
    // The library stores an 8-bit unsigned value as a number, not as a character.
    if (n.opacity) j["opacity"] = *n.opacity;
    if (n.color) j["color"] = color(*n.color);
    if (n.z != 0) j["z"] = n.z;
    if (n.cascadeOpacity) j["cascadeOpacity"] = *n.cascadeOpacity;
    if (n.cascadeColor) j["cascadeColor"] = *n.cascadeColor;
    if (n.touchEnabled) j["touchEnabled"] = *n.touchEnabled;
    if (n.layout) j["layout"] = layout(*n.layout);
}

// The pictures of its type: a panel's background, a sprite's picture, a widget's states and parts.
void writePictures(const NodeData& n, json& j) {
    const std::string& t = n.type;
    auto pic = [&](const char* key, const PictureRef& p) {
        if (!p.empty() && carries(t, key)) j[key] = picture(p);
    };
    // These two types nest their picture, colour and opacity in one "background" object instead of
    // a top-level "picture". The object is left out when none of the three is set.
    if (t == "panel" || t == "scrollview") {
        json b = json::object();
        if (!n.picture.empty()) b["picture"] = picture(n.picture);
        if (n.backgroundColor) b["color"] = color(*n.backgroundColor);
        if (n.backgroundOpacity) b["opacity"] = *n.backgroundOpacity;
        if (!b.empty()) j["background"] = b;
    } else {
        pic("picture", n.picture);
    }
    pic("normal", n.normal), pic("pressed", n.pressed), pic("disabled", n.disabled);
    // The key "background" is a plain picture for a checkbox but an object for a panel or scroll
    // view; the type test keeps this line from replacing that object.
    if (t == "checkbox") pic("background", n.background);
    pic("backgroundSelected", n.backgroundSelected), pic("cross", n.cross);
    pic("backgroundDisabled", n.backgroundDisabled), pic("crossDisabled", n.crossDisabled);
    pic("bar", n.bar), pic("progress", n.progress), pic("ball", n.ball);
    pic("ballPressed", n.ballPressed), pic("ballDisabled", n.ballDisabled);
    // A plain bool cannot tell unset from false, so only true is written, unlike the optional
    // switches in writeTypeKeys().
    if (n.scale9 && carries(t, "scale9")) j["scale9"] = true;
    if (n.capInsets && carries(t, "capInsets")) {
        const Rect& r = *n.capInsets;
        j["capInsets"] = json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
    }
}

// The rest its type carries: a button's title, the switches, text, sizes, amounts and files.
void writeTypeKeys(const NodeData& n, json& j) {
    const std::string& t = n.type;
    // An optional that is set to false is still written, because unset leaves the choice to the
    // node's creator.
    auto flag = [&](const char* key, const std::optional<bool>& v) {
        if (v && carries(t, key)) j[key] = *v;
    };
    if (n.title && carries(t, "title")) {
        // A title that is present but has no text, font, size or colour is written as an empty
        // object.
        json ti = json::object();
        if (!n.title->text.empty()) ti["text"] = n.title->text;
        if (!n.title->font.empty()) ti["font"] = n.title->font;
        if (n.title->fontSize != 0) ti["fontSize"] = n.title->fontSize;
        if (n.title->color) ti["color"] = color(*n.title->color);
        j["title"] = ti;
    }
    flag("enabled", n.enabled), flag("selected", n.selected), flag("clipping", n.clipping);
    flag("bounce", n.bounce), flag("flipX", n.flipX), flag("flipY", n.flipY), flag("loop", n.loop);
    if (!n.text.empty() && carries(t, "text")) j["text"] = n.text;
    if (!n.font.empty() && carries(t, "font")) j["font"] = n.font;
    if (n.fontSize != 0 && carries(t, "fontSize")) j["fontSize"] = n.fontSize;
    if (n.hAlign != HAlign::Left && carries(t, "hAlign")) j["hAlign"] = hAlignName(n.hAlign);
    if (n.vAlign != VAlign::Top && carries(t, "vAlign")) j["vAlign"] = vAlignName(n.vAlign);
    if (n.area && carries(t, "area")) j["area"] = size(*n.area);
    if (n.innerSize && carries(t, "innerSize")) j["innerSize"] = size(*n.innerSize);
    if (n.percent && carries(t, "percent")) j["percent"] = *n.percent;
    if (n.volume && carries(t, "volume")) j["volume"] = *n.volume;
    if (!n.direction.empty() && carries(t, "direction")) j["direction"] = n.direction;
    if (n.scrollBarOpacity && carries(t, "scrollBarOpacity")) j["scrollBarOpacity"] = *n.scrollBarOpacity;
    if (!n.file.empty() && carries(t, "file")) j["file"] = n.file;
}

// Tracks become an object keyed by property name, so a node may hold one track for each property;
// a second one of the same property would replace the first.
json tracks(const std::vector<TrackData>& tracks) {
    json tr = json::object();
    for (const TrackData& track : tracks) {
        json frames = json::array();
        for (const KeyFrame& k : track.frames)
            frames.push_back(keyFrame(track.property, k));
        tr[trackPropertyName(track.property)] = frames;
    }
    return tr;
}

// Children go into an array in their stored order, and the recursion is as deep as the tree.
json node(const NodeData& n) {
    json j = json::object();
    writeNodeKeys(n, j);
    writePictures(n, j);
    writeTypeKeys(n, j);
    if (!n.tracks.empty()) j["tracks"] = tracks(n.tracks);
    if (!n.children.empty()) {
        json children = json::array();
        for (const NodeData& c : n.children)
            children.push_back(node(c));
        j["children"] = children;
    }
    return j;
}

} // namespace

std::string writeScene(const SceneData& scene) {
    json doc = json::object();
    doc["format"] = "mellowmug-scene";
    doc["version"] = 1;
    doc["root"] = node(scene.root);
    if (scene.timeline) {
        json t = json::object();
        // The frame rate is written even at its default of 60, and the animation list even when
        // empty, so a timeline that is present stays visible.
        t["fps"] = scene.timeline->fps;
        // Each entry is a list of pairs that start with a string, which the library turns into an
        // object such as name, start and end.
        json anims = json::array();
        for (const AnimationInfo& a : scene.timeline->animations)
            anims.push_back({{"name", a.name}, {"start", a.startIndex}, {"end", a.endIndex}});
        t["animations"] = anims;
        doc["timeline"] = t;
    }
    // dump() throws when a string is not valid UTF-8, so names and texts must be UTF-8 by this
    // point.
    return doc.dump(2) + "\n";
}

} // namespace eng::doc
