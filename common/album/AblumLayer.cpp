#include "common/album/AblumLayer.h"

#include "common/frame/GameState.h"
#include "common/frame/MyDialog.h"
#include "common/frame/ParentalGate.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/documents/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <filesystem>

using namespace eng;

DYN_IMPLEMENT_CLASS(AblumLayer)

std::string AblumLayer::mailTitle;
std::string AblumLayer::mailcontent;

namespace {
void setInputDispatch(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

// The texts are empty until the launch sets them.
const bool textsReset = registerGameStateReset([] {
    AblumLayer::mailTitle.clear();
    AblumLayer::mailcontent.clear();
});
} // namespace

AblumLayer* AblumLayer::create(const std::string& sceneFile) {
    auto* layer = new (std::nothrow) AblumLayer();
    if (layer) layer->_sceneFile = sceneFile;
    return dynFinishCreate(layer);
}

bool AblumLayer::init() {
    if (!BaseStepLayer::init()) return false;
    return loadStudio(_sceneFile) != nullptr;
}

// ---- the photo --------------------------------------------------------------

AblumLayer* AblumLayer::openWithPhotoOf(Node* layer, Node* hidden) {
    if (!layer) return nullptr;
    setInputDispatch(false);
    const Size visible = Director::getInstance()->getVisibleSize();
    RenderTexture* render = RenderTexture::create(
        static_cast<int>(visible.width), static_cast<int>(visible.height),
        RenderTexture::PixelFormat::RGBA8888, RenderTexture::DepthStencilFormat::Depth24Stencil8);
    if (render) {
        // The photo shows the food, not the buttons.
        const bool wasVisible = hidden && hidden->isVisible();
        if (hidden) hidden->setVisible(false);
        render->drawNode(layer);
        if (hidden) hidden->setVisible(wasVisible);
    }
    AblumLayer* album = render ? dynCreateWithInit<AblumLayer>() : nullptr;
    if (!album) {
        setInputDispatch(true); // no pop-up comes to switch it on again
        return nullptr;
    }
    layer->addChild(album, kZOrder);
    album->setRender(render);
    SoundPlayer::getInstance()->playEffect(kOpenSound);
    return album;
}

RefPtr<Image> AblumLayer::makeImage() const {
    return _render ? RefPtr<Image>(_render->newImage(true)) : nullptr;
}

Sprite* AblumLayer::makePhotoSprite(RenderTexture* render) const {
    // A render target keeps its rows bottom-up: a plain sprite of it must be flipped.
    Sprite* photo = Sprite::createWithTexture(render->getTexture());
    if (photo) photo->setFlippedY(true);
    return photo;
}

void AblumLayer::setRender(RenderTexture* render) {
    _render = render;
    if (_photo) {
        _photo->removeFromParent();
        _photo = nullptr;
    }
    if (!render || !_studioLayer) return;
    const Size picture{float(render->getPixelsWide()), float(render->getPixelsHigh())};
    Sprite* photo = makePhotoSprite(render);
    if (!photo) return;

    Sprite* mask = _maskPath.empty() ? nullptr : Sprite::create(_maskPath);
    if (!mask) {
        Node* container = _studioLayer->getNodeByName("container");
        if (!container) return;
        // Covers the container; the container cuts off what reaches past it.
        const Size box = container->getContentSize();
        photo->setScale(std::max(box.width / picture.width, box.height / picture.height));
        photo->setPosition({box.width / 2, box.height / 2});
        container->addChild(photo);
        _photo = photo;
        return;
    }
    Node* frame = _studioLayer->getNodeByName("popup_bg");
    if (!frame) return;
    const Size outline = mask->getContentSize();
    photo->setScale(std::max((outline.width + 10) / picture.width, (outline.height + 10) / picture.height) *
                    _scaleMask);
    const Vec2 centre{frame->getContentSize().width / 2, frame->getContentSize().height / 2};
    photo->setPosition(centre);
    mask->setPosition(centre);
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(kMaskAlphaThreshold);
    clip->addChild(photo);
    frame->addChild(clip, -1);
    _photo = clip;
}

// ---- coming in --------------------------------------------------------------

void AblumLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    setInput(false);
    ActionHelper::delayFunc(kShowDelay, this, [this] {
        _studioLayer->playNodeSound("showAudio");
        playThen("in", [this] { setInput(true); });
    });
}

// ---- the buttons ------------------------------------------------------------

void AblumLayer::touchEnd(ui::Widget* widget) {
    const std::string& name = widget->getName();
    // Saving and sharing ask the platform for its permission (and sharing opens the mail): with
    // the parental gate on, a grown-up answers first.
    RefPtr<AblumLayer> self(this);
    if (name == "btn_ablum")
        ParentalGate::ask([self] { self->requestPermission(kSaveRequest); });
    else if (name == "btn_share")
        ParentalGate::ask([self] { self->requestPermission(kShareRequest); });
    else if (name == "btn_close")
        close();
}

void AblumLayer::requestPermission(int requestCode) {
    RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
    // One answer at a time reaches one pop-up; leaving the scene clears it (onExitTransitionDidStart).
    permissions->resultCallback = [this](int code, bool granted) {
        onPermissionGrantedResult(code, granted);
    };
    permissions->requestRuntimePermissions(requestCode, kPermissionMask);
}

void AblumLayer::onPermissionGrantedResult(int requestCode, bool granted) {
    if (!granted) {
        logInfo("-------->anroid runtime permisson was not  granted,requestcode = " +
                std::to_string(requestCode));
        showDialog(kFailedText); // the player learns what to do
        return;
    }
    // The platform may answer from another thread: the work runs in a later frame, on the main thread.
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this, requestCode] {
                                   if (requestCode == kSaveRequest)
                                       saveToAlbum();
                                   else if (requestCode == kShareRequest)
                                       share();
                               })));
    logInfo("-------->anroid runtime permisson was granted,requestcode = " + std::to_string(requestCode));
}

void AblumLayer::saveToAlbum() {
    setInput(false);
    RefPtr<AblumLayer> keep(this);
    _systemFunction.saveToAlbum(
        makeImage().get(), [keep](bool saved) { keep->showSaveResult(saved); }, mailTitle);
}

void AblumLayer::showSaveResult(bool saved) {
    showDialog(saved ? kSavedText : kNotSavedText);
    setInput(true);
}

void AblumLayer::showDialog(const char* text) {
    Scene* scene = getScene();
    if (!scene) scene = Director::getInstance()->getRunningScene();
    if (MyDialog* dialog = MyDialog::create(text, MyDialog::oneBtnPath))
        if (scene) scene->addChild(dialog);
}

void AblumLayer::share() {
    if (_sharePath.empty() && _render) {
        const std::string path = newSharePath();
        // Later shares from this pop-up attach the same file; a failed write is tried again.
        if (RefPtr<Image> image = makeImage(); image && image->saveToFile(path, false)) {
            _sharePath = path;
            forgetOlderShares(path);
        }
    }
    _systemFunction.sendEmailAndFilePic(mailTitle, mailcontent, _sharePath);
}

// The share folder keeps only the photo shared last: the mails before it have taken theirs.
void AblumLayer::forgetOlderShares(const std::string& latest) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path kept(latest);
    for (const fs::directory_entry& entry : fs::directory_iterator(kept.parent_path(), ec))
        if (entry.path() != kept && entry.path().extension() == ".png" && entry.is_regular_file(ec) &&
            !entry.is_symlink(ec))
            fs::remove(entry.path(), ec);
}

std::string AblumLayer::newSharePath() {
    FileUtils& files = FileUtils::getInstance();
    const std::string cache = WuSystemFunction().getSDCardPath() + "/" + "shareCache";
    const std::string folder = cache + "/" + "share";
    // Made with the user's normal permissions (0755, narrowed by the umask, never widened): not open to
    // everyone, and the process's file-creation mask is left alone.
    files.createDirectories(cache);
    files.createDirectories(folder);
    long long ms = Director::getInstance()->getClock().wallMilliseconds();
    std::string path;
    do {
        path = folder + "/" + std::to_string(ms++) + ".png";
    } while (files.isFileExist(path)); // a photo of the same millisecond is never overwritten
    return path;
}

// ---- going -----------------------------------------------------------------

void AblumLayer::close() {
    setInput(false);
    playThen("out", [this] {
        RefPtr<AblumLayer> keep(this);
        _closing = true;
        removeFromParent();
        if (_closeCallback) _closeCallback();
        setInput(true);
    });
}

void AblumLayer::playThen(const std::string& animation, std::function<void()> done) {
    doc::Timeline* timeline = _studioLayer ? _studioLayer->getAction() : nullptr;
    if (!timeline || !timeline->isAnimationInfoExists(animation)) {
        done(); // nothing to wait for: input must not stay off
        return;
    }
    _studioLayer->playAction(animation, std::move(done));
}

void AblumLayer::setInput(bool on) {
    setInputDispatch(on);
    _inputOff = !on;
}

void AblumLayer::onExitTransitionDidStart() {
    BaseStepLayer::onExitTransitionDidStart();
    // A late answer must reach no closed pop-up.
    RuntimePermissionManager::getInstance()->resultCallback = nullptr;
}

void AblumLayer::onExit() {
    BaseStepLayer::onExit();
    if (_inputOff && !_closing) setInput(true);
}
