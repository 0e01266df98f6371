// Reads a scene document's JSON into SceneData. Each reader takes the JSON value
// and its pointer (its place in the document), so a fault names where it is.
// Parsing stops at the first fault: one clear line is more use than a cascade.
#include "engine/documents/SceneParser.h"

#include "engine/documents/ResourcePath.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>

namespace eng::doc {
namespace {

using json = nlohmann::json;

// The one thing the readers throw. It leaves this namespace only as far as parseScene, which joins
// its two parts to the file name, so callers see an error string and never this type.
struct Fault {
    std::string place, reason;
};

// Being noreturn, it can end a function or lambda that returns a value, as in hAlign and the hex
// lambda of color. The document itself has the empty pointer, which would leave a gap in the
// message, so it is shown as "/".
[[noreturn]] void fail(const std::string& place, const std::string& reason) {
    throw Fault{place.empty() ? "/" : place, reason};
}

// Appends an object key as a JSON Pointer step. "/" separates steps and "~" starts an escape, so
// both are escaped: the key "a/b" under "/root" gives "/root/a~1b". Going character by character
// keeps the "~" of one escape from being escaped again.
std::string child(const std::string& place, std::string_view key) {
    std::string out = place + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
std::string child(const std::string& place, std::size_t index) {
    return place + "/" + std::to_string(index);
}

// Reads either kind of JSON number, integer or fractional. The check is made on the double, before
// narrowing, so the cast to float stays within float's range; values with more digits than a float
// holds are rounded.
float number(const json& j, const std::string& place) {
    if (!j.is_number()) fail(place, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) fail(place, "number out of range");
    return static_cast<float>(v);
}

// Accepts lo to hi, both included. A number written with a fraction, such as 1.0, is refused even
// when it is whole. hi must not be negative, since it is compared as unsigned, and both limits
// must fit an int for the final cast.
int integer(const json& j, const std::string& place, long long lo, long long hi) {
    if (!j.is_number_integer()) fail(place, "expected an integer");
    // Values above the long long range are caught while still unsigned. Converted first,
    // 18446744073709551615 would turn into -1 and pass as a tag, whose range includes -1.
    const bool tooBig =
        j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi);
    const long long v = tooBig ? hi : j.get<long long>();
    if (tooBig || v < lo || v > hi)
        fail(place, "integer out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

bool boolean(const json& j, const std::string& place) {
    if (!j.is_boolean()) fail(place, "expected true or false");
    return j.get<bool>();
}

std::string string(const json& j, const std::string& place) {
    if (!j.is_string()) fail(place, "expected a string");
    return j.get<std::string>();
}

Vec2 vec2(const json& j, const std::string& place) {
    if (!j.is_array() || j.size() != 2) fail(place, "expected [x, y] of two numbers");
    // A braced list is evaluated left to right, so when both numbers are bad the fault names the
    // first.
    return {number(j[0], child(place, 0)), number(j[1], child(place, 1))};
}

Size size(const json& j, const std::string& place) {
    if (!j.is_array() || j.size() != 2) fail(place, "expected [width, height] of two numbers");
    const float w = number(j[0], child(place, 0)), h = number(j[1], child(place, 1));
    // Zero is allowed. The fault names the whole pair rather than the number that is negative.
    if (w < 0 || h < 0) fail(place, "a size cannot be negative");
    return {w, h};
}

// One number scales both axes: 2 gives {2, 2}, the same as [2, 2]. Node scales and scale key
// frames both come through here, so they accept the same two forms.
Vec2 scale(const json& j, const std::string& place) {
    if (j.is_number()) {
        const float s = number(j, place);
        return {s, s};
    }
    return vec2(j, place);
}

Rect rect(const json& j, const std::string& place) {
    if (!j.is_array() || j.size() != 4) fail(place, "expected [x, y, width, height] of four numbers");
    Rect r(number(j[0], child(place, 0)), number(j[1], child(place, 1)), number(j[2], child(place, 2)),
           number(j[3], child(place, 3)));
    if (r.size.width < 0 || r.size.height < 0) fail(place, "a size cannot be negative");
    return r;
}

std::uint8_t byte(const json& j, const std::string& place) {
    return static_cast<std::uint8_t>(integer(j, place, 0, 255));
}

// The length and "#" are checked before any digit is read, which keeps the indices 1 to 6 used
// below inside the string. Digits may be in either case.
Color3B color(const json& j, const std::string& place) {
    const std::string s = string(j, place);
    auto hex = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        fail(place, "expected a colour \"#rrggbb\"");
    };
    if (s.size() != 7 || s[0] != '#') fail(place, "expected a colour \"#rrggbb\"");
    // Two hex digits make one channel: in "#ff8000", part(1) is 15 * 16 + 15 = 255, part(3) is 8 *
    // 16 + 0 = 128 and part(5) is 0.
    auto part = [&](int i) { return static_cast<std::uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
    return {part(1), part(3), part(5)};
}

// resourcePathProblem answers with an empty string when it has no objection; otherwise its text
// becomes the reason, followed by the path as written. Whether the file exists is not looked at
// here.
std::string resourcePath(const json& j, const std::string& place) {
    std::string path = string(j, place);
    std::string problem = resourcePathProblem(path);
    if (!problem.empty()) fail(place, problem + ": \"" + path + "\"");
    return path;
}

// Turns a misspelt key into a fault instead of a setting silently ignored. j must already be known
// to be an object, because only object iterators have a key(); the callers run object() first.
void onlyKeys(const json& j, const std::string& place, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known) fail(child(place, it.key()), "unknown key \"" + it.key() + "\"");
    }
}

// Returns its argument so that a caller can check and bind in one step, as panelBackground does.
// The reference is to the caller's value, which has to outlive it.
const json& object(const json& j, const std::string& place) {
    if (!j.is_object()) fail(place, "expected an object");
    return j;
}

PictureRef picture(const json& j, const std::string& place) {
    object(j, place);
    // Exactly one key, and it must be one of the two: {} fails, and so does an object with both
    // "file" and "frame" or with one of them beside an extra key.
    if (j.size() != 1 || !(j.contains("file") || j.contains("frame")))
        fail(place, "expected a picture {\"file\": path} or {\"frame\": name}");
    if (j.contains("file")) return {PictureRef::Kind::File, resourcePath(j["file"], child(place, "file"))};
    std::string frame = string(j["frame"], child(place, "frame"));
    std::string problem = frame.empty() ? "empty frame name" : "";
    // Read as unsigned so that the bytes of non-ASCII UTF-8 text, 0x80 and up, do not become
    // negative where char is signed and get taken for control characters.
    for (unsigned char c : frame)
        if (c < 0x20) problem = "frame name contains a control character";
    if (!problem.empty()) fail(child(place, "frame"), problem);
    return {PictureRef::Kind::Frame, frame};
}

// Keys left out keep LayoutSpec's defaults: unset optionals and false flags. The stretch rules
// come last because they depend on several keys having been read.
LayoutSpec layout(const json& j, const std::string& place) {
    object(j, place);
    onlyKeys(j, place,
             {"left", "right", "top", "bottom", "centerX", "centerY", "percentPosition", "percentSize",
              "stretchWidth", "stretchHeight"});
    LayoutSpec l;
    auto opt = [&](const char* key, std::optional<float>& out) {
        if (j.contains(key)) out = number(j[key], child(place, key));
    };
    opt("left", l.left), opt("right", l.right), opt("top", l.top), opt("bottom", l.bottom);
    if (j.contains("centerX")) l.centerX = boolean(j["centerX"], child(place, "centerX"));
    if (j.contains("centerY")) l.centerY = boolean(j["centerY"], child(place, "centerY"));
    if (j.contains("percentPosition"))
        l.percentPosition = vec2(j["percentPosition"], child(place, "percentPosition"));
    if (j.contains("percentSize")) l.percentSize = vec2(j["percentSize"], child(place, "percentSize"));
    if (j.contains("stretchWidth")) l.stretchWidth = boolean(j["stretchWidth"], child(place, "stretchWidth"));
    if (j.contains("stretchHeight"))
        l.stretchHeight = boolean(j["stretchHeight"], child(place, "stretchHeight"));
    // This tests that the margins were given, not their values, so "left": 0 and "right": 0 are
    // enough.
    if (l.stretchWidth && !(l.left && l.right)) fail(place, "stretchWidth needs both left and right");
    if (l.stretchHeight && !(l.top && l.bottom)) fail(place, "stretchHeight needs both top and bottom");
    return l;
}

// Reads one entry of a track. The property decides how "value" is read and which field of KeyFrame
// receives it; the other value fields keep their defaults. Order between key frames is the
// business of tracks().
KeyFrame keyFrame(TrackProperty property, const json& j, const std::string& place) {
    object(j, place);
    onlyKeys(j, place, {"frame", "value", "tween", "ease"});
    // Both keys are checked before use because operator[] on a const json value must not be given
    // a missing key. The same reason stands behind the contains() tests in the other readers.
    if (!j.contains("frame")) fail(place, "key frame without \"frame\"");
    if (!j.contains("value")) fail(place, "key frame without \"value\"");
    KeyFrame k;
    k.index = integer(j["frame"], child(place, "frame"), 0, kMaxFrameIndex);
    const json& v = j["value"];
    const std::string vp = child(place, "value");
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Skew:
        k.vec = vec2(v, vp);
        break;
    case TrackProperty::Scale:
        k.vec = scale(v, vp);
        break;
    case TrackProperty::Rotation:
        k.number = number(v, vp);
        break;
    case TrackProperty::Opacity:
        // Opacity is checked as a whole number from 0 to 255 but kept in the float field, where it
        // can be interpolated between key frames.
        k.number = byte(v, vp);
        break;
    case TrackProperty::Visible:
        k.flag = boolean(v, vp);
        break;
    case TrackProperty::Picture:
        k.picture = picture(v, vp);
        break;
    }
    if (j.contains("tween")) k.tween = boolean(j["tween"], child(place, "tween"));
    // Comes after "tween" is read so that it overrides the document: a visible or picture key
    // frame ends with tween false even if it says true, or says nothing and has the default of
    // true.
    if (!isTweenable(property)) k.tween = false;
    // The ease name is checked for every property, including those just set not to tween, so a
    // misspelt ease is a fault there too.
    if (j.contains("ease")) {
        auto e = easeFromName(string(j["ease"], child(place, "ease")));
        if (!e) fail(child(place, "ease"), "unknown ease \"" + j["ease"].get<std::string>() + "\"");
        k.ease = *e;
    }
    return k;
}

// The properties tracks() can match. One that is missing here is reported as an unknown track,
// even if trackPropertyName has a name for it.
constexpr TrackProperty kProperties[] = {
    TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale,  TrackProperty::Skew,
    TrackProperty::Opacity,  TrackProperty::Visible,  TrackProperty::Picture};

// Each key of the object is a property name and its value the list of key frames. Keys in a parsed
// object are unique, so a node has at most one track per property; they are visited in the json
// object's sorted order, not in the order written.
std::vector<TrackData> tracks(const json& j, const std::string& place) {
    object(j, place);
    std::vector<TrackData> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string tp = child(place, it.key());
        const TrackProperty* property = nullptr;
        for (const TrackProperty& p : kProperties)
            if (it.key() == trackPropertyName(p)) property = &p;
        if (!property) fail(tp, "unknown track \"" + it.key() + "\"");
        if (!it->is_array() || it->empty()) fail(tp, "expected a non-empty list of key frames");
        TrackData t;
        t.property = *property;
        for (std::size_t i = 0; i < it->size(); ++i) {
            KeyFrame k = keyFrame(t.property, (*it)[i], child(tp, i));
            // Keeps the promise made by TrackData::frames, sorted with unique indices. Frames 0,
            // 10, 10 fail at the third entry, with a place ending in "/2/frame". The first key
            // frame has nothing to follow and may start above 0.
            if (!t.frames.empty() && k.index <= t.frames.back().index)
                fail(child(child(tp, i), "frame"), "key frames must be in increasing frame order");
            t.frames.push_back(std::move(k));
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Which type-specific keys each node type accepts.
struct TypeKeys {
    const char* type;
    // The transparent comparison lets typeCarriesKey look up a string_view without building a
    // std::string.
    std::set<std::string, std::less<>> keys;
};

// Also the list of types a document may use: node() refuses a type that has no row here, whether
// or not a creator is registered for it. A new key needs both an entry here and a line in
// Reader::own that reads it. The table is built on first use and never changes, so pointers to its
// rows stay valid.
const std::vector<TypeKeys>& typeTable() {
    static const std::vector<TypeKeys> table = {
        {"node", {}},
        {"sprite", {"picture", "flipX", "flipY"}},
        {"image", {"picture", "scale9", "capInsets"}},
        {"button", {"normal", "pressed", "disabled", "scale9", "capInsets", "title", "enabled"}},
        {"checkbox",
         {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected",
          "enabled"}},
        {"text", {"text", "font", "fontSize", "hAlign", "vAlign", "area"}},
        {"bmtext", {"text", "font", "hAlign", "vAlign", "area"}},
        {"loadingbar", {"picture", "percent", "direction", "scale9", "capInsets"}},
        {"slider",
         {"bar", "progress", "ball", "ballPressed", "ballDisabled", "percent", "enabled", "scale9",
          "capInsets"}},
        {"panel", {"background", "clipping", "scale9", "capInsets"}},
        {"scrollview",
         {"background", "clipping", "scale9", "capInsets", "innerSize", "direction", "bounce",
          "scrollBarOpacity"}},
        {"particle", {"file"}},
        {"audio", {"file", "loop", "volume"}},
    };
    return table;
}

// Keys accepted on a node of any type, besides those in its typeTable row. Apart from "type" and
// "children", which node() handles itself, they are read by Reader::common.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "type",         "name",         "tag",     "position", "anchor",  "size", "scale",
        "rotation",     "skew",         "visible", "opacity",  "color",   "z",    "cascadeOpacity",
        "cascadeColor", "touchEnabled", "layout",  "tracks",   "children"};
    return keys;
}

class Reader {
public:
    explicit Reader(bool hasTimeline) : _hasTimeline(hasTimeline) {}

    // Reads a node and, by recursion, everything below it. The root has depth 0 and its children
    // depth 1; a node at exactly kMaxNodeDepth is still accepted, and the check comes before
    // descending, so it bounds the recursion.
    NodeData node(const json& j, const std::string& place, int depth) {
        object(j, place);
        if (depth > kMaxNodeDepth) fail(place, "nodes nested too deeply");
        // Counts over the whole tree, not per parent, since the recursion runs on one Reader. The
        // count is raised before the test, so exactly kMaxNodes nodes pass.
        if (++_count > kMaxNodes) fail(place, "too many nodes");
        if (!j.contains("type")) fail(place, "node without \"type\"");
        NodeData n;
        n.type = string(j["type"], child(place, "type"));
        const TypeKeys* keys = nullptr;
        for (const TypeKeys& t : typeTable())
            if (n.type == t.type) keys = &t;
        if (!keys) fail(child(place, "type"), "unknown node type \"" + n.type + "\"");
        // Done before any property is read. Once it passes, common() and own() can read whatever
        // keys are present without asking whether the type allows them.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!commonKeys().count(it.key()) && !keys->keys.count(it.key()))
                fail(child(place, it.key()), "unknown key \"" + it.key() + "\" for a " + n.type);
        common(n, j, place);
        own(n, j, place);
        if (j.contains("children")) {
            const json& c = j["children"];
            const std::string cp = child(place, "children");
            if (!c.is_array()) fail(cp, "expected a list of nodes");
            for (std::size_t i = 0; i < c.size(); ++i)
                n.children.push_back(node(c[i], child(cp, i), depth + 1));
        }
        return n;
    }

private:
    // A key that is absent leaves its optional unset, which keeps "not given" apart from a value
    // such as 0 or false. name, tag and z are not optionals and keep their defaults from NodeData.
    void common(NodeData& n, const json& j, const std::string& place) {
        auto at = [&](const char* key) { return child(place, key); };
        if (j.contains("name")) n.name = string(j["name"], at("name"));
        if (j.contains("tag"))
            n.tag = integer(j["tag"], at("tag"), std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max());
        if (j.contains("position")) n.position = vec2(j["position"], at("position"));
        if (j.contains("anchor")) n.anchor = vec2(j["anchor"], at("anchor"));
        if (j.contains("size")) n.size = size(j["size"], at("size"));
        if (j.contains("scale")) n.scale = scale(j["scale"], at("scale"));
        if (j.contains("rotation")) n.rotation = number(j["rotation"], at("rotation"));
        if (j.contains("skew")) n.skew = vec2(j["skew"], at("skew"));
        if (j.contains("visible")) n.visible = boolean(j["visible"], at("visible"));
        if (j.contains("opacity")) n.opacity = byte(j["opacity"], at("opacity"));
        if (j.contains("color")) n.color = color(j["color"], at("color"));
        if (j.contains("z")) n.z = integer(j["z"], at("z"), -1000000, 1000000);
        if (j.contains("cascadeOpacity"))
            n.cascadeOpacity = boolean(j["cascadeOpacity"], at("cascadeOpacity"));
        if (j.contains("cascadeColor")) n.cascadeColor = boolean(j["cascadeColor"], at("cascadeColor"));
        if (j.contains("touchEnabled")) n.touchEnabled = boolean(j["touchEnabled"], at("touchEnabled"));
        if (j.contains("layout")) n.layout = layout(j["layout"], at("layout"));
        if (j.contains("tracks")) {
            // A track's frame indices mean nothing without a frame rate, so tracks are refused
            // when the document has no timeline. An empty "tracks" object is refused as well.
            if (!_hasTimeline) fail(at("tracks"), "tracks need a \"timeline\" in the document");
            n.tracks = tracks(j["tracks"], at("tracks"));
        }
    }

    // Reads the type-specific keys with hardly a test of the type, because node() has already
    // refused those foreign to it. The type matters only where one key has different meanings, and
    // at the end, where required keys are checked.
    void own(NodeData& n, const json& j, const std::string& place) {
        auto at = [&](const char* key) { return child(place, key); };
        auto pic = [&](const char* key, PictureRef& out) {
            if (j.contains(key)) out = picture(j[key], at(key));
        };
        auto flag = [&](const char* key, std::optional<bool>& out) {
            if (j.contains(key)) out = boolean(j[key], at(key));
        };
        // An absent picture is still of kind None; one that was given badly has already failed in
        // picture(). The fault names the node, as there is no key to point at.
        auto need = [&](const PictureRef& p, const char* key) {
            if (p.empty()) fail(place, "a " + n.type + " needs \"" + key + "\"");
        };
        // "background" has two shapes: a picture for a checkbox, and for a panel or scrollview an
        // object read by panelBackground below. Calling pic for all types would refuse a panel's
        // colour background.
        if (n.type == "checkbox") pic("background", n.background);
        pic("normal", n.normal), pic("pressed", n.pressed), pic("disabled", n.disabled);
        pic("backgroundSelected", n.backgroundSelected), pic("cross", n.cross);
        pic("backgroundDisabled", n.backgroundDisabled), pic("crossDisabled", n.crossDisabled);
        pic("bar", n.bar), pic("progress", n.progress), pic("ball", n.ball);
        pic("ballPressed", n.ballPressed), pic("ballDisabled", n.ballDisabled);
        if (n.type == "panel" || n.type == "scrollview")
            panelBackground(n, j, place);
        else
            pic("picture", n.picture);
        if (j.contains("scale9")) n.scale9 = boolean(j["scale9"], at("scale9"));
        if (j.contains("capInsets")) n.capInsets = rect(j["capInsets"], at("capInsets"));
        if (j.contains("title")) n.title = title(j["title"], at("title"));
        flag("enabled", n.enabled), flag("selected", n.selected), flag("clipping", n.clipping);
        flag("bounce", n.bounce), flag("flipX", n.flipX), flag("flipY", n.flipY), flag("loop", n.loop);
        if (j.contains("text")) n.text = string(j["text"], at("text"));
        if (j.contains("font")) n.font = string(j["font"], at("font"));
        // For a bmtext the font is a file, so it has to pass the path rules; for other types it is
        // any string. A font that is not empty proves the key is present, which makes reading
        // j["font"] again valid.
        if (n.type == "bmtext" && !n.font.empty()) n.font = resourcePath(j["font"], at("font"));
        if (j.contains("fontSize")) n.fontSize = number(j["fontSize"], at("fontSize"));
        if (j.contains("hAlign")) n.hAlign = hAlign(j["hAlign"], at("hAlign"));
        if (j.contains("vAlign")) n.vAlign = vAlign(j["vAlign"], at("vAlign"));
        if (j.contains("area")) n.area = size(j["area"], at("area"));
        if (j.contains("innerSize")) n.innerSize = size(j["innerSize"], at("innerSize"));
        if (j.contains("percent")) {
            n.percent = number(j["percent"], at("percent"));
            // Both ends are allowed, here and for the volume below.
            if (*n.percent < 0 || *n.percent > 100) fail(at("percent"), "percent out of range 0..100");
        }
        if (j.contains("volume")) {
            n.volume = number(j["volume"], at("volume"));
            if (*n.volume < 0 || *n.volume > 1) fail(at("volume"), "volume out of range 0..1");
        }
        if (j.contains("scrollBarOpacity"))
            n.scrollBarOpacity = byte(j["scrollBarOpacity"], at("scrollBarOpacity"));
        if (j.contains("direction")) direction(n, j["direction"], at("direction"));
        if (j.contains("file")) n.file = resourcePath(j["file"], at("file"));
        // The required keys are checked after all the reading, so a malformed value is reported
        // before a missing one.
        if (n.type == "button") need(n.normal, "normal");
        if (n.type == "checkbox") need(n.background, "background"), need(n.cross, "cross");
        if (n.type == "slider") need(n.bar, "bar"), need(n.ball, "ball");
        if ((n.type == "particle" || n.type == "audio") && n.file.empty())
            fail(place, "a " + n.type + " needs \"file\"");
    }

    // The picture goes to n.picture, since n.background belongs to the checkbox. Colour and
    // opacity may be given singly or together, but neither beside a picture. Without the key all
    // three fields stay unset.
    void panelBackground(NodeData& n, const json& j, const std::string& place) {
        if (!j.contains("background")) return;
        const std::string bp = child(place, "background");
        const json& b = object(j["background"], bp);
        onlyKeys(b, bp, {"color", "opacity", "picture"});
        if (b.contains("picture") && (b.contains("color") || b.contains("opacity")))
            fail(bp, "a background is either a colour or a picture");
        if (b.contains("picture")) n.picture = picture(b["picture"], child(bp, "picture"));
        if (b.contains("color")) n.backgroundColor = color(b["color"], child(bp, "color"));
        if (b.contains("opacity")) n.backgroundOpacity = byte(b["opacity"], child(bp, "opacity"));
    }

    // Every key is optional. Even an empty object makes the node's title present, with empty text
    // and a font size of 0.
    TitleSpec title(const json& j, const std::string& place) {
        object(j, place);
        onlyKeys(j, place, {"text", "font", "fontSize", "color"});
        TitleSpec t;
        if (j.contains("text")) t.text = string(j["text"], child(place, "text"));
        if (j.contains("font")) t.font = string(j["font"], child(place, "font"));
        if (j.contains("fontSize")) t.fontSize = number(j["fontSize"], child(place, "fontSize"));
        if (j.contains("color")) t.color = color(j["color"], child(place, "color"));
        return t;
    }

    HAlign hAlign(const json& j, const std::string& place) {
        const std::string s = string(j, place);
        if (s == "left") return HAlign::Left;
        if (s == "center") return HAlign::Center;
        if (s == "right") return HAlign::Right;
        fail(place, "expected \"left\", \"center\" or \"right\"");
    }
    VAlign vAlign(const json& j, const std::string& place) {
        const std::string s = string(j, place);
        if (s == "top") return VAlign::Top;
        if (s == "center") return VAlign::Center;
        if (s == "bottom") return VAlign::Bottom;
        fail(place, "expected \"top\", \"center\" or \"bottom\"");
    }
    // The word is kept as text in NodeData, so the spelling has to be settled here. It must match
    // exactly: "Left" fails. Relies on n.type being set, which node() does first.
    void direction(NodeData& n, const json& j, const std::string& place) {
        n.direction = string(j, place);
        if (n.type == "loadingbar" && n.direction != "left" && n.direction != "right")
            fail(place, "expected \"left\" or \"right\"");
        if (n.type == "scrollview" && n.direction != "vertical" && n.direction != "horizontal" &&
            n.direction != "both")
            fail(place, "expected \"vertical\", \"horizontal\" or \"both\"");
    }

    bool _hasTimeline;
    // Nodes met so far. parseScene makes a new Reader for each document, so the count starts again
    // at 0.
    int _count = 0;
};

// Without "fps" the rate stays at TimelineSpec's 60, and without "animations" the list stays
// empty; an empty object is therefore a valid timeline and enough to allow tracks.
TimelineSpec timeline(const json& j, const std::string& place) {
    object(j, place);
    onlyKeys(j, place, {"fps", "animations"});
    TimelineSpec t;
    if (j.contains("fps")) {
        t.fps = number(j["fps"], child(place, "fps"));
        // Zero is refused and 1000 is the highest rate accepted.
        if (t.fps <= 0 || t.fps > 1000) fail(child(place, "fps"), "frames per second out of range");
    }
    if (!j.contains("animations")) return t;
    const std::string ap = child(place, "animations");
    const json& a = j["animations"];
    if (!a.is_array()) fail(ap, "expected a list of animations");
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string p = child(ap, i);
        object(a[i], p);
        onlyKeys(a[i], p, {"name", "start", "end"});
        if (!a[i].contains("name") || !a[i].contains("start") || !a[i].contains("end"))
            fail(p, "an animation needs \"name\", \"start\" and \"end\"");
        AnimationInfo info{string(a[i]["name"], child(p, "name")),
                           integer(a[i]["start"], child(p, "start"), 0, kMaxFrameIndex),
                           integer(a[i]["end"], child(p, "end"), 0, kMaxFrameIndex)};
        // Start and end may be equal, which gives an animation of a single frame index.
        if (info.endIndex < info.startIndex)
            fail(child(p, "end"), "an animation cannot end before it starts");
        // Names are compared with the animations already accepted, so the fault falls on the later
        // of two equal names.
        for (const AnimationInfo& other : t.animations)
            if (other.name == info.name)
                fail(child(p, "name"), "animation \"" + info.name + "\" named twice");
        t.animations.push_back(std::move(info));
    }
    return t;
}

// "line L, column C" of a byte offset, for syntax errors.
std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line, column = 1;
        else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Cuts off the library's own prefix, since parseScene has already given the position. Without
// "syntax error" in the text, what follows the last ": " is kept, so "a: b: c" gives "c"; with
// neither, the whole text.
std::string syntaxReason(const char* what) {
    std::string s = what;
    auto at = s.find("syntax error");
    if (at == std::string::npos) at = s.rfind(": ") == std::string::npos ? 0 : s.rfind(": ") + 2;
    return s.substr(at);
}

} // namespace

// These are the keys a document uses under "tracks", and tracks() finds a property by comparing
// with them, so changing one changes the format. The "?" is reached only by a value outside the
// enum.
const char* trackPropertyName(TrackProperty p) {
    switch (p) {
    case TrackProperty::Position:
        return "position";
    case TrackProperty::Rotation:
        return "rotation";
    case TrackProperty::Scale:
        return "scale";
    case TrackProperty::Skew:
        return "skew";
    case TrackProperty::Opacity:
        return "opacity";
    case TrackProperty::Visible:
        return "visible";
    case TrackProperty::Picture:
        return "picture";
    }
    return "?";
}

bool isTweenable(TrackProperty p) {
    return p != TrackProperty::Visible && p != TrackProperty::Picture;
}

// Answers for type-specific keys alone: true for "flipX" on a sprite, but false for a common key
// such as "position", and false for an unknown type.
bool typeCarriesKey(const std::string& type, std::string_view key) {
    for (const TypeKeys& t : typeTable())
        if (type == t.type) return t.keys.find(key) != t.keys.end();
    return false;
}

// Works in two stages, text to JSON and then JSON to SceneData, each turning its exceptions into
// one line that starts with the file name. error is written only on failure; on success it keeps
// whatever it held.
std::optional<SceneData> parseScene(std::string_view text, const std::string& file, std::string& error) {
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = file + ": " + lineAndColumn(text, e.byte) + ": " + syntaxReason(e.what());
        return std::nullopt;
    } catch (const json::exception& e) {
        // Some failures while parsing carry no byte offset, for instance a number too large for a
        // double, so the place given is the whole document.
        error = file + ": /: " + e.what();
        return std::nullopt;
    }
    try {
        object(j, "");
        onlyKeys(j, "", {"format", "version", "root", "timeline"});
        if (!j.contains("format") || !j["format"].is_string() || j["format"] != "mellowmug-scene")
            fail("/format", "not a scene document (expected \"format\": \"mellowmug-scene\")");
        // The type is tested as well as the value because 1.0 compares equal to 1 in the json
        // library.
        if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != 1)
            fail("/version", "unsupported version (expected 1)");
        if (!j.contains("root")) fail("", "document without \"root\"");
        SceneData scene;
        scene.file = file;
        // The timeline has to be read before the root, because the Reader is told at construction
        // whether tracks are allowed.
        if (j.contains("timeline")) scene.timeline = timeline(j["timeline"], "/timeline");
        scene.root = Reader(scene.timeline.has_value()).node(j["root"], "/root", 0);
        return scene;
    } catch (const Fault& f) {
        error = file + ": " + f.place + ": " + f.reason;
    } catch (const json::exception& e) {
        // Catches what the json library itself throws while values are read; control then goes on
        // to the nullopt below, as it does after a Fault.
        error = file + ": /: " + e.what();
    }
    return std::nullopt;
}

} // namespace eng::doc
