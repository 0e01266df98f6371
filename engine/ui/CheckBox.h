// A box that is selected or not: background and cross pictures (with selected
// and disabled variants), toggled by a completed tap, reporting SELECTED or
// UNSELECTED. Setting the state in code reports nothing.
#pragma once

#include "engine/ui/PictureBox.h"

namespace eng::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(ccCheckBoxCallback callback) { _callback = std::move(callback); }

protected:
    CheckBox() = default;
    bool init() override;
    void onTapped() override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    Widget* createCloneInstance() const override { return CheckBox::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void showState();
    PictureBox _background, _backgroundSelected, _cross, _backgroundDisabled, _crossDisabled;
    bool _selected = false;
    ccCheckBoxCallback _callback;
};

} // namespace eng::ui
