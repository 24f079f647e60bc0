#pragma once
// The short notice at the bottom of the screen that says how a share went (where the picture went and
// that the text is on the clipboard, or why not): it fades in, stays, and fades out, in about three
// seconds, and takes no input. Its object holds a UiCanvas (the screen name the journal and the report
// know it by, "notice") and a UiGroup whose alpha it drives; it is inactive while nothing is told.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zv {

class ShareNotice : public Component {
    ZV_COMPONENT(ShareNotice)
public:
    // Fields: text (the object with the UiText that says it), fadeSeconds, holdSeconds.
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    // A notice cut short by a reload is journaled as gone.
    void onDestroy() override;

    // Tells message; one told while another shows replaces it and starts its time again.
    void show(const std::string& message);
    bool isShown() const { return shown_; }
    // What was told last.
    const std::string& message() const { return message_; }
    // The whole time a notice is seen, fades included.
    float totalSeconds() const { return 2 * fadeSeconds + holdSeconds; }

    ObjectHandle text;
    float fadeSeconds = 0.3f;
    float holdSeconds = 2.4f;

private:
    void setAlpha(float alpha);
    void setShown(bool shown);

    std::string message_;
    float elapsed_ = 0;
    bool shown_ = false;
};

}  // namespace zv
