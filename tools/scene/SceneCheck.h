// What the scene checker reports about one document: its nodes (as paths of
// names) and animations, or its error, and which expected names it lacks.
#pragma once

#include "engine/documents/SceneData.h"

#include <string>
#include <vector>

namespace mm::scene {

struct NodeEntry {
    std::string path; // names from the root down, joined by '/'
    std::string name, type;
};

struct Report {
    std::string file;
    std::string error; // empty when the document parsed
    std::vector<NodeEntry> nodes;
    std::vector<eng::doc::AnimationInfo> animations;
    std::vector<std::string> missing; // expected names found neither as a node nor as an animation
};

// Reads and checks the file at `path` (a plain file path, not a resource path).
Report checkFile(const std::string& path, const std::vector<std::string>& expected);
// The same on document text already read.
Report checkText(const std::string& file, const std::string& text, const std::vector<std::string>& expected);
// The report as the lines the tool prints.
std::string formatReport(const Report& report);

} // namespace mm::scene
