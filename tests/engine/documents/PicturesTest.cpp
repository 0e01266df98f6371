/*
 * Loads scene documents that use real PNG files and checks how the pictures set the size of
 * sprites and widgets, and how they are swapped later. The fixture builds on DocumentFixture and
 * draws the pictures with cairo into the same temporary folder the reader searches. One case
 * inspects a loaded tree directly. The other puts the tree in a running scene, so that a timeline
 * can change a picture by frame, and then changes one by hand through setNodePicture().
 */
#include "DocumentFixture.h"

#include "engine/documents/NodePicture.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <cairo.h>

using namespace eng;
using namespace eng::doc;

namespace {

// Real picture files of known sizes, and a document that uses them.
struct PicturesTest : test::DocumentFixture {
    void SetUp() override {
        // The base set-up comes first, as it points the resource root at the folder the pictures
        // go into.
        DocumentFixture::SetUp();
        png("pics/small.png", 20, 10);
        png("pics/big.png", 40, 30);
    }
    void TearDown() override {
        // The texture cache is shared, so it is dropped before the next case writes files of the
        // same names to another folder.
        TextureCache::destroyInstance();
        DocumentFixture::TearDown();
    }
    void png(const std::string& name, int w, int h) {
        std::filesystem::create_directories((root / name).parent_path());
        // Cairo clears a new image to transparent, and nothing is drawn on it since only the
        // dimensions matter here.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_write_to_png(s, (root / name).c_str());
        cairo_surface_destroy(s);
    }
};

TEST_F(PicturesTest, WidgetsTakeThePictureSizeUnlessTheirSizeIsFixed) {
    // Only the button has a "size"; the image, the sprite and the bar have to take theirs from the
    // picture.
    write("w.csb", test::document(R"({"type": "node", "children": [
        {"type": "image", "name": "img", "picture": {"file": "pics/small.png"}},
        {"type": "button", "name": "btn_home", "normal": {"file": "pics/small.png"}, "scale9": true,
         "capInsets": [15, 15, 11, 11], "size": [73, 73]},
        {"type": "sprite", "name": "spr", "picture": {"file": "pics/big.png"}},
        {"type": "loadingbar", "name": "bar", "picture": {"file": "pics/big.png"}, "percent": 25}]})"));
    Node* root = SceneReader::createNode("w.csb");
    ASSERT_NE(root, nullptr) << SceneReader::getLastError();
    auto* img = dynamic_cast<ui::ImageView*>(root->getChildByName("img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getContentSize(), Size(20, 10));
    auto* btn = dynamic_cast<ui::Button*>(root->getChildByName("btn_home"));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getContentSize(), Size(73, 73));
    // The insets come back as written, although they reach beyond the 20 x 10 picture.
    EXPECT_EQ(btn->getCapInsetsNormalRenderer(), Rect(15, 15, 11, 11));
    EXPECT_EQ(btn->getRendererNormal()->getContentSize(), Size(73, 73));
    // Reloading keeps the fixed size.
    btn->loadTextures("pics/big.png", "pics/big.png", "");
    EXPECT_EQ(btn->getNormalFile(), "pics/big.png");
    EXPECT_EQ(btn->getContentSize(), Size(73, 73));
    EXPECT_EQ(root->getChildByName("spr")->getContentSize(), Size(40, 30));
    auto* bar = dynamic_cast<ui::LoadingBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    // 25 percent of the 40 wide picture is 10.
    EXPECT_FLOAT_EQ(bar->getVirtualRenderer()->getContentSize().width, 10);
    // The texture area shrinks along with the drawn width, so the bar is cut off rather than
    // squeezed.
    EXPECT_FLOAT_EQ(bar->getVirtualRenderer()->getTextureRect().size.width, 10);
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    // Filling from the right shows the last quarter of the picture, which starts at 40 - 10 = 30.
    EXPECT_FLOAT_EQ(bar->getVirtualRenderer()->getTextureRect().origin.x, 30);
}

TEST_F(PicturesTest, PictureTrackAndNodePictureSwapThePicture) {
    // The picture track has keys at frames 0 and 5, and the animation "swap" covers just that
    // range.
    write("t.csb", test::document(R"({"type": "node", "children": [
        {"type": "sprite", "name": "spr", "picture": {"file": "pics/small.png"},
         "tracks": {"picture": [{"frame": 0, "value": {"file": "pics/small.png"}}, {"frame": 5, "value": {"file": "pics/big.png"}}]}},
        {"type": "image", "name": "img", "picture": {"file": "pics/small.png"}}]})",
                                  R"({"animations": [{"name": "swap", "start": 0, "end": 5}]})"));
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.start(scene);
    Node* root = SceneReader::createNode("t.csb");
    ASSERT_NE(root, nullptr) << SceneReader::getLastError();
    scene->addChild(root);
    Timeline* timeline = SceneReader::getTimeline(root);
    // The timeline runs as an action on a node of the running scene, which is how the driver's
    // steps move it forward.
    root->runAction(timeline);
    timeline->play("swap", false);
    Node* spr = root->getChildByName("spr");
    EXPECT_EQ(spr->getContentSize(), Size(20, 10));
    // Five steps reach the key at frame 5, where the big picture takes over.
    driver.step(5);
    EXPECT_EQ(spr->getContentSize(), Size(40, 30));

    Node* img = root->getChildByName("img");
    EXPECT_TRUE(setNodePicture(img, {PictureRef::Kind::File, "pics/big.png"}));
    EXPECT_EQ(img->getContentSize(), Size(40, 30));
    EXPECT_FALSE(setNodePicture(img, {PictureRef::Kind::Frame, "no_such_frame.png"}));
    EXPECT_FALSE(setNodePicture(root, {PictureRef::Kind::File, "pics/big.png"})); // a plain node has none
    // The refused frame left the picture set before it in place.
    EXPECT_EQ(img->getContentSize(), Size(40, 30));
}

} // namespace
