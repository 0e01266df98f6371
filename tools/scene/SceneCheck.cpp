// Parses a document with the engine's own parser, so the checker and the game
// agree on what is valid, and walks the parsed tree for names.
#include "SceneCheck.h"

#include "engine/documents/SceneParser.h"

#include <fstream>
#include <sstream>

namespace mm::scene {
namespace {

// Turns a parsed document into a flat report, which formatReport then prints. This walk lists a
// parent before its children and builds paths on the way down; below an unnamed root, paths start
// at the child's name. checkFile reads the file and hands its text to checkText, and both put
// failures in the report's error field, which formatReport tests first.
void collect(const eng::doc::NodeData& n, const std::string& parent, std::vector<NodeEntry>& out) {
    const std::string path = parent.empty() ? n.name : parent + "/" + n.name;
    out.push_back({path, n.name, n.type});
    for (const auto& c : n.children)
        collect(c, path, out);
}

} // namespace

Report checkText(const std::string& file, const std::string& text, const std::vector<std::string>& expected) {
    Report r;
    r.file = file;
    auto scene = eng::doc::parseScene(text, file, r.error);
    if (!scene) return r;
    // An empty error is what marks success for the readers of the report, so any text left by the
    // parser must go.
    r.error.clear();
    collect(scene->root, "", r.nodes);
    if (scene->timeline) r.animations = scene->timeline->animations;
    for (const std::string& name : expected) {
        bool found = false;
        // Compares the node's own name, not its path, so a match at any depth counts.
        for (const NodeEntry& n : r.nodes)
            found = found || n.name == name;
        for (const auto& a : r.animations)
            found = found || a.name == name;
        if (!found) r.missing.push_back(name);
    }
    return r;
}

Report checkFile(const std::string& path, const std::vector<std::string>& expected) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // An unopened file gives the same kind of report as a parse error, so callers need one
        // check.
        Report r;
        r.file = path;
        r.error = path + ": file not found";
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return checkText(path, ss.str(), expected);
}

std::string formatReport(const Report& r) {
    std::ostringstream out;
    if (!r.error.empty()) {
        out << "error: " << r.error << "\n";
        return out.str();
    }
    out << r.file << ": " << r.nodes.size() << " nodes, " << r.animations.size() << " animations\n";
    for (const NodeEntry& n : r.nodes)
        out << "  node " << (n.path.empty() ? "(unnamed root)" : n.path) << " (" << n.type << ")\n";
    for (const auto& a : r.animations)
        out << "  animation " << a.name << " " << a.startIndex << ".." << a.endIndex << "\n";
    for (const std::string& m : r.missing)
        out << "missing: " << r.file << ": \"" << m << "\"\n";
    return out.str();
}

} // namespace mm::scene
