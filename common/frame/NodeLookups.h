// The record of node lookups by name that found nothing, kept like the record of missing
// files: which name, asked for by which screen, in which scene document. A screen declares the
// names that may be missing for it; every other miss is unexpected, and autoplay runs, the
// monkey and the step tests fail on it, naming the node, the class and the document.
#pragma once

#include <string>
#include <vector>

struct MissingNode {
    std::string name;
    std::string owner;    // the class of the screen that looked it up
    std::string document; // the scene document searched
};

class NodeLookups {
public:
    // Records one unexpected miss (once per name, owner and document).
    static void record(const std::string& name, const std::string& owner, const std::string& document);
    static const std::vector<MissingNode>& missing();
    // "node \"x\" in HotchocolateX (Hotchocolate/X.csb), ..."; empty when nothing is missing.
    static std::string report();
    // As a failed check reads it: "missing nodes: ..."; empty when nothing is missing.
    static std::string check();
    static void clear();
};
