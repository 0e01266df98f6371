// The platform services the screens ask for, in their desktop form: pages in
// the user's browser (only the fixed addresses of the settings), the listing of
// a resource folder, the photo album as a folder of JPEG files under the user's
// pictures folder, the shared-storage folder and the mail composer. Commands
// are started with an argument vector (no shell) and never built from input.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Image;
}

class WuSystemFunction {
public:
    // Starts a program with its argument vector; true when it could be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // The more-games page (the settings' address, else the bundled page) in the browser.
    void showMoreGame();
    // Resolves the more-games address now, so that showMoreGame() opens it at once.
    void preloadMoreGame();
    // The privacy page of the settings (or the bundled one) in the browser.
    void go2PrivacyPage();
    // Opens an address in the browser if it is an http, https or file:/// address; false otherwise.
    // The same address asked for again within kReopenSeconds is opened once.
    bool openUrl(const std::string& url);
    static constexpr double kReopenSeconds = 2.0;
    // Forgets the last page opened, so the next request opens at once.
    static void forgetOpenedPage();

    // File names (not paths) directly inside a resource folder, over every search path, sorted.
    std::vector<std::string> listAssetFiles(const std::string& folder);

    // Writes the image without alpha as <milliseconds>.jpg into <pictures>/<folderName>/ and
    // calls `callback` with whether the file was written. A folder name with '/' or ".." fails.
    void saveToAlbum(eng::Image* image, std::function<void(bool)> callback, const std::string& folderName);
    // The photo album's folder: the user's pictures folder (no folder is made here).
    std::string getAlbumRoot();
    // The pictures folder a user-dirs.dirs file names (XDG_PICTURES_DIR="..." with $HOME standing
    // for `home`), when it is an absolute path without ".."; empty when it names none.
    static std::string picturesFolderIn(const std::string& userDirs, const std::string& home);
    // The shared-storage folder (made if missing), without a trailing '/'.
    std::string getSDCardPath();
    // Opens the desktop's mail composer with the subject, body and picture attached. The picture
    // stays where it is either way; without a mail client the path is logged.
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath);

    // Tests put a recorder here; nullptr restores fork/exec.
    static void setLauncher(Launcher launcher);
    // fork/exec with the vector as it is; no shell, output to /dev/null, not waited for.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    static std::string s_lastUrl;
    static double s_lastOpened; // wall-clock seconds
    static bool launch(const std::vector<std::string>& argv);
    // An address to open: the setting, else the bundled page as a file:/// address ("" if missing).
    static std::string pageAddress(const std::string& setting, const char* bundled);
};
