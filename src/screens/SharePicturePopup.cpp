/*
 * Hands the screenshot's picture to ShownPictures under PICTURE_NAME when the pop-up opens, or on
 * a later frame if it wasn't ready then. Share leaves the pop-up open, and Back closes it.
 */
#include "screens/SharePicturePopup.h"

#include "audio/AudioManager.h"
#include "platform/render/ShownPictures.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "share/Screenshot.h"

namespace zv {

ZV_REGISTER_COMPONENT(SharePicturePopup)

void SharePicturePopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("shareButton", shareButton);
    r.readObject("backButton", backButton);
}

void SharePicturePopup::awake() {
    onButtonClick(shareButton, [] {
        AudioManager::oneShot("click");
        if (Screenshot* screenshot = findService<Screenshot>()) screenshot->shareScore();
    });
    onButtonClick(backButton, [this] {
        AudioManager::oneShot("click");
        hide();
    });
    gameObject().setActive(false);
}

void SharePicturePopup::show() {
    // Assigned anew on each showing, so a picture from an earlier opening doesn't count as this
    // one's.
    pictureShown_ = showPicture();
    Popup::show();
}

void SharePicturePopup::update() {
    // Once the picture is on show the flag ends the attempts, so it isn't handed over again every
    // frame.
    if (isShown() && !pictureShown_) pictureShown_ = showPicture();
}

bool SharePicturePopup::showPicture() {
    const Screenshot* screenshot = findService<Screenshot>();
    if (!screenshot || screenshot->picture().empty()) return false;
    ShownPictures::set(PICTURE_NAME, screenshot->picture());
    return true;
}

}  // namespace zv
