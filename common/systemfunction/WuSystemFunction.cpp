/*
 * Reaches the desktop through external programs and plain files. Pages and mail end in launch,
 * which hands the command to an installed launcher, only logs it, or starts it with spawnDetached,
 * depending on the hook and the settings; in a browser build the page's own functions take over
 * unless a launcher is installed. Addresses are resolved by pageAddress and checked in openUrl.
 * Photos and shared files go to folders taken from the settings first and from the user's
 * environment after that.
 */
#include "common/systemfunction/WuSystemFunction.h"

#include "common/settings/AppSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WebPage.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A static inside the function is built on first use, so the hook is ready whenever setLauncher is
// called; the reference lets it be replaced in place.
WuSystemFunction::Launcher& launcherHook() {
    static WuSystemFunction::Launcher hook;
    return hook;
}

// An unset or relative HOME counts as no home, so nothing is built on a path that depends on the
// working directory.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "";
}

// A user-dirs.dirs file is a few lines; a bigger one is not read.
constexpr std::size_t kMostUserDirsBytes = 64 * 1024;

// XDG_PICTURES_DIR from the environment, else from ~/.config/user-dirs.dirs, else ~/Pictures.
std::string userPicturesFolder() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    const std::string home = homeFolder();
    if (home.empty()) return "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string readError;
    // A file that can't be read leaves the text empty, and the choice falls through to Pictures
    // under the home folder.
    const std::optional<std::string> text = eng::FileUtils::readFile(dirs, kMostUserDirsBytes, readError);
    const std::string named = text ? WuSystemFunction::picturesFolderIn(*text, home) : "";
    return named.empty() ? home + "/Pictures" : named;
}

// A path as the path of a file:// address: every byte but the unreserved ones and '/' as %XX,
// so that a space, '%', '#' or '?' in a folder's name reaches the browser as part of the name.
std::string percentEncodedPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned because isalnum and the table index need values from 0 to
    // 255. The two bytes of "é" in UTF-8, C3 and A9, become %C3%A9: C3 >> 4 is 12, 'C', and C3 &
    // 15 is 3.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Accepts a single path component only, so that the name joined to the album root stays directly
// beneath it. Control characters and a leading '-' are turned down too.
bool isPlainFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name[0] == '-') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}
} // namespace

std::string WuSystemFunction::s_lastUrl;
double WuSystemFunction::s_lastOpened = 0;

void WuSystemFunction::forgetOpenedPage() {
    s_lastUrl.clear();
    s_lastOpened = 0;
}

void WuSystemFunction::setLauncher(Launcher launcher) {
    launcherHook() = std::move(launcher);
}

bool WuSystemFunction::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null. The pointers lead into argv's own
    // strings, so argv must stay unchanged until the exec.
    args.push_back(nullptr);

    // The grandchild runs the program; the child exits at once so nothing is left to reap.
    // A close-on-exec pipe tells whether exec succeeded.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]), close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        if (fork() == 0) {
            // A session of its own detaches the program from the game's terminal, so that closing
            // the terminal doesn't hang it up.
            setsid();
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
            execvp(args[0], args.data());
            const int err = errno;
            (void)!write(report[1], &err, sizeof err);
            // _exit skips the exit handlers and stdio buffers copied from the game, which exit
            // would run and flush a second time.
            _exit(127);
        }
        _exit(0);
    }
    // The parent has to close its own write end before reading; while it stays open, read would
    // wait forever for the end of the pipe.
    close(report[1]);
    int status = 0;
    waitpid(child, &status, 0);
    int err = 0;
    // Waits until the exec is decided. A successful exec closes the last write end, so read
    // returns 0; a failed one sends its errno, so read returns sizeof err and the result is false.
    const ssize_t got = read(report[0], &err, sizeof err);
    close(report[0]);
    return got == 0;
}

// An installed launcher comes first, even when launchExternal is off. Without one, a switched-off
// launchExternal logs the command and reports success. argv needs at least the program's name, as
// the failure message reads argv[0].
bool WuSystemFunction::launch(const std::vector<std::string>& argv) {
    if (launcherHook()) return launcherHook()(argv);
    std::string line;
    for (const std::string& a : argv)
        line += (line.empty() ? "" : " ") + a;
    if (!AppSettings::get().launchExternal) {
        eng::logInfo("platform: would run " + line);
        return true;
    }
    const bool ok = spawnDetached(argv);
    if (!ok) eng::logWarning("platform: could not start " + argv[0]);
    return ok;
}

std::string WuSystemFunction::pageAddress(const std::string& setting, const char* bundled) {
    if (!setting.empty()) return setting;
    std::string path = eng::FileUtils::getInstance().fullPathForFilename(bundled);
    if (path.empty()) {
        eng::logWarning(std::string("platform: the bundled page ") + bundled + " is missing");
        return "";
    }
    if (path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return "";
        path = std::string(cwd) + "/" + path;
    }
    return "file://" + percentEncodedPath(path);
}

bool WuSystemFunction::openUrl(const std::string& url) {
    if (!AppSettings::isOpenableAddress(url)) {
        eng::logWarning("platform: refused to open \"" + url + "\"");
        return false;
    }
    // A second tap while the browser is still coming up opens the page only once.
    const double now = eng::Director::getInstance()->getClock().wallMilliseconds() / 1000.0;
    // A skipped request doesn't renew the time: after an opening at 0 s, one at 1.5 s is skipped
    // and one at 2.1 s opens again. The test now >= s_lastOpened keeps a wall clock that was set
    // back from blocking the page.
    if (url == s_lastUrl && now >= s_lastOpened && now - s_lastOpened < kReopenSeconds) return true;
    s_lastUrl = url;
    s_lastOpened = now;
#ifdef __EMSCRIPTEN__
    // In the browser a page opens in a new tab (the game's own pages from its files).
    if (!launcherHook() && AppSettings::get().launchExternal) return eng::web::openPage(url);
#endif
    return launch({"xdg-open", url});
}

void WuSystemFunction::preloadMoreGame() {
    // Nothing to fetch on the desktop: the page opens from its address; check it exists now.
    pageAddress(AppSettings::get().moreGamesUrl, AppSettings::kBundledMoreGamesPage);
}

void WuSystemFunction::showMoreGame() {
    const std::string url = pageAddress(AppSettings::get().moreGamesUrl, AppSettings::kBundledMoreGamesPage);
    if (!url.empty()) openUrl(url);
}

void WuSystemFunction::go2PrivacyPage() {
    const std::string url = pageAddress(AppSettings::get().privacyUrl, AppSettings::kBundledPrivacyPage);
    if (!url.empty()) openUrl(url);
}

std::vector<std::string> WuSystemFunction::listAssetFiles(const std::string& folder) {
    return eng::FileUtils::getInstance().listFiles(folder);
}

std::string WuSystemFunction::getAlbumRoot() {
    const std::string& setting = AppSettings::get().picturesDir;
    return setting.empty() ? userPicturesFolder() : setting;
}

// Returns the first line that gives a usable folder; an unusable one is passed over and the search
// goes on. With home /home/u, the line XDG_PICTURES_DIR="$HOME/Photos" gives /home/u/Photos.
std::string WuSystemFunction::picturesFolderIn(const std::string& userDirs, const std::string& home) {
    std::istringstream in(userDirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test runs first, so back() is never called on an empty line. Comment lines
        // and indented lines fail it as well.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && value.find("..") == std::string::npos) return value;
    }
    return "";
}

std::string WuSystemFunction::getSDCardPath() {
    std::string path = AppSettings::get().sharedDir;
    if (path.empty()) path = eng::FileUtils::getInstance().getWritablePath() + "shared";
    // Stops at one character so that "/" itself survives, while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!eng::FileUtils::getInstance().createDirectories(path))
        eng::logWarning("platform: cannot make the shared folder " + path);
    // The path is returned even when the folder couldn't be made, so a caller learns of that only
    // when it uses the folder.
    return path;
}

void WuSystemFunction::saveToAlbum(eng::Image* image, std::function<void(bool)> callback,
                                   const std::string& folderName) {
    // Holds the image until the callback has returned, whatever the callback releases.
    eng::RefPtr<eng::Image> keep(image);
    bool ok = false;
    const std::string root = getAlbumRoot();
    if (!image || root.empty() || !isPlainFolderName(folderName)) {
        eng::logWarning("platform: cannot save to the album \"" + folderName + "\"");
    } else {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        const std::string folder = root + "/" + folderName;
        if (!files.createDirectories(folder)) {
            eng::logWarning("platform: cannot make the album folder " + folder);
        } else {
            long long ms = eng::Director::getInstance()->getClock().wallMilliseconds();
            std::string path;
            // Counts on from the current millisecond until a name is free, so an earlier photo is
            // not overwritten: with 5000.jpg present, the next is 5001.jpg.
            do {
                path = folder + "/" + std::to_string(ms++) + ".jpg";
            } while (files.isFileExist(path));
            const std::vector<unsigned char> jpeg = image->encodeJPEG(90);
            // An empty encoding counts as a failure and is not written, so it leaves no empty file
            // in the album.
            ok = !jpeg.empty() && files.writeDataToFile(jpeg.data(), jpeg.size(), path);
            if (!ok) eng::logWarning("platform: cannot write the photo " + path);
#ifdef __EMSCRIPTEN__
            // The page keeps it in the browser's storage and offers it as a download.
            if (ok) eng::web::keepPhoto(path);
#endif
        }
    }
    // Reached on each path, refusals included, and called before saveToAlbum returns.
    if (callback) callback(ok);
}

void WuSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                           const std::string& filePath) {
    // A picture that is missing or has a relative path is left out, and the mail still opens with
    // its subject and body.
    const bool havePicture =
        !filePath.empty() && filePath[0] == '/' && eng::FileUtils::getInstance().isFileExist(filePath);
#ifdef __EMSCRIPTEN__
    if (!launcherHook() && AppSettings::get().launchExternal) {
        eng::web::sharePicture(subject, body, havePicture ? filePath : "");
        return;
    }
#endif
    std::vector<std::string> argv = {"xdg-email", "--subject", subject, "--body", body};
    if (havePicture) argv.insert(argv.end(), {"--attach", filePath});
    if (!launch(argv) && havePicture) eng::logInfo("platform: no mail client; the picture is at " + filePath);
}
