#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : _searchPaths{""} {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (std::string p : paths) {
        if (!p.empty() && p.back() != '/') p += '/';
        _searchPaths.push_back(p);
    }
    if (_searchPaths.empty()) _searchPaths.push_back("");
}

void FileUtils::setResourceRoot(const std::string& root) {
    _root = root;
    if (!_root.empty() && _root.back() != '/') _root += '/';
}

std::string FileUtils::inSearchPath(const std::string& searchPath, const std::string& name) const {
    // An absolute search path stands on its own; relative ones hang under the resource root.
    if (!searchPath.empty() && searchPath.front() == '/') return searchPath + name;
    return _root + searchPath + name;
}

std::string FileUtils::findInSearchPaths(const std::string& name, bool directory) const {
    std::error_code ec;
    auto matches = [&](const std::string& p) {
        return directory ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
    };
    if (name.empty()) return "";
    if (name.front() == '/') return matches(name) ? name : "";
    for (const std::string& sp : _searchPaths)
        if (std::string candidate = inSearchPath(sp, name); matches(candidate)) return candidate;
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full = findInSearchPaths(filename, false);
    if (full.empty() && !filename.empty() && filename.front() != '/') _missing.insert(filename);
    return full;
}

void FileUtils::allowMissing(const std::string& filename) {
    if (!filename.empty()) _allowedMissing.insert(filename);
}

std::vector<std::string> FileUtils::getUnexpectedMissingFiles() const {
    std::vector<std::string> unexpected;
    for (const std::string& path : _missing) {
        bool allowed = false;
        for (const std::string& name : _allowedMissing) {
            const bool tail = path.size() > name.size() &&
                              path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                              path[path.size() - name.size() - 1] == '/';
            if (path == name || tail) {
                allowed = true;
                break;
            }
        }
        if (!allowed) unexpected.push_back(path);
    }
    return unexpected;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !findInSearchPaths(filename, false).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !findInSearchPaths(path, true).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& path, std::size_t maxBytes,
                                               std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buffer, got);
    }
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& filename) const {
    auto text = getStringFromFile(filename);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    const std::string full = fullPathForFilename(filename);
    if (full.empty()) return std::nullopt;
    std::string error;
    return readFile(full, kMaxResourceBytes, error);
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::set<std::string> names;
    std::error_code ec;
    for (const std::string& sp : _searchPaths) {
        fs::path dir = inSearchPath(sp, folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
    }
    return {names.begin(), names.end()};
}

std::string FileUtils::getWritablePath() const {
    if (_writable.empty()) {
        std::string base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = std::string(home) + "/.local/share";
        else
            base = "/tmp";
        const_cast<FileUtils*>(this)->_writable = base + "/mellowmug/";
        createDirectories(_writable);
    }
    return _writable;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writable = path;
    if (!_writable.empty() && _writable.back() != '/') _writable += '/';
    if (!_writable.empty()) createDirectories(_writable);
}

bool FileUtils::createDirectories(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec); // permissions follow the user's umask
    return fs::is_directory(path, ec);
}

bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& fullPath) const {
    // The one line a failed write gives; callers report the failure on, not the reason again.
    auto fail = [&](const std::string& reason) {
        logError("cannot write " + fullPath + ": " + reason);
        return false;
    };
    const std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    const bool wrote = size == 0 || std::fwrite(data, 1, size, f) == size;
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!(wrote && flushed && closed)) {
        fs::remove(tmp, ec);
        return fail(std::strerror(writeError ? writeError : errno));
    }
    fs::rename(tmp, fullPath, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fail(ec.message());
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    return fs::remove(fullPath, ec);
}

} // namespace eng
