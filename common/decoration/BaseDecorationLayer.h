// The base of the screens where the player picks things from a strip of item pictures:
// the categories, the strip of the current category's items (made by the subclass), the
// marker behind the chosen item, the strip's slide in and out, and the reset question.
// The subclass decides what a chosen item does (freeClick).
#pragma once

#include "common/decoration/MyBaseAdapter.h"
#include "common/decoration/MyScollView.h"
#include "common/frame/BaseStepLayer.h"

#include <string>
#include <vector>

class BaseDecorationLayer : public BaseStepLayer {
public:
    static constexpr const char* kSelectSound = "sound/other/category_selection_1.mp3";
    // How far the strip's container is put out of sight before it slides in.
    static constexpr float kHiddenShift = 400;
    static constexpr float kSlideSeconds = 0.5f;

    // A tap on the reset button asks whether to reset; the other buttons are the subclass's.
    void touchEnd(eng::ui::Widget* widget) override;
    // Also stops and hides the "down" marker.
    void stopPrompt() override;
    // The item source of a category; the base makes a plain one of getIconPath.
    virtual Mip::MyBaseAdapter* createAdapter(const std::string& category);
    // Makes category `index` the current one and fills the strip with its items, out of sight.
    virtual void creatIcon(int index);
    // The item pictures of a category; none in the base.
    virtual std::vector<std::string> getIconPath(const std::string& category);
    virtual void showEnd() {}
    virtual void hideEnd() {}
    virtual void reset() {}
    // An item of the strip was chosen: the marker moves behind it, a sound, then freeClick.
    virtual void catagoreClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip);
    virtual void freeClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip) = 0;

    // Plays the strip's show animation; then its items slide back in and pop.
    void showCatagore();
    void hideCatagore();

    void onEnterTransitionDidFinish() override;

    const std::vector<std::string>& getCategories() const { return _categories; }
    const std::string& getCurrentCategory() const { return _currentCategory; }
    Mip::MyScollView* getItemStrip() const { return _scrollView; }
    eng::Node* getSelectionMarker() const { return _selectionMarker.get(); }

protected:
    BaseDecorationLayer() { _hintNames = {"down"}; }
    // The shift that takes the strip's items out of sight (the reverse brings them back).
    eng::Vec2 hiddenShift() const;

    std::string _showActionName = "showIcon";
    std::string _hideActionName = "hideIcon";
    std::string _resetName = "btn_reset";
    std::string _resetQuestion = "Are you sure you want to reset?";
    std::vector<std::string> _categories;
    Mip::MyScollView* _scrollView = nullptr; // in the tree, made by the subclass
    std::string _currentCategory;
    eng::RefPtr<eng::Node> _selectionMarker;
};
