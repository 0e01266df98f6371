/*
 * Finds resources along an ordered list of search paths, reads files whole up to a byte limit, and
 * writes files by way of a temporary one renamed over the target. Names looked up and not found
 * are gathered, so that those nobody allowed can be reported. The writable folder is chosen on
 * first use unless one was set, and a folder made only for this process is removed again with the
 * object. Leftover temporary files of dead processes are cleared when a folder is chosen or first
 * written to.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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
        // Paths and names are joined as plain text, so without the slash "img" and "a.png" would
        // become "imga.png".
        if (!p.empty() && p.back() != '/') p += '/';
        _searchPaths.push_back(p);
    }
    // A list with no entries would leave relative names nowhere to be looked for.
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
        // With an error code the checks do not throw: a path that cannot be examined counts as no
        // match.
        return directory ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
    };
    if (name.empty()) return "";
    if (name.front() == '/') return matches(name) ? name : "";
    // The first match wins, so the order of the paths is their priority: with "hd/" before "sd/",
    // a file in both comes from "hd/".
    for (const std::string& sp : _searchPaths)
        if (std::string candidate = inSearchPath(sp, name); matches(candidate)) return candidate;
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full = findInSearchPaths(filename, false);
    // Only relative names are noted, once each however often they are asked for. isFileExist()
    // searches directly, so asking whether a file is there does not report it as missing.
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
            // The tail must begin after a slash: allowing "a.png" covers "ui/a.png" but not
            // "ui/ba.png".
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
    // Checked first because a folder may open as a stream and fail only when read, with a less
    // helpful reason.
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
    // The last read usually comes up short and sets the fail state, yet its bytes count: a file of
    // 100000 bytes arrives as 65536 and then 34464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        // Tested before the bytes are added, so the text never grows past the limit; a file of
        // exactly maxBytes is accepted.
        if (text.size() + got > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buffer, got);
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells them
    // apart.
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
    // The reason is dropped: callers get no value for a file that is too large just as for one
    // that is not found.
    return readFile(full, kMaxResourceBytes, error);
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    // The set gives each name once, in sorted order, even when several search paths hold it.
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
    // The choice is made once and kept, so later changes to the environment have no effect.
    if (_writable.empty()) {
        auto* self = const_cast<FileUtils*>(this);
        // A relative value is passed over, as it would make the folder depend on the working
        // directory.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
            self->_writable = std::string(xdg) + "/mellowmug/";
        } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
            self->_writable = std::string(home) + "/.local/share/mellowmug/";
        } else {
            const std::string folder = self->privateDataFolder();
            // Nothing is kept in this case, so the next call tries again.
            if (folder.empty()) return {};
            self->_writable = folder + "/";
        }
        createDirectories(_writable);
        // The slash is cut off so that the folder is remembered in the form writeDataToFile() gets
        // from parent_path(); otherwise the first write would scan it again.
        removeStaleTemporaryFiles(_writable.substr(0, _writable.size() - 1));
    }
    return _writable;
}

namespace {
// Whether `path` is a folder itself (not a link to one) owned by this user and closed to others.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    // The mask 077 covers the rights of group and others: mode 0700 passes, 0750 does not.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}
} // namespace

std::string FileUtils::privateDataFolder() {
    // The session's own runtime folder, which only the user can reach.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && isPrivateFolder(runtime)) {
        const std::string folder = std::string(runtime) + "/mellowmug";
        // A folder left by an earlier run is taken too, but only after the same check as a new
        // one.
        if ((::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && isPrivateFolder(folder)) return folder;
    }
    // Else a folder of a name nobody can foresee, made in one step with mode 0700: a link or a
    // folder planted in the shared temporary folder is never taken for it.
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string name = (temp / "mellowmug-XXXXXX").string();
    // mkdtemp() writes the chosen letters over the X's in place, so name holds the real path
    // afterwards.
    if (!ec && ::mkdtemp(name.data()) && isPrivateFolder(name)) {
        // Remembered so that it can be deleted: data kept here lasts no longer than the process.
        // The session's runtime folder is not noted and stays.
        _madeTemporary = name;
        return name;
    }
    const char* tmpdir = std::getenv("TMPDIR");
    _writableError = "no private folder for the game's data: HOME and XDG_DATA_HOME are not set, and no "
                     "folder of this user's alone could be made in " +
                     (ec ? std::string(tmpdir ? tmpdir : "the temporary folder") + " (" + ec.message() + ")"
                         : temp.string() + " (" + std::strerror(errno) + ")") +
                     "; set HOME or XDG_DATA_HOME";
    return {};
}

FileUtils::~FileUtils() {
    std::error_code ec;
    if (!_madeTemporary.empty()) fs::remove_all(_madeTemporary, ec);
}

void FileUtils::setWritablePath(const std::string& path) {
    std::error_code ec;
    if (!_madeTemporary.empty()) fs::remove_all(_madeTemporary, ec); // ours, and no longer used
    _madeTemporary.clear();
    _writableError.clear();
    _writable = path;
    // getWritablePath() returns this for callers to put a file name behind, so it ends in a slash.
    // An empty path makes the next call choose a folder again.
    if (!_writable.empty() && _writable.back() != '/') _writable += '/';
    if (!_writable.empty()) {
        createDirectories(_writable);
        removeStaleTemporaryFiles(_writable.substr(0, _writable.size() - 1));
    }
}

bool FileUtils::createDirectories(const std::string& path) const {
    // Made one level at a time asking for 0755 (the umask may narrow it, never widen it), so no
    // folder the game makes is writable by others.
    std::error_code ec;
    fs::path made;
    for (const fs::path& part : fs::path(path)) {
        made /= part;
        // A path such as "/a/b/" is walked as "/", "a", "b" and an empty part for the last slash;
        // the first and last need no folder made.
        if (part.empty() || part == "/" || fs::is_directory(made, ec)) continue;
        // EEXIST is no failure, since another process may have made the folder just now. If a file
        // has the name instead, a later mkdir or the final check finds out.
        if (::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return fs::is_directory(path, ec);
}

namespace {

// A temporary file of a write: hidden beside its target, named by the process that writes it,
// ".NAME.tmp-PID-SERIAL". The pid tells a write still going on from one a killed process left.
constexpr const char* kTempMark = ".tmp-";

std::string tempPathFor(const fs::path& target, unsigned serial) {
    // "save.json" written by process 4321 with serial 0 becomes ".save.json.tmp-4321-0". Being in
    // the target's own folder keeps the rename within one file system.
    return (target.parent_path() / ("." + target.filename().string() + kTempMark +
                                    std::to_string(::getpid()) + "-" + std::to_string(serial)))
        .string();
}

// The pid of the process that made a temporary file of this name, or 0 when it is none of ours.
pid_t writerOfTempFile(const std::string& name) {
    // The last mark is the one that counts, because the target's own name may contain the same
    // text.
    const auto mark = name.rfind(kTempMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos) return 0;
    const std::string rest = name.substr(mark + std::strlen(kTempMark));
    const auto dash = rest.find('-');
    // What follows the mark must be digits, one dash and digits: "4321-0" gives 4321, while
    // "4321", "-0" and "4321-" give 0. This keeps other hidden files from being deleted.
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string::npos ||
        rest.find('-', dash + 1) != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
}

bool processIsAlive(pid_t pid) {
    // Signal 0 sends nothing and only asks whether the process is there. EPERM means that it is,
    // but belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Makes the rename itself durable: a crash right after it finds the new file, not the old one.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported as a failure, since the new file is already in place by then.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void FileUtils::removeStaleTemporaryFiles(const std::string& folder) const {
    // Noted before the scan, so a folder that cannot be read is not tried again at each write.
    _tidied.insert(folder);
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) {
        const pid_t writer = writerOfTempFile(entry.path().filename().string());
        // A live process may still be writing its file, and this process's own files may be in
        // use, so both are left alone.
        if (writer > 0 && writer != ::getpid() && !processIsAlive(writer) && entry.is_regular_file(ec)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& fullPath,
                                Durability durability) const {
    // The one line a failed write gives; callers report the failure on, not the reason again.
    auto fail = [&](const std::string& reason) {
        logError("cannot write " + fullPath + ": " + reason);
        return false;
    };
    const fs::path target(fullPath);
    const std::string folder = target.parent_path().string();
    if (!_tidied.count(folder)) removeStaleTemporaryFiles(folder);
    // Created exclusively (never a file or link that is already there), asking for 0644.
    static unsigned serial = 0;
    std::string tmp;
    int fd = -1;
    // A name already taken, perhaps by an earlier process with the same pid, moves on to the next
    // serial; another error would repeat each time and ends the tries at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = tempPathFor(target, serial++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(std::strerror(errno));
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // write() may take only part of the data, so it goes on from where it stopped, and a signal's
    // interruption is simply tried again.
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool lasting = durability == Durability::Lasting;
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on a file without its data. Writes that are not Lasting skip this wait.
    const bool wrote = done == size && (!lasting || ::fsync(fd) == 0);
    // Saved here because close() may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    std::error_code ec;
    if (!(wrote && closed)) {
        fs::remove(tmp, ec);
        return fail(std::strerror(writeError ? writeError : errno));
    }
    // The rename replaces the target in one step, so a reader finds the whole old file or the
    // whole new one. Until then a failure leaves the old file as it was.
    fs::rename(tmp, fullPath, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fail(ec.message());
    }
    if (lasting) syncFolder(target.parent_path());
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False also when there was no such file, not only when removing it failed.
    return fs::remove(fullPath, ec);
}

} // namespace eng
