// Resource and data files. Resources are found through ordered search paths
// (relative paths only); the writable folder holds what the game saves.
// Writes go to a temporary file that is renamed into place, so a failed write
// never leaves a half-written file behind; what a killed write left is removed
// when the run next resolves that folder or first writes into it.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Folders that relative resource paths are looked up in, in order. Each ends with '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Folder the search paths are relative to (the resource root); default: the working folder.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _root; }

    // The full path of a resource, or "" when no search path has it. An absolute path is
    // returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // The same for probes (cache keys, optional files): a miss is not recorded.
    std::string probeFullPath(const std::string& filename) const {
        return findInSearchPaths(filename, false);
    }
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    // Reads a whole resource or absolute file; nullopt when it cannot be read or is larger
    // than kMaxResourceBytes.
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& filename) const;
    static constexpr std::size_t kMaxResourceBytes = 128u << 20;
    // Reads the file at `path` as it is (no search paths), stopping after `maxBytes`: nullopt
    // with a one-line reason in `error` when it is missing, a folder, unreadable or larger.
    // Streams without a size (a pipe, a device) are read the same way.
    static std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes,
                                               std::string& error);
    // Names of the plain files in a resource folder, merged over all search paths, sorted.
    std::vector<std::string> listFiles(const std::string& folder) const;

    // The folder the game may write to, ending with '/'. Default: $XDG_DATA_HOME/mellowmug/
    // (or ~/.local/share/mellowmug/); made with the user's own permissions on first use. With
    // neither HOME nor XDG_DATA_HOME, a folder of the user's alone: $XDG_RUNTIME_DIR/mellowmug/
    // when that is the user's private folder, else a new one made by mkdtemp (0700) in the
    // system's temporary folder and taken away at exit; each checked to be a folder (not a link)
    // owned by the user and closed to others. Empty when there is no such folder (the reason in
    // getWritablePathError): nothing is ever written into a folder others can reach.
    std::string getWritablePath() const;
    const std::string& getWritablePathError() const { return _writableError; }
    // An empty path goes back to the default, read again from the environment.
    void setWritablePath(const std::string& path);
    // Whether a file written must outlast a crash of the machine (synced to the disk, the player's
    // own files), or only be whole for whoever reads it while the game runs (a picture one screen
    // hands to the next: syncing it would make the game wait for the disk at every step).
    enum class Durability { Lasting, WhileRunning };
    // Writes atomically: a temporary file made exclusively under a name of its own beside the
    // target, synced (when lasting), renamed over it, and the folder synced so the rename lasts.
    // Files ask for mode 0644 and folders for 0755 (the umask narrows them). False on any failure;
    // the old file stays.
    bool writeDataToFile(const void* data, std::size_t size, const std::string& fullPath,
                         Durability durability = Durability::Lasting) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const {
        return writeDataToFile(text.data(), text.size(), fullPath);
    }
    bool removeFile(const std::string& fullPath) const;
    bool createDirectories(const std::string& path) const;
    // Removes the temporary files that writes of processes no longer running left in `folder`.
    // Done for the writable folder as it is resolved, and for any other before the first
    // write into it in this run.
    void removeStaleTemporaryFiles(const std::string& folder) const;

    // Every resource asked for that no search path had, for checks that nothing is missing.
    const std::set<std::string>& getMissingFiles() const { return _missing; }
    void clearMissingFiles() { _missing.clear(); }
    // Names that may be missing without a fault (a picture the game writes itself later, such
    // as "fileImage.png"). A name matches a path asked for exactly or as its last components:
    // "fileImage.png" matches "fileImage.png" and "x/fileImage.png", not "xfileImage.png".
    void allowMissing(const std::string& filename);
    void clearAllowedMissing() { _allowedMissing.clear(); }
    // The missing files less the allowed ones: what a check that nothing is missing fails on.
    std::vector<std::string> getUnexpectedMissingFiles() const;

private:
    FileUtils();
    ~FileUtils();
    // The private data folder when the user has no home: see getWritablePath.
    std::string privateDataFolder();
    std::string inSearchPath(const std::string& searchPath, const std::string& name) const;
    // The first existing file (or folder) of that name along the search paths, or "".
    std::string findInSearchPaths(const std::string& name, bool directory) const;
    std::vector<std::string> _searchPaths;
    std::string _root;
    std::string _writable;
    std::string _writableError;
    std::string _madeTemporary; // the private folder mkdtemp made, taken away with the program
    mutable std::set<std::string> _missing;
    mutable std::set<std::string> _tidied; // folders whose stale temporary files are gone
    std::set<std::string> _allowedMissing;
};

} // namespace eng
