// mellowmug-scene check FILE... [--expect NAME...]
// Lists each document's nodes and animations and its error; with --expect,
// reports the expected node or animation names a document lacks. Exits 1 when
// any document has an error or lacks a name, 2 on wrong usage.
#include "SceneCheck.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: mellowmug-scene check FILE... [--expect NAME...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "check") return usage();
    std::vector<std::string> files, expected;
    bool expecting = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expect")
            expecting = true;
        else
            (expecting ? expected : files).push_back(arg);
    }
    if (files.empty()) return usage();
    bool failed = false;
    for (const std::string& f : files) {
        const mm::scene::Report r = mm::scene::checkFile(f, expected);
        std::fputs(mm::scene::formatReport(r).c_str(), r.error.empty() ? stdout : stderr);
        failed = failed || !r.error.empty() || !r.missing.empty();
    }
    return failed ? 1 : 0;
}
