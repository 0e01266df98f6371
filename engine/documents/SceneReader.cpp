// Document → nodes: parse (cached), make each node through the factory, apply
// the common properties, then bind the timeline's tracks to the nodes made.
// The root carries a SceneDocument component that keeps the document's data and
// timeline, so the timeline can be asked for later by path.
#include "engine/documents/SceneReader.h"

#include "engine/base/FailedLoads.h"
#include "engine/base/Log.h"
#include "engine/documents/DocumentLayout.h"
#include "engine/documents/NodeFactory.h"
#include "engine/documents/ResourcePath.h"
#include "engine/documents/SceneParser.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Component.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <map>

namespace eng::doc {
namespace {

// 16u << 20 is 16 × 1,048,576 = 16,777,216 bytes, the bound handed to the file read so an
// oversized file fails before it is parsed.
constexpr std::size_t kMaxDocumentBytes = 16u << 20;

// Keyed by the path as the caller spelled it. The values are shared, so an entry can be dropped
// while node trees still use its data.
std::map<std::string, std::shared_ptr<const SceneData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SceneData>> map;
    return map;
}

// Documents that could not be loaded, with their error: read, parsed and logged once.
FailedLoads& failures() {
    static FailedLoads failed;
    return failed;
}

std::string& lastError() {
    static std::string error;
    return error;
}

// Kept on a document's root: what it was made from and its bound timeline.
class SceneDocument : public Component {
public:
    static constexpr const char* kName = "SceneDocument";
    static SceneDocument* create(std::shared_ptr<const SceneData> data, Timeline* timeline) {
        auto* c = new SceneDocument();
        // The lookups in getTimeline() and createTimeline() find this component by name, so the
        // name has to be kName.
        c->setName(kName);
        c->_data = std::move(data);
        c->_timeline = timeline;
        c->autorelease();
        return c;
    }
    const SceneData& data() const { return *_data; }
    Timeline* timeline() const { return _timeline.get(); }

private:
    SceneDocument() = default;
    std::shared_ptr<const SceneData> _data;
    RefPtr<Timeline> _timeline;
};

// Optional values are applied when the document set them, so what the creator chose stands
// otherwise. Name, tag and z order have plain defaults and are written every time, replacing
// whatever the creator gave.
void applyCommon(Node* node, const NodeData& d) {
    node->setName(d.name);
    node->setTag(d.tag);
    if (d.anchor) node->setAnchorPoint(*d.anchor);
    if (d.size) {
        if (auto* w = dynamic_cast<ui::Widget*>(node)) w->ignoreContentAdaptWithSize(false);
        node->setContentSize(*d.size);
    }
    if (d.position) node->setPosition(*d.position);
    if (d.scale) node->setScaleX(d.scale->x), node->setScaleY(d.scale->y);
    if (d.rotation) node->setRotation(*d.rotation);
    if (d.skew) node->setSkewX(d.skew->x), node->setSkewY(d.skew->y);
    if (d.visible) node->setVisible(*d.visible);
    if (d.opacity) node->setOpacity(*d.opacity);
    if (d.color) node->setColor(*d.color);
    node->setLocalZOrder(d.z);
    if (d.cascadeOpacity) node->setCascadeOpacityEnabled(*d.cascadeOpacity);
    if (d.cascadeColor) node->setCascadeColorEnabled(*d.cascadeColor);
    if (d.touchEnabled)
        if (auto* w = dynamic_cast<ui::Widget*>(node)) w->setTouchEnabled(*d.touchEnabled);
    // Only attaches the layout; nothing moves until applyLayout() runs, which createNodeWithSize()
    // does and createNode() does not.
    if (d.layout) node->addComponent(LayoutComponent::create(*d.layout));
}

using Made = std::vector<std::pair<const NodeData*, Node*>>;

// Builds depth first and lists each node in `made` before its children. A child that cannot be
// made is skipped with its whole subtree, while its siblings carry on; only a failed root fails
// the tree. `made` holds pointers into the data, so the data must outlive it.
Node* makeTree(const NodeData& d, Made& made) {
    Node* node = createNodeOfType(d);
    if (!node) return nullptr;
    applyCommon(node, d);
    made.emplace_back(&d, node);
    for (const NodeData& c : d.children)
        if (Node* child = makeTree(c, made)) node->addChild(child, c.z);
    return node;
}

// The picture files the nodes of `d` and of its children show when they are made.
void pictureFiles(const NodeData& d, std::vector<std::string>& out) {
    // Sprite-frame names and unset pictures are passed over, since preloading takes file names.
    for (const PictureRef* p : {&d.picture, &d.normal, &d.pressed, &d.disabled, &d.background,
                                &d.backgroundSelected, &d.cross, &d.backgroundDisabled, &d.crossDisabled,
                                &d.bar, &d.progress, &d.ball, &d.ballPressed, &d.ballDisabled})
        if (p->kind == PictureRef::Kind::File) out.push_back(p->name);
    for (const NodeData& c : d.children)
        pictureFiles(c, out);
}

// Returns a null Node* so that callers can record, log and return in one statement.
Node* failWith(const std::string& error) {
    lastError() = error;
    logError(error);
    return nullptr;
}

} // namespace

// A cached document returns at once and leaves `error` untouched, so callers judge by the returned
// pointer. A known failure returns its stored text without reaching the disk; any other path is
// checked, resolved, read and parsed, and each failing step is remembered under that path.
std::shared_ptr<const SceneData> SceneReader::loadScene(const std::string& path, std::string& error) {
    if (auto it = cache().find(path); it != cache().end()) return it->second;
    if (const std::string* why = failures().find(path)) {
        error = *why;
        return nullptr;
    }
    auto fail = [&](const std::string& why) {
        error = why;
        failures().remember(path, why);
        return nullptr;
    };
    if (std::string problem = resourcePathProblem(path); !problem.empty()) return fail(path + ": " + problem);
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return fail(path + ": file not found");
    std::string readError;
    auto text = FileUtils::readFile(full, kMaxDocumentBytes, readError);
    if (!text) return fail(path + ": " + readError);
    auto parsed = parseScene(*text, path, error);
    // The parser's message already names the file, so no path is put in front. `error` is passed
    // to the lambda that assigns it, a self-assignment that leaves the text as it is.
    if (!parsed) return fail(error);
    auto data = std::make_shared<const SceneData>(std::move(*parsed));
    cache()[path] = data;
    return data;
}

// Null data returns nullptr without logging or touching the last error.
Node* SceneReader::createNodeFromData(std::shared_ptr<const SceneData> data) {
    if (!data) return nullptr;
    // The document's picture files decoded side by side before its nodes are made.
    std::vector<std::string> pictures;
    pictureFiles(data->root, pictures);
    TextureCache::getInstance()->preload(pictures);
    Made made;
    Node* root = makeTree(data->root, made);
    if (!root) return failWith(data->file + ": /root: the root node could not be made");
    Timeline* timeline = nullptr;
    if (data->timeline) {
        timeline = Timeline::create(*data->timeline);
        // Tracks are bound once the whole tree exists. Each track pointer aliases the shared
        // document: it points at one TrackData but keeps all of the data alive, even after
        // purgeCache(). The last argument is false for the root alone, which owns the timeline and
        // must not be retained by it.
        for (const auto& [d, node] : made)
            for (const TrackData& t : d->tracks)
                timeline->addTrack(
                    TimelineTrack::create(std::shared_ptr<const TrackData>(data, &t), node, node != root));
    }
    // Attached even without a timeline, so the root still keeps its data and getTimeline() answers
    // nullptr.
    root->addComponent(SceneDocument::create(data, timeline));
    lastError().clear();
    return root;
}

Node* SceneReader::createNode(const std::string& path) {
    std::string error;
    // Has to be asked before loadScene(), which records a new failure itself; asked afterwards, a
    // first failure would look like a repeat and never be logged.
    const bool failedBefore = failures().find(path) != nullptr;
    auto data = loadScene(path, error);
    if (!data && failedBefore) {
        lastError() = error; // logged when it first failed
        return nullptr;
    }
    if (!data) return failWith(error);
    return createNodeFromData(data);
}

Node* SceneReader::createNodeWithSize(const std::string& path, const Size& size) {
    Node* root = createNode(path);
    if (!root) return nullptr;
    // The size must be set before the layout runs, because children are placed against their
    // parent's size. It replaces any size the document gave the root.
    root->setContentSize(size);
    applyLayout(root);
    return root;
}

Node* SceneReader::createNodeWithVisibleSize(const std::string& path) {
    return createNodeWithSize(path, Director::getInstance()->getVisibleSize());
}

Timeline* SceneReader::getTimeline(Node* root) {
    auto* doc = root ? dynamic_cast<SceneDocument*>(root->getComponent(SceneDocument::kName)) : nullptr;
    return doc ? doc->timeline() : nullptr;
}

// Makes nothing new: it hands out the timeline already bound to `root`, once the path equals the
// file name kept in its data, compared as exact text.
Timeline* SceneReader::createTimeline(const std::string& path, Node* root) {
    auto* doc = root ? dynamic_cast<SceneDocument*>(root->getComponent(SceneDocument::kName)) : nullptr;
    if (!doc || doc->data().file != path) return nullptr;
    return doc->timeline();
}

// Trees already made are unaffected, as their components and tracks share ownership of the data.
// The last error text stays too.
void SceneReader::purgeCache() {
    cache().clear();
    failures().clear();
}

// The reference is to the one shared string, so a later load changes the text; copy it to keep it.
const std::string& SceneReader::getLastError() {
    return lastError();
}

} // namespace eng::doc
