// The user's folders file (user-dirs.dirs): any bytes as the file the photo album looks in for the
// pictures folder. A folder it names is an absolute path that never climbs out with "..".
#include "FuzzSupport.h"

#include "common/systemfunction/WuSystemFunction.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string folder = WuSystemFunction::picturesFolderIn(
        std::string(reinterpret_cast<const char*>(data), size), "/home/player");
    if (!folder.empty() && (folder[0] != '/' || folder.find("..") != std::string::npos)) {
        std::fprintf(stderr, "the pictures folder \"%s\"\n", folder.c_str());
        std::abort();
    }
    return 0;
}
