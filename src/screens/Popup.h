#pragma once
// The base of every pop-up: it takes part in the back key through the PopupRegistry (registered while
// shown) and tells who waits for it (hidden) when it has finished hiding.
//
// The usual life: show() activates the object, registers and journals the pop-up under its screen name
// (the "screen" of its UiCanvas); hide() does the reverse and then calls onHideHandler(). Subclasses
// override what they add: the back key's answer, their own hiding.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Signal.h"
#include "run/GameModel.h"

#include <functional>
#include <string>

namespace zv {

class Popup : public Component {
public:
    // The fade in of a pop-up whose object has a UiGroup.
    static constexpr float SHOW_SECONDS = 0.15f;

    // Called when the pop-up has finished hiding; subscriptions end with their owners.
    Signal<> hidden;
    // The button the keyboard and gamepad focus lands on when the pop-up shows (its safe answer).
    ObjectHandle defaultButton;

    // Fields: defaultButton. Subclasses that read fields of their own call this first.
    void load(FieldReader& r) override;
    // A pop-up still up when its scene goes (a reload from the results) is journaled as gone. Subclasses
    // that handle their own removal call this too.
    void onDestroy() override;

    // Shows the pop-up: the object becomes active, the pop-up registers and is journaled.
    virtual void show();
    // The back key while this pop-up is on top: by default it hides.
    virtual void onBackButtonHandler() { hide(); }
    // The pop-up has finished hiding: by default the hidden callbacks run.
    virtual void onHideHandler() { hidden.emit(); }
    // Hides the pop-up: unregisters, journals, deactivates the object, then onHideHandler().
    virtual void hide();

    bool isShown() const { return shown_; }
    // On top of the stack, a pop-up here registers (whatever was on top stays below it).
    void registerPopup();
    // Leaves the stack; the pop-up below answers again.
    void unregisterPopup();
    // The name the journal and the tests know the pop-up by (its canvas's screen, else its object's name).
    std::string screenName() const;

protected:
    void setShown(bool shown);
    // Runs fn on a click of the button on object button (nothing when it has none).
    static void onButtonClick(const ObjectHandle& button, std::function<void()> fn);
    // Leaves for a new run of mode (Undefined: the menu) once. The scene fades out before it reloads:
    // a second press in the meantime is no second answer, and the back key, still taken by this
    // pop-up, opens nothing behind it.
    void leaveTo(GameModel::GameMode mode);

private:
    bool shown_ = false;
    bool leaving_ = false;
};

}  // namespace zv
