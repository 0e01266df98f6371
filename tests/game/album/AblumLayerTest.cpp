// The album pop-up over a small screen: the photo leaves the screen's buttons
// out; saving and sharing after the permission (acted on a frame later) with
// their dialogs and files; a refused or late answer; closing; the mask's
// outline; and input never left off.
#include "game/support/GameFixture.h"

#include "app/AppDelegate.h"
#include "common/RuntimePermission/RuntimePermissionManager.h"
#include "common/album/AblumLayer.h"
#include "common/frame/MyDialog.h"
#include "common/frame/ParentalGate.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <fstream>
#include <sys/stat.h>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// The same values as the full-screen layer made in SetUp, so a photo pixel equal to this one shows
// the bare screen with nothing drawn over it.
constexpr eng::Color4B kGreen{0, 200, 0, 255};
constexpr eng::Color4B kBlue{0, 0, 255, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
// The delay before "in" and "in" itself (18 frames), with room.
constexpr double kComeIn = 0.4;
// Time to wait after a press on btn_close before the tests expect the pop-up to have left its
// parent and the input to be on again.
constexpr double kGoOut = 0.3;

// A plain rectangle of one colour. The anchor is moved to the bottom left corner so that the
// position given is that corner: 640 by 60 at (0, 900) covers heights 900 to 960, the top of the
// screen.
eng::Sprite* block(float w, float h, eng::Color4B colour, eng::Vec2 bottomLeft) {
    eng::Sprite* s = eng::Sprite::createWithTexture(
        eng::Texture::createWithImage(eng::Image::create(int(w), int(h), colour)));
    s->setAnchorPoint({0, 0});
    s->setPosition(bottomLeft);
    return s;
}

class AblumLayerTest : public GameFixture {
protected:
    // The base set-up runs first. The pictures and shared folders are then pointed into the test's
    // own temp folder, so that saving and sharing write there and the tests can count the files.
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        AppSettings::get().picturesDir = (temp / "pictures").string();
        AppSettings::get().sharedDir = (temp / "shared").string();
        AppSettings::get().parentalGate = false; // the cases with the gate turn it on
        // These two texts are static, so they outlive a test and are set again here. The title
        // does double duty: it is the mail's subject and also the name of the album's folder under
        // the pictures folder.
        AblumLayer::mailTitle = "Mellowmug";
        AblumLayer::mailcontent = "Look at my food";
        // A green screen with a blue band along its top and its buttons (red) in a layer of their own.
        scene = eng::Scene::create();
        screen = eng::LayerColor::create({0, 200, 0, 255});
        screen->addChild(block(640, 60, kBlue, {0, 900}));
        // The buttons need a node of their own because openWithPhotoOf takes one node to leave out
        // of the photo.
        buttons = eng::Node::create();
        buttons->addChild(block(80, 80, kRed, {20, 20}));
        screen->addChild(buttons);
        scene->addChild(screen);
        driver.start(scene);
    }
    // Returns once "in" has ended and the input is on again, so that a press can follow at once. A
    // test that looks at the opening itself calls openWithPhotoOf directly.
    AblumLayer* open() {
        AblumLayer* album = AblumLayer::openWithPhotoOf(screen, buttons);
        driver.advance(kComeIn);
        return album;
    }
    eng::Node* node(AblumLayer* album, const std::string& name) {
        return album->getStudioLayer()->getNodeByName(name);
    }
    void press(AblumLayer* album, const std::string& name) { driver.tap(node(album, name)); }
    static bool inputOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    // Dialogs are looked for among the scene's direct children, not under the album, so one that
    // is still open stays in this list after the album has gone. The callers compare the whole
    // list, which also catches a second dialog.
    std::vector<std::string> dialogs() const {
        std::vector<std::string> messages;
        for (eng::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) messages.push_back(dialog->getMessage());
        return messages;
    }
    // A folder that does not exist, or a plain file standing under that name, gives an empty list.
    // The sort is needed because a directory iterator promises no order.
    std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) const {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Picks the mail commands out of what was launched by the first word of the command line, and
    // keeps the full argument list so that a test can compare subject, body and attachment
    // together.
    std::vector<std::vector<std::string>> mails() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& argv : launched)
            if (!argv.empty() && argv[0] == "xdg-email") out.push_back(argv);
        return out;
    }

    eng::Scene* scene = nullptr;
    eng::Node* screen = nullptr;
    eng::Node* buttons = nullptr;
};

TEST_F(AblumLayerTest, ThePhotoShowsTheScreenWithoutItsButtons) {
    AblumLayer* album = AblumLayer::openWithPhotoOf(screen, buttons);
    ASSERT_TRUE(album);
    EXPECT_FALSE(inputOn()) << "off from the camera press";
    EXPECT_EQ(album->getParent(), screen);
    EXPECT_EQ(album->getLocalZOrder(), AblumLayer::kZOrder);
    EXPECT_TRUE(buttons->isVisible());
    EXPECT_EQ(audio().callsOf(Op::PlayEffect).size(), 1u); // the pop-up opening

    const eng::RefPtr<eng::Image> photo = album->makeImage();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->getWidth(), 640);
    EXPECT_EQ(photo->getHeight(), 960);
    // Image rows count from the top while node positions count from the bottom, so height 60 is
    // row 960 - 60 = 900. The red square covers 20 to 100 both ways, with (60, 60) at its middle;
    // green there means the buttons were left out.
    EXPECT_EQ(photo->getPixel(60, 960 - 60), kGreen) << "where the buttons are";
    // Row 10 lies within the blue band, which fills rows 0 to 59. In an upside-down image this
    // pixel would be green.
    EXPECT_EQ(photo->getPixel(300, 10), kBlue) << "the top row first";

    // Shown covering the container, upright.
    eng::Node* container = node(album, "container");
    ASSERT_EQ(container->getChildrenCount(), 1u);
    auto* shown = dynamic_cast<eng::Sprite*>(container->getChildren()[0]);
    ASSERT_TRUE(shown);
    // The larger ratio is taken so that no gap is left: 380 / 640 is about 0.594 and 520 / 960
    // about 0.542. At 0.594 the photo is 380 wide and 570 high, 50 more than the container's
    // height.
    EXPECT_FLOAT_EQ(shown->getScale(), std::max(380.0f / 640, 520.0f / 960));
    EXPECT_TRUE(shown->isFlippedY());
    EXPECT_EQ(shown->getPosition(), (eng::Vec2{190, 260}));

    // Together the two waits make 0.4 seconds, the same as kComeIn; the input has to stay off
    // through the first and be on after the second.
    driver.advance(0.3);
    EXPECT_FALSE(inputOn()) << "while \"in\" plays";
    driver.advance(0.1);
    EXPECT_TRUE(inputOn());
    const auto effects = audio().callsOf(Op::PlayEffect);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(effects[1].path.find("photo_show.mp3"), std::string::npos);
}

TEST_F(AblumLayerTest, SavingWritesTheAlbumPhotoAndSaysHowItWent) {
    for (bool folderBlocked : {false, true}) {
        SCOPED_TRACE(folderBlocked ? "the album folder cannot be made" : "saved");
        std::filesystem::remove_all(temp / "pictures");
        std::filesystem::create_directories(temp / "pictures");
        // A plain file takes the very name the album folder needs, so the folder cannot be made
        // and the save has to fail, although the permission was given.
        if (folderBlocked) std::ofstream(temp / "pictures" / "Mellowmug") << "a file in the way";
        AblumLayer* album = open();
        press(album, "btn_ablum");
        EXPECT_TRUE(dialogs().empty()) << "the answer is acted on a frame later";
        driver.step(2);
        // A photo that could not be written says so; it does not blame a permission that was given.
        EXPECT_EQ(dialogs(), std::vector<std::string>{folderBlocked ? AblumLayer::kNotSavedText
                                                                    : AblumLayer::kSavedText});
        EXPECT_TRUE(inputOn());
        const auto photos = filesIn(temp / "pictures" / "Mellowmug");
        ASSERT_EQ(photos.size(), folderBlocked ? 0u : 1u);
        if (!folderBlocked) {
            EXPECT_EQ(photos[0].extension(), ".jpg");
            eng::RefPtr<eng::Image> saved = eng::Image::createWithImageFile(photos[0].string());
            ASSERT_TRUE(saved);
            // The saved photo has the full width of the screen, not the reduced size at which the
            // pop-up shows it.
            EXPECT_EQ(saved->getWidth(), 640);
            EXPECT_FALSE(saved->hasAlpha());
        }
        // Walks a copy of the child list, because removeFromParent changes the list itself. The
        // dialog has to go before the next pass, which expects exactly one message.
        for (eng::Node* child : std::vector<eng::Node*>(scene->getChildren()))
            if (dynamic_cast<MyDialog*>(child)) child->removeFromParent();
        album->removeFromParent();
    }
}

// A refused permission saves and sends nothing, and asks the player for photo access.
TEST_F(AblumLayerTest, ARefusedPermissionAsksForPhotoAccessAndDoesNothingElse) {
    AppSettings::get().refusePermissions = true;
    AblumLayer* album = open();
    for (const char* button : {"btn_ablum", "btn_share"}) {
        SCOPED_TRACE(button);
        press(album, button);
        // A whole second rather than the two frames used elsewhere, so that a save or a mail that
        // came late would still be seen by the checks below.
        driver.advance(1);
        EXPECT_EQ(dialogs(), std::vector<std::string>{AblumLayer::kFailedText});
        for (eng::Node* child : std::vector<eng::Node*>(scene->getChildren()))
            if (dynamic_cast<MyDialog*>(child)) child->removeFromParent();
    }
    EXPECT_TRUE(mails().empty());
    EXPECT_TRUE(filesIn(temp / "pictures").empty());
    EXPECT_TRUE(inputOn());
}

TEST_F(AblumLayerTest, SharingTwiceAttachesOneFileAndANewPopUpMakesANewOneInItsPlace) {
    // With this mask a folder made with mode 0777 comes out as 0755, whatever mask the test run
    // was started with. The mask belongs to the whole process, so the old one is put back at the
    // end.
    const mode_t savedMask = umask(022);
    AblumLayer* album = open();
    press(album, "btn_share");
    driver.step(2);
    press(album, "btn_share");
    driver.step(2);
    const auto sent = mails();
    ASSERT_EQ(sent.size(), 2u);
    const std::string first = album->getSharePath();
    EXPECT_EQ(sent[0], (std::vector<std::string>{"xdg-email", "--subject", "Mellowmug", "--body",
                                                 "Look at my food", "--attach", first}));
    // Equal argument lists mean the second press attached the same path, so one pop-up makes one
    // share file however often it is pressed.
    EXPECT_EQ(sent[1], sent[0]);
    const std::filesystem::path folder = temp / "shared" / "shareCache" / "share";
    EXPECT_EQ(std::filesystem::path(first).parent_path(), folder);
    EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
    eng::RefPtr<eng::Image> shared = eng::Image::createWithImageFile(first);
    ASSERT_TRUE(shared);
    EXPECT_FALSE(shared->hasAlpha());
    for (const auto& made : {folder.parent_path(), folder}) {
        struct stat st {};
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0755u)
            << made << ": the user's normal permissions, not open to everyone";
    }

    press(album, "btn_close");
    driver.advance(kGoOut);
    AblumLayer* again = open();
    press(again, "btn_share");
    driver.step(2);
    EXPECT_NE(again->getSharePath(), first);
    // Only the photo shared last is kept: the share folder does not grow with every pop-up.
    EXPECT_EQ(filesIn(folder), (std::vector<std::filesystem::path>{again->getSharePath()}));
    umask(savedMask);
}

TEST_F(AblumLayerTest, WithTheParentalGateNoMailLeavesUnlessAGrownUpAnswers) {
    AppSettings::get().parentalGate = true;
    // The closed gate comes first and must send nothing, so the one mail counted after the second
    // pass can only come from the right digits.
    for (bool rightDigits : {false, true}) {
        SCOPED_TRACE(rightDigits ? "right digits" : "closed");
        AblumLayer* album = open();
        press(album, "btn_share");
        driver.advance(0.5);
        // Held by a counted reference because the gate is asked for its parent after it has left
        // the scene.
        eng::RefPtr<ParentalGate> gate;
        for (eng::Node* child : scene->getChildren())
            if (auto* g = dynamic_cast<ParentalGate*>(child)) gate = g;
        ASSERT_TRUE(gate);
        EXPECT_TRUE(mails().empty()) << "nothing before the answer";
        if (rightDigits)
            for (char d : std::to_string(gate->getNumber()))
                driver.tap(driver.find(std::string("gate_") + d));
        else
            driver.tap(gate->getNodeByName("btn_close"));
        driver.advance(0.5);
        EXPECT_EQ(gate->getParent(), nullptr) << "the question has gone";
        EXPECT_EQ(mails().size(), rightDigits ? 1u : 0u);
        press(album, "btn_close");
        driver.advance(kGoOut);
    }
}

// The file is named after the clock's milliseconds, and a name already taken moves on to the next
// number: with 5000.png there, the answer is 5001.png. Writing the first file also relies on
// newSharePath having made the folder, since an ofstream makes none.
TEST_F(AblumLayerTest, ANewSharePathNeverNamesAnExistingFile) {
    const long long now = eng::Director::getInstance()->getClock().wallMilliseconds();
    const auto folder = temp / "shared" / "shareCache" / "share";
    const std::string first = AblumLayer::newSharePath();
    EXPECT_EQ(first, (folder / (std::to_string(now) + ".png")).string());
    std::ofstream(first) << "taken";
    EXPECT_EQ(AblumLayer::newSharePath(), (folder / (std::to_string(now + 1) + ".png")).string());
}

TEST_F(AblumLayerTest, ClosingPlaysOutThenLeavesWithInputBackOn) {
    AblumLayer* album = open();
    // This reference keeps the pop-up alive after it leaves the screen, so that its parent can
    // still be read in the callback and at the end.
    eng::RefPtr<AblumLayer> keep(album);
    int closed = 0;
    album->setCloseCallback([&] {
        ++closed;
        EXPECT_EQ(album->getParent(), nullptr) << "gone before the callback";
    });
    press(album, "btn_close");
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(album->getParent(), screen);
    driver.advance(kGoOut);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(album->getParent(), nullptr);
    EXPECT_TRUE(inputOn());
}

TEST_F(AblumLayerTest, AnAnswerArrivingAfterThePopUpHasGoneIsDropped) {
    AblumLayer* album = open();
    // Calls the button's handler directly, which leaves the answer waiting in the permission
    // manager's resultCallback. Removing the pop-up has to clear that callback, or the answer
    // would reach a layer that has gone.
    album->touchEnd(static_cast<eng::ui::Widget*>(node(album, "btn_ablum")));
    EXPECT_TRUE(RuntimePermissionManager::getInstance()->resultCallback);
    album->removeFromParent(); // the eat scene went away before the answer came
    EXPECT_FALSE(RuntimePermissionManager::getInstance()->resultCallback);
    driver.advance(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(filesIn(temp / "pictures").empty());
    EXPECT_TRUE(inputOn());
}

TEST_F(AblumLayerTest, AMaskClipsThePhotoToItsOutlineOnTheBackground) {
    const std::string maskFile = (temp / "outline.png").string();
    ASSERT_TRUE(eng::RefPtr<eng::Image>(eng::Image::create(200, 100, kRed))->saveToFile(maskFile));
    AblumLayer* album = open();
    eng::Node* container = node(album, "container");
    eng::Node* background = node(album, "popup_bg");
    // The background has children of its own from the document, so the clipping node is found by
    // counting against this number rather than against zero.
    const std::size_t backgroundChildren = background->getChildrenCount();
    eng::RenderTexture* render = eng::RenderTexture::create(640, 960);

    album->setMaskPath(maskFile);
    album->setScaleMask(2);
    album->setRender(render);
    EXPECT_EQ(container->getChildrenCount(), 0u) << "the earlier photo goes";
    ASSERT_EQ(background->getChildrenCount(), backgroundChildren + 1);
    eng::ClippingNode* clip = nullptr;
    for (eng::Node* child : background->getChildren())
        if (auto* c = dynamic_cast<eng::ClippingNode*>(child)) clip = c;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.01f);
    const eng::Vec2 centre{background->getContentSize().width / 2, background->getContentSize().height / 2};
    EXPECT_EQ(clip->getStencil()->getPosition(), centre);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    auto* photo = dynamic_cast<eng::Sprite*>(clip->getChildren()[0]);
    ASSERT_TRUE(photo);
    // The photo covers the 200 by 100 mask with 10 to spare in each direction, times the mask
    // scale: 210 / 640 is about 0.328 and 110 / 960 about 0.115, so the scale is 0.328 * 2, about
    // 0.656, and the photo 420 by 630.
    EXPECT_FLOAT_EQ(photo->getScale(), std::max(210.0f / 640, 110.0f / 960) * 2);
    EXPECT_TRUE(photo->isFlippedY());
    EXPECT_EQ(photo->getPosition(), centre);

    // A mask that cannot be loaded must also take away the clipping node left from the mask before
    // it, and the photo returns to the container.
    album->setMaskPath((temp / "no-such-outline.png").string()); // no sprite: as without a mask
    album->setRender(render);
    EXPECT_EQ(background->getChildrenCount(), backgroundChildren);
    EXPECT_EQ(container->getChildrenCount(), 1u);
}

TEST_F(AblumLayerTest, ADocumentWithoutItsAnimationsLeavesNoInputOff) {
    checkLookups = false; // the document lacks the pop-up's nodes on purpose
    // This document has no "in" to play, and the end of "in" is what the other tests wait for to
    // get the input back. Without it the pop-up must not leave the input off for good.
    AblumLayer* album = AblumLayer::create("particleLayer.csb");
    ASSERT_TRUE(album);
    screen->addChild(album);
    driver.advance(0.1);
    EXPECT_TRUE(inputOn());
}

TEST_F(AblumLayerTest, IsMadeByNameWithItsDocument) {
    // The cast gives null if the name is not registered or makes another type, which the next line
    // catches.
    eng::RefPtr<AblumLayer> album(dynamic_cast<AblumLayer*>(DynObject::createDynObject("AblumLayer")));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->getSceneFile(), "popLayer/albumLayer.csb");
    EXPECT_TRUE(album->getStudioLayer()->getNodeByName("container"));
    EXPECT_EQ(album->getMaskPath(), "");
    EXPECT_FLOAT_EQ(album->getScaleMask(), 1.0f);
}

TEST_F(AblumLayerTest, TheLaunchSetsTheShareMailTexts) {
    // SetUp has already filled in both texts, so they are emptied first; otherwise the title would
    // match even if the launch set nothing.
    AblumLayer::mailTitle.clear();
    AblumLayer::mailcontent.clear();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(AblumLayer::mailTitle, "Mellowmug");
    EXPECT_EQ(AblumLayer::mailcontent,
              "Let\xE2\x80\x99s make the trendy wizzle food - mellowmug food in Winter.");
}

} // namespace
