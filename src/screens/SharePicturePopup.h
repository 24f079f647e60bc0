#pragma once
// The picture of the moment of death, framed like a polaroid over the results, with Share (the picture
// to the pictures folder, the text to the clipboard) and Back (also the back key: the results answer
// again). The picture is cut once per game over, when the results show; it appears here as soon as it
// is ready.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

namespace zv {

class SharePicturePopup : public Popup {
    ZV_COMPONENT(SharePicturePopup)
public:
    // The name the picture is shown under (images "picture:moment").
    static constexpr const char* PICTURE_NAME = "moment";

    // Fields: defaultButton, shareButton, backButton (objects with a UiButton).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void show() override;

    ObjectHandle shareButton;
    ObjectHandle backButton;

private:
    // Puts the cut picture on show once it exists; true when it is shown.
    bool showPicture();
    bool pictureShown_ = false;
};

}  // namespace zv
