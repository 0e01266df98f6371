/*
 * Collects failed node lookups in one process-wide list and turns them into text for logs or
 * checks. The list is created on first use and never destroyed, so it can be used during static
 * initialisation too.
 */
#include "common/frame/NodeLookups.h"

namespace {
std::vector<MissingNode>& records() {
    static auto* list = new std::vector<MissingNode>();
    return *list;
}
} // namespace

void NodeLookups::record(const std::string& name, const std::string& owner, const std::string& document) {
    // All three fields must match to count as a repeat; the same name missed in another document
    // gets its own record.
    for (const MissingNode& m : records())
        if (m.name == name && m.owner == owner && m.document == document) return;
    records().push_back({name, owner, document});
}

const std::vector<MissingNode>& NodeLookups::missing() {
    return records();
}

std::string NodeLookups::report() {
    std::string text;
    // A record of "x" with neither owner nor document reads: node "x" in a studio layer (no
    // document).
    for (const MissingNode& m : records()) {
        if (!text.empty()) text += ", ";
        text += "node \"" + m.name + "\" in " + (m.owner.empty() ? "a studio layer" : m.owner) + " (" +
                (m.document.empty() ? "no document" : m.document) + ")";
    }
    return text;
}

std::string NodeLookups::check() {
    const std::string missing = report();
    return missing.empty() ? missing : "missing nodes: " + missing;
}

void NodeLookups::clear() {
    records().clear();
}
