// Loads scene documents found through the search paths into node trees, laid
// out to a given size or kept at their own, with their timeline bound to the
// nodes made. Parsed documents are cached by path until purgeCache(), and so
// are failures: a broken document logs one line (file, place, reason) the first
// time it is asked for, creates nothing, and is not read again.
#pragma once

#include "engine/documents/SceneData.h"
#include "engine/documents/Timeline.h"

#include <memory>
#include <string>

namespace eng {
class Node;
}

namespace eng::doc {

class SceneReader {
public:
    // The parsed document (cached); nullptr with `error` set on failure. Logs nothing.
    static std::shared_ptr<const SceneData> loadScene(const std::string& path, std::string& error);
    // The node tree at the document's own size; no layout runs. Logs one error line on failure.
    static Node* createNode(const std::string& path);
    // The node tree with its root sized to the visible size and laid out.
    static Node* createNodeWithVisibleSize(const std::string& path);
    static Node* createNodeWithSize(const std::string& path, const Size& size);
    // The tree of already-parsed data (the checker and tests use it).
    static Node* createNodeFromData(std::shared_ptr<const SceneData> data);

    // The timeline of a tree made by this reader from `path`, bound to its nodes, or nullptr when
    // the document has none or `root` was not made from it.
    static Timeline* createTimeline(const std::string& path, Node* root);
    static Timeline* getTimeline(Node* root);

    // Forgets every parsed document and every failure, so the next load reads the file afresh.
    static void purgeCache();
    // The error line of the last failed load ("" after a success).
    static const std::string& getLastError();
};

} // namespace eng::doc
