#include "common/records/FilePathUtil.h"

#include "common/frame/GameState.h"
#include "common/systemfunction/WuSystemFunction.h"

#include "engine/platform/FileUtils.h"

std::unordered_map<std::string, int>* FilePathUtil::numCache = nullptr;

namespace {
const bool resetWithTheGame = registerGameStateReset(&FilePathUtil::reset);

int countListed(const std::string& folder) {
    return static_cast<int>(WuSystemFunction().listAssetFiles(folder).size());
}
} // namespace

int FilePathUtil::getFileNum(const std::string& folder) {
    if (!numCache) {
        numCache = new std::unordered_map<std::string, int>();
        numCache->max_load_factor(1.0f);
    }
    if (auto it = numCache->find(folder); it != numCache->end()) return it->second;
    int count = countListed(folder);
    // The folder as given may be relative to one search path only: try each search path, written
    // without an "assets/" part as the listing sees it, until one has files.
    for (const std::string& searchPath : eng::FileUtils::getInstance().getSearchPaths()) {
        if (count != 0) break;
        std::string prefix = searchPath;
        if (auto at = prefix.find("assets/"); at != std::string::npos) prefix.erase(at, 7);
        count = countListed(prefix + folder);
    }
    (*numCache)[folder] = count;
    return count;
}

void FilePathUtil::reset() {
    delete numCache;
    numCache = nullptr;
}
