// The album pop-up: shows a photo of the screen and offers to save it to the
// photo album, to share it by mail, or to close. Saving and sharing ask for
// the storage permission first; the answer is acted on in a later frame on the
// main thread. The work itself is the platform service's (WuSystemFunction).
#pragma once

#include "common/RuntimePermission/RuntimePermissionManager.h"
#include "common/frame/BaseStepLayer.h"

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class RenderTexture;
class Sprite;
} // namespace eng

class AblumLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(AblumLayer)

public:
    static constexpr const char* kDefaultFile = "popLayer/albumLayer.csb";
    static constexpr int kZOrder = 30;
    static constexpr int kSaveRequest = 1;
    static constexpr int kShareRequest = 2;
    // The storage permission (0x800000).
    static constexpr int kPermissionMask = RuntimePermissionManager::PERMISSION_STORAGE;
    static constexpr float kShowDelay = 0.01f;
    static constexpr float kMaskAlphaThreshold = 0.01f;
    static constexpr const char* kSavedText = "Image was saved to your Camera Roll!";
    // A refused permission asks for photo access; a photo that could not be written (a full disk,
    // a folder that cannot be made) says so, rather than blaming a permission that was given.
    static constexpr const char* kFailedText = "Failed, Please enable photo access in Privacy Setting!";
    static constexpr const char* kNotSavedText = "Sorry, the image could not be saved!";
    static constexpr const char* kOpenSound = "sound/general/pop_up_open.mp3";

    // The album's title (the share mail's subject and the photo folder's name) and the share
    // mail's body; set once at launch.
    static std::string mailTitle;
    static std::string mailcontent;

    // A pop-up from another scene file; nothing if its set-up fails.
    static AblumLayer* create(const std::string& sceneFile);
    // The camera button of a screen: a photo of `layer` without `hidden` (its buttons), shown in a
    // new pop-up added to `layer`. Input stays off until the pop-up has come in.
    static AblumLayer* openWithPhotoOf(eng::Node* layer, eng::Node* hidden);
    // A new file path for a shared photo under the shared-storage folder, its folders made.
    static std::string newSharePath();
    // Takes every shared photo but `latest` out of its folder: the folder keeps only the last one.
    static void forgetOlderShares(const std::string& latest);

    virtual const std::string& getMaskPath() const { return _maskPath; }
    // A picture that gives the photo an outline; none by default.
    virtual void setMaskPath(const std::string& path) { _maskPath = path; }
    virtual float getScaleMask() const { return _scaleMask; }
    virtual void setScaleMask(float scale) { _scaleMask = scale; }

    // It covers the step it was opened over.
    bool coversTheStep() const override { return true; }

    // Keeps the render texture's picture as the photo and shows it.
    void setRender(eng::RenderTexture* render);
    // The permission bridge's answer.
    void onPermissionGrantedResult(int requestCode, bool granted);
    // Called after the pop-up has closed.
    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }

    // The photo as an image, made when asked (to save or share it): the render texture keeps its
    // pixels meanwhile, so no second copy of the screen stays alive while the pop-up is open.
    eng::RefPtr<eng::Image> makeImage() const;
    const std::string& getSharePath() const { return _sharePath; }
    const std::string& getSceneFile() const { return _sceneFile; }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void touchEnd(eng::ui::Widget* widget) override;

protected:
    AblumLayer() = default;

private:
    void requestPermission(int requestCode);
    void saveToAlbum();
    // A one-button dialog with `text` over the pop-up's scene.
    void showDialog(const char* text);
    void showSaveResult(bool saved);
    void share();
    void close();
    // Plays one of the document's animations, then `done`; `done` at once when it has none.
    void playThen(const std::string& animation, std::function<void()> done);
    // The engine's whole input dispatch; switched back on should the pop-up leave while it is off.
    void setInput(bool on);
    eng::Sprite* makePhotoSprite(eng::RenderTexture* render) const;

    std::string _maskPath;
    float _scaleMask = 1.0f;
    eng::RefPtr<eng::RenderTexture> _render; // the photo's pixels
    std::string _sharePath;
    std::string _sceneFile = kDefaultFile;
    std::function<void()> _closeCallback;
    eng::Node* _photo = nullptr; // the shown photo (or its clipping node), part of the tree
    bool _inputOff = false;
    bool _closing = false;
};
