// The modal pop-up: a yes/no or ok document with a message, shown with its
// "in" animation and closed with "out"; the callback hears the result once the
// dialog has removed itself. The back key answers "no" (result 1). The first
// answer is the answer: nothing pressed while the dialog goes out changes it,
// nor does another screen coming and going over the dialog's meanwhile.
#pragma once

#include "common/frame/StudioLayer.h"

class MyDialog : public StudioLayer {
public:
    static const std::string oneBtnPath;
    static const std::string twoBtnPath;
    static const std::string yesName;
    static const std::string noName;
    static const std::string okName;
    static const std::string closeName;
    static const std::string lableName;
    static const std::string bgName;
    static constexpr int kZOrder = 600;

    using Callback = std::function<void(MyDialog*, int)>;

    static MyDialog* create(const std::string& message, const std::string& path);

    virtual bool onBack();
    void show();
    void dismiss();

    void setCallback(Callback callback) { _callback = std::move(callback); }
    int getResult() const { return _result; }
    const std::string& getMessage() const { return _message; }
    eng::ui::Widget* getBackground() const { return _bg; }

    bool init() override;
    void clickBtn(eng::ui::Widget* widget) override;
    void onEnterTransitionDidFinish() override;
    // Whether the dialog has its answer (and goes out with it).
    bool isAnswered() const { return _stage == Stage::Going; }

protected:
    MyDialog();
    // Takes `result` as the answer and goes out with it, unless the dialog has one already.
    void answer(int result);

    std::string _message;
    Callback _callback;
    int _result = -1;
    enum class Stage { Hidden, Coming, Open, Going };
    Stage _stage = Stage::Hidden;
    eng::ui::Widget* _bg = nullptr; // part of the loaded tree
};
