/*
 * Runs a pop-up through the stages Hidden, Coming, Open and Going. Entering the scene plays "in"
 * and opens the dialog for answers; a button or the back key then reaches answer(), which stores
 * the result and plays "out". When that animation ends the dialog leaves its parent and passes the
 * result to the callback.
 */
#include "common/frame/MyDialog.h"

#include "common/frame/KeyBackEvent.h"

#include "engine/documents/Timeline.h"
#include "engine/ui/TextWidget.h"

using namespace eng;

const std::string MyDialog::oneBtnPath = "popLayer/pop_ok.csb";
const std::string MyDialog::twoBtnPath = "popLayer/pop_yesno.csb";
const std::string MyDialog::yesName = "btn_yes";
const std::string MyDialog::noName = "btn_no";
const std::string MyDialog::okName = "btn_ok";
const std::string MyDialog::closeName = "btn_close";
const std::string MyDialog::lableName = "pop_Text";
const std::string MyDialog::bgName = "popup_bg";

MyDialog::MyDialog() {
    setLocalZOrder(kZOrder);
}

MyDialog* MyDialog::create(const std::string& message, const std::string& path) {
    auto* dialog = new (std::nothrow) MyDialog();
    // Set before the creation is finished, because init() copies the message into the label.
    if (dialog) dialog->_message = message;
    return studioFinishCreate(dialog, path);
}

bool MyDialog::init() {
    if (!StudioLayer::init()) return false;
    setOwner("MyDialog");
    Node* label = getNodeByName(lableName);
    if (auto* bm = dynamic_cast<ui::TextBMFont*>(label)) {
        bm->setString(_message);
        bm->setTextHorizontalAlignment(TextHAlignment::CENTER);
        bm->setTextVerticalAlignment(TextVAlignment::CENTER);
        bm->setTextAreaSize({380, 130});
    } else if (auto* text = dynamic_cast<ui::Text*>(label)) {
        text->setString(_message);
    }
    _bg = dynamic_cast<ui::Widget*>(getNodeByName(bgName));
    // Holds the first frame until show() plays "in" after the scene transition.
    if (_timeline) _timeline->gotoFrameAndPause(0);
    return true;
}

void MyDialog::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    // Only the first entry goes past this check, so the back handler is added once and "in" isn't
    // replayed.
    if (_stage != Stage::Hidden) {
        // Back after another screen was over the dialog's: it goes on from where it was (coming
        // in, waiting for an answer or going out with one), taking answers only while it waits.
        _isChange = _stage != Stage::Open;
        return;
    }
    _isChange = true;
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
    show();
}

void MyDialog::show() {
    _stage = Stage::Coming;
    playNodeSound("showAudio");
    playAction("in", [this] {
        _stage = Stage::Open;
        _isChange = false;
    });
}

void MyDialog::dismiss() {
    playAction("out", [this] {
        _isChange = false;
        // Leaving the parent may release the last reference to the dialog; this one keeps it alive
        // until the callback has returned.
        RefPtr<MyDialog> keep(this);
        removeFromParent();
        if (_callback) _callback(this, _result);
    });
}

// A press while the dialog comes in or goes out is taken here and goes no further.
bool MyDialog::onBack() {
    if (!_isChange) answer(1);
    return true;
}

void MyDialog::clickBtn(ui::Widget* widget) {
    const std::string& name = widget->getName();
    // Ok and yes give 0, no and close give 1; other widgets are ignored.
    if (name == okName || name == yesName)
        answer(0);
    else if (name == noName || name == closeName)
        answer(1);
}

void MyDialog::answer(int result) {
    // The stage, not _isChange, guards the first answer: dismiss() clears _isChange at its end,
    // while Going stays.
    if (_stage == Stage::Going) return;
    _stage = Stage::Going;
    _result = result;
    _isChange = true;
    dismiss();
}
