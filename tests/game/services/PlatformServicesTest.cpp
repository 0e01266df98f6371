// The desktop platform services: browser pages only from fixed addresses, the
// photo album as JPEG files, the mail composer's argument vector, the permission
// bridge's later answer and the advertisement simulation.
#include "game/frame/FrameFixture.h"
#include "game/support/AdsDelegateLog.h"

#include "common/RuntimePermission/RuntimePermissionManager.h"
#include "common/ads/AdsManager.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

#include <fstream>
#include <sys/stat.h>

namespace {

using Argv = std::vector<std::string>;

// Drives the desktop services from the game's side and checks what reaches the system: the
// argument vectors collected in `launched`, files below the `temp` folder, and callbacks. Settings
// live in the shared `AppSettings` object, so a test writes the ones it needs before calling the
// service that reads them. Answers that depend on time, such as repeated pages, permissions and
// advertisements, are reached by moving the frame driver on. The photo album answers within the
// call, while permissions and advertisements report on later frames.
class PlatformServicesTest : public FrameFixture {};

TEST_F(PlatformServicesTest, OpensOnlyPlainWebAndFileAddresses) {
    const struct {
        // The addresses with a leading dash would reach xdg-open looking like options, and the
        // ones with a space or line break are refused although their scheme is an accepted one.
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/", true},
        {"file:///usr/share/doc/index.html", true},
        {"--help", false},
        {"-https://x", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
        {"ftp://example.org", false},
    };
    WuSystemFunction service;
    for (const auto& c : cases) {
        launched.clear();
        // Clears the memory of the last page, so that the repeat guard cannot swallow a request
        // and leave `launched` empty for an accepted address.
        WuSystemFunction::forgetOpenedPage();
        EXPECT_EQ(service.openUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], (Argv{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST_F(PlatformServicesTest, APageAskedForTwiceQuicklyOpensOnce) {
    WuSystemFunction service;
    const struct {
        // The quiet period runs from the page that opened, not from the last request. The third
        // request comes 0.3 + 1.0 = 1.3 s after the opening and is still held back; the fourth
        // comes 2.1 s after it and opens, though only 0.8 s after the one before. The last shows
        // that a different address does not wait.
        double after; // seconds since the previous request
        const char* url;
        bool opens;
    } requests[] = {
        {0.0, "https://example.org/more", true},    {0.3, "https://example.org/more", false},
        {1.0, "https://example.org/more", false},   {0.8, "https://example.org/more", true},
        {0.1, "https://example.org/privacy", true},
    };
    for (const auto& r : requests) {
        driver.advance(r.after);
        launched.clear();
        // A request that is held back still answers true, so only the number of launches tells the
        // two outcomes apart.
        EXPECT_TRUE(service.openUrl(r.url));
        EXPECT_EQ(launched.size(), r.opens ? 1u : 0u) << r.url << " after " << r.after;
    }
}

TEST_F(PlatformServicesTest, PagesComeFromTheSettings) {
    std::string error;
    ASSERT_TRUE(AppSettings::get().set("more-games-url", "https://example.org/more", error));
    ASSERT_TRUE(AppSettings::get().set("privacy-url", "https://example.org/privacy", error));
    // A refused value must leave the earlier one in force: the privacy page launched below is
    // still the address set on the line before.
    EXPECT_FALSE(AppSettings::get().set("privacy-url", "$(reboot)", error));
    WuSystemFunction service;
    service.showMoreGame();
    service.go2PrivacyPage();
    EXPECT_EQ(launched, (std::vector<Argv>{{"xdg-open", "https://example.org/more"},
                                           {"xdg-open", "https://example.org/privacy"}}));
}

// The bundled pages open from a resource folder of any name: the path of the file address is
// percent-encoded, so a space or '%' in it names the file itself.
TEST_F(PlatformServicesTest, BundledPagesOpenFromAFolderWithSpacesAndPercents) {
    // Each odd character would change the address if left raw: '%' starts an escape, '#' a
    // fragment and '?' a query, and the space would make the address unopenable.
    const std::filesystem::path res = temp / "my games 100% #1?";
    std::filesystem::create_directories(res / "android");
    for (const char* page : {AppSettings::kBundledMoreGamesPage, AppSettings::kBundledPrivacyPage})
        std::ofstream(res / "android" / page) << "<html></html>";
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string savedRoot = files.getResourceRoot();
    const auto savedPaths = files.getSearchPaths();
    files.setResourceRoot(res.string());
    files.setSearchPaths({"android/"});
    WuSystemFunction service;
    service.go2PrivacyPage();
    service.showMoreGame();
    // The file utilities are shared by the whole process, so they are put back before the first
    // ASSERT, which would leave the test early and skip the restoring.
    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);

    ASSERT_EQ(launched.size(), 2u);
    // Undoes the percent-encoding in a single pass: "100%25" gives "100%", since 0x25 is '%' and
    // the two digits are then skipped. A '%' without two characters after it is copied as it
    // stands.
    auto decoded = [](const std::string& url) {
        std::string out;
        for (std::size_t i = 0; i < url.size(); ++i)
            if (url[i] == '%' && i + 2 < url.size()) {
                out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += url[i];
            }
        return out;
    };
    // Same order as the calls above, privacy page first, because the loop pairs launches and pages
    // by index.
    const char* pages[] = {AppSettings::kBundledPrivacyPage, AppSettings::kBundledMoreGamesPage};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& url = launched[i].at(1);
        EXPECT_TRUE(AppSettings::isOpenableAddress(url)) << url;
        ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
        EXPECT_EQ(decoded(url.substr(7)), (res / "android" / pages[i]).string()) << url;
        EXPECT_NE(url.find("my%20games%20100%25%20%231%3F"), std::string::npos) << url;
    }
}

TEST_F(PlatformServicesTest, SavesTheAlbumPhotoAsJpegWithNormalPermissions) {
    AppSettings::get().picturesDir = temp.string();
    // With the clock set to one instant, both photos would get the name 1700000000123.jpg; the
    // second has to move on to the next free number, 1700000000124.
    eng::Director::getInstance()->getClock().setEpochMilliseconds(1700000000123);
    // The pixels are half transparent, which JPEG cannot store, so saving has to work for pictures
    // with alpha too.
    eng::RefPtr<eng::Image> image = eng::Image::create(8, 6, {200, 100, 50, 128});
    std::vector<bool> answers;
    WuSystemFunction service;
    service.saveToAlbum(
        image.get(), [&](bool ok) { answers.push_back(ok); }, "Mellowmug");
    service.saveToAlbum(
        image.get(), [&](bool ok) { answers.push_back(ok); }, "Mellowmug");
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    const auto folder = temp / "Mellowmug";
    const auto first = folder / "1700000000123.jpg";
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(folder / "1700000000124.jpg")) << "a second photo never overwrites";
    eng::RefPtr<eng::Image> back = eng::Image::createWithImageFile(first.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 8);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // Only the write bit for other users is tested, on the folder and on the photo.
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);
}

TEST_F(PlatformServicesTest, AlbumSaveFailsForBadFolderNamesAndMissingImages) {
    AppSettings::get().picturesDir = temp.string();
    eng::RefPtr<eng::Image> image = eng::Image::create(4, 4);
    WuSystemFunction service;
    for (const std::string name : {"../escape", "a/b", "", ".."}) {
        // Three outcomes in one number: -1 if the callback never ran, 0 for a refusal, 1 for a
        // save. It is read straight after the call, so a refusal has to be answered before
        // `saveToAlbum` returns.
        int answer = -1;
        service.saveToAlbum(
            image.get(), [&](bool ok) { answer = ok; }, name);
        EXPECT_EQ(answer, 0) << name;
    }
    int answer = -1;
    service.saveToAlbum(
        nullptr, [&](bool ok) { answer = ok; }, "Mellowmug");
    EXPECT_EQ(answer, 0);
    // This is where "../escape" would lead from the pictures folder, which is `temp` itself.
    EXPECT_FALSE(std::filesystem::exists(temp.parent_path() / "escape"));
}

TEST_F(PlatformServicesTest, MailComposerGetsSubjectBodyAndPictureAsSeparateArguments) {
    const auto picture = temp / "share.png";
    eng::RefPtr<eng::Image> image = eng::Image::create(4, 4);
    ASSERT_TRUE(image->saveToFile(picture.string(), false));
    WuSystemFunction service;
    // The body holds characters a shell would act on; it must arrive unchanged as one element of
    // the vector.
    service.sendEmailAndFilePic("Mellowmug", "body; rm -rf ~", picture.string());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (Argv{"xdg-email", "--subject", "Mellowmug", "--body", "body; rm -rf ~",
                                 "--attach", picture.string()}));
    launcherAnswer = false; // no mail client: the picture stays
    service.sendEmailAndFilePic("Mellowmug", "b", picture.string());
    EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST_F(PlatformServicesTest, SharedFolderIsMadeOnDemand) {
    // The setting ends in a slash and the returned path does not, so callers have to add their own
    // separator.
    AppSettings::get().sharedDir = (temp / "shared/").string();
    WuSystemFunction service;
    EXPECT_EQ(service.getSDCardPath(), (temp / "shared").string());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "shared"));
}

TEST_F(PlatformServicesTest, SpawnDetachedReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(WuSystemFunction::spawnDetached({"true"}));
    // A program that cannot be started must be reported to the caller, not lost in the detached
    // process. An empty vector names no program and fails as well.
    EXPECT_FALSE(WuSystemFunction::spawnDetached({"/nonexistent/mellowmug-no-such-program"}));
    EXPECT_FALSE(WuSystemFunction::spawnDetached({}));
}

TEST_F(PlatformServicesTest, PermissionAnswersOnALaterFrame) {
    driver.start(eng::Scene::create());
    for (bool refuse : {false, true}) {
        AppSettings::get().refusePermissions = refuse;
        std::vector<std::pair<int, bool>> answers;
        RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
        // The callback holds this round's `answers` by reference, so each round installs its own
        // before asking.
        permissions->resultCallback = [&](int code, bool granted) { answers.push_back({code, granted}); };
        permissions->requestRuntimePermissions(2, RuntimePermissionManager::PERMISSION_STORAGE);
        EXPECT_TRUE(answers.empty());
        driver.step();
        EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, !refuse}}));
        // Further frames must not deliver the same answer again.
        driver.step(3);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(PlatformServicesTest, ClearedPermissionCallbackHearsNothing) {
    driver.start(eng::Scene::create());
    int calls = 0;
    RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
    permissions->resultCallback = [&](int, bool) { ++calls; };
    permissions->requestRuntimePermissions(1, RuntimePermissionManager::PERMISSION_STORAGE);
    // Cleared between the request and its answer: the callback has to be looked up when the answer
    // is delivered, not copied when the request is made.
    permissions->resultCallback = nullptr;
    driver.step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(PlatformServicesTest, NoAdvertisementIsEverAvailableByDefault) {
    driver.start(eng::Scene::create());
    AdsDelegateLog log;
    AdsManager* ads = AdsManager::getInstance();
    ads->setAdsDelegate(&log);
    ads->preloadAll();
    EXPECT_FALSE(ads->showAds(ADS_TYPE::kTypeInterstitialAds));
    EXPECT_FALSE(ads->showAds(ADS_TYPE::kTypeBannerAds));
    // Far longer than the 1.1 s within which a simulated advertisement answers, so a late load
    // would show up here.
    driver.advance(30);
    EXPECT_FALSE(ads->isPreloaded(ADS_TYPE::kTypeInterstitialAds));
    EXPECT_FALSE(ads->isFullScreenShowing());
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PlatformServicesTest, SimulatedInterstitialLoadsOpensAndIsClosedByATap) {
    AppSettings::get().ads = AdsSimulation::Open;
    driver.start(eng::Scene::create());
    AdsDelegateLog log;
    AdsManager* ads = AdsManager::getInstance();
    ads->setAdsDelegate(&log);
    EXPECT_FALSE(ads->showAds(ADS_TYPE::kTypeInterstitialAds)) << "not loaded yet";
    // The load finishes within 1.1 s although `preloadAll` is not called in this test.
    driver.advance(1.1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ads->isPreloaded(ADS_TYPE::kTypeInterstitialAds));
    EXPECT_TRUE(ads->showAds(ADS_TYPE::kTypeInterstitialAds));
    EXPECT_TRUE(ads->isFullScreenShowing());
    // The full-screen state changes within `showAds`, but the delegate's "opened" is only checked
    // after a further frame; the tap and "closed" follow the same pattern.
    driver.step();
    EXPECT_EQ(log.events.back(), "opened");
    eng::Node* card = driver.find(AdsManager::kCardName);
    ASSERT_TRUE(card);
    driver.tap(card);
    driver.step();
    EXPECT_EQ(log.events.back(), "closed");
    EXPECT_FALSE(ads->isFullScreenShowing());
    EXPECT_FALSE(driver.find(AdsManager::kCardName));
}

TEST_F(PlatformServicesTest, SimulatedFailureReportsLoadFailed) {
    AppSettings::get().ads = AdsSimulation::Fail;
    driver.start(eng::Scene::create());
    AdsDelegateLog log;
    AdsManager* ads = AdsManager::getInstance();
    ads->setAdsDelegate(&log);
    EXPECT_FALSE(ads->showAds(ADS_TYPE::kTypeCrosspromoAds));
    driver.advance(1.1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"failed"}));
    ads->shutdown();
    EXPECT_FALSE(ads->showAds(ADS_TYPE::kTypeCrosspromoAds));
    // Two seconds would be enough for another failure to arrive, so a count still at 1 shows that
    // asking after `shutdown` starts no new attempt.
    driver.advance(2);
    EXPECT_EQ(log.events.size(), 1u);
}

} // namespace
