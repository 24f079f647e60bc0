/*
 * Runs one gift offer at a time, from choice to grant. Each frame update refreshes the offer or
 * swaps it, and openGift turns a press into a free draw or a video. Both of these, like the two
 * social gifts, take the same path: GiftModel resolves the reward, it goes into bookedReward and
 * the store, and book shows it. obtainBookedReward turns a booking into a grant, so the booking
 * has to exist before book runs. Afterwards grantedReward_ remembers what was given, for a later
 * double.
 */
#include "gifts/GiftController.h"

#include "achievements/AchievementEventType.h"
#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "gifts/GiftModel.h"
#include "gifts/GiftOpeningAnimation.h"
#include "gifts/GiftRewardController.h"
#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "run/AttractMode.h"
#include "screens/PopupRegistry.h"
#include "skills/BoostModel.h"
#include "social/SocialManager.h"

namespace zv {

ZV_REGISTER_COMPONENT(GiftController)

namespace {

AnalyticsManager* analytics() { return App::services().find<AnalyticsManager>(); }

// The names reported to analytics are fixed here, apart from the enumerators; a value without a
// case comes out as Unknown.
const char* analyticsName(GiftType type) {
    switch (type) {
    case GiftType::Free: return "Free";
    case GiftType::Facebook: return "Facebook";
    case GiftType::Twitter: return "Twitter";
    case GiftType::Video: return "Video";
    default: return "Unknown";
    }
}

// Store writes made inside one of these reach the disk together, in one transaction, when it ends.
struct StoreStep {
    // Member initialisers run before the constructor's body, so this holds the value from before
    // the step. The destructor puts that back instead of a plain true: a step opened while
    // autosave is already off leaves it off.
    bool autosave = Prefs::autosave;
    StoreStep() { Prefs::autosave = false; }
    ~StoreStep() {
        Prefs::autosave = autosave;
        Prefs::save();
    }
    // A copy would end the step a second time, with another restore and save.
    StoreStep(const StoreStep&) = delete;
    StoreStep& operator=(const StoreStep&) = delete;
};

// Serves the three looks catalogues, which share these method names. The id can come from a
// booking stored in an earlier session, so it is checked against the catalogue before anything is
// unlocked.
template <typename Catalogue>
void unlockAndSelect(int32_t id) {
    Catalogue* catalogue = findService<Catalogue>();
    if (!catalogue || !catalogue->getItemById(id)) {
        Log::warn("GiftController: no item {} to give; the reward is dropped", id);
        return;
    }
    // An item already unlocked by the time of the grant is only selected.
    if (!catalogue->isItemUnlocked(id)) catalogue->unlockItem(id);
    catalogue->saveAndSelectItem(id);
}

}  // namespace

void GiftController::load(FieldReader& r) {
    r.readComponent("giftModel", giftModel);
    r.readComponent("giftRewardController", giftRewardController);
    r.readComponent("caption", caption);
    r.readComponent("icon", icon);
    r.read("videoIcon", videoIcon);
    r.readObject("diamondsCaption", diamondsCaption);
    r.readComponent("diamondsCaptionAmount", diamondsCaptionAmount);
    r.readObject("markGameObject", markGameObject);
}

void GiftController::awake() {
    gameObject().scene().addService(*this);
    // Without a button the key in update still opens the gift.
    if (auto* b = gameObject().getComponent<UiButton>()) b->onClick = [this] { openGift(); };
}

// A stored booking is settled before an offer is chosen. obtainBookedReward ends in showGift, so
// both ways out leave an offer on show.
void GiftController::start() {
    // A reward booked before the game went away (killed while its pop-up was up) is granted now.
    const std::string stored = Prefs::loadGiftBookedReward();
    if (!stored.empty()) {
        std::string error;
        auto j = parseJson(stored, Prefs::GIFT_BOOKED_REWARD);
        // Text that is not JSON and JSON that is not a reward both end in no reward; the first
        // leaves error empty.
        std::optional<GiftReward> reward = j ? GiftReward::fromJson(*j, error) : std::nullopt;
        if (reward) {
            Log::info("GiftController: granting the gift reward booked before the last exit");
            bookedReward = reward;
        } else {
            Log::warn("GiftController: the booked gift reward \"{}\" does not read ({}); it is dropped", stored, error);
            // Cleared so that the same text is not met again at the next start.
            Prefs::saveGiftBookedReward("");
        }
        obtainBookedReward();
        return;
    }
    showGift();
}

bool GiftController::titleIsUp() const { return gameObject().activeInHierarchy(); }

void GiftController::setButtonEnabled(bool enabled) {
    if (auto* b = gameObject().getComponent<UiButton>()) b->interactable = enabled;
}

// The free gift is shown again every frame, so that its countdown moves on and the button comes
// alive as soon as the timer runs out. A video offer is left alone until it has to give way.
void GiftController::update() {
    GiftModel* model = giftModel.get();
    if (!model) return;
    if (Input::keyDown(Key::G) && !AttractMode::active) openGift();
    if (model->activeGiftType == GiftType::Free) {
        showGift(GiftType::Free);
    } else if (model->activeGiftType != GiftType::None && model->isFreeGiftAvailable()) {
        // The waiting gift came due while another offer showed: the free one goes first.
        showGift(GiftType::Free);
    } else if (model->activeGiftType == GiftType::Video && !model->isVideoGiftAvailable()) {
        // The video can stop being ready, or the connection can drop, while it is on offer.
        showGift();
    }
}

void GiftController::showGift() {
    if (GiftModel* model = giftModel.get()) showGift(model->getTypeToShow());
}

// Sets the widgets an offer hides as well as those it shows, so that either layout can follow the
// other. The button stays off while the reward pop-up is up, because update and obtainBookedReward
// can run this underneath it.
void GiftController::showGift(GiftType type) {
    GiftModel* model = giftModel.get();
    if (!model) return;
    // The title is where the player asks for a gift; an empty offer still leaves the free gift waiting.
    if (type == GiftType::None) type = GiftType::Free;
    model->setActiveGiftType(type);
    GiftRewardController* popup = giftRewardController.get();
    const bool popupUp = popup && popup->isShown();
    if (type == GiftType::Video) {
        setButtonEnabled(!popupUp);
        if (UiText* t = caption.get()) t->gameObject().setActive(false);
        if (GameObject* m = markGameObject.get()) m->setActive(false);
        if (GameObject* d = diamondsCaption.get()) d->setActive(true);
        if (UiText* a = diamondsCaptionAmount.get()) a->setText(model->videoGiftReward.amountCaption());
        if (UiImage* i = icon.get()) {
            i->gameObject().setActive(true);
            if (!videoIcon.empty()) i->image = videoIcon;
        }
        giftAvailable = true;
        return;
    }
    // From here on it is the free gift; the video's icon and amount panel may still be up from the
    // last offer.
    if (UiImage* i = icon.get()) i->gameObject().setActive(false);
    if (GameObject* d = diamondsCaption.get()) d->setActive(false);
    UiText* t = caption.get();
    if (t) t->gameObject().setActive(true);
    giftAvailable = model->isFreeGiftAvailable();
    if (giftAvailable) {
        if (t) t->setText(Localisation::get("OPEN_ME_TXT"));
        setButtonEnabled(!popupUp);
    } else {
        if (t) t->setText(Localisation::get("FREE_GIFT_IN_TXT") + "\n" + model->getNextGiftTimeCounter());
        setButtonEnabled(false);
    }
    if (GameObject* m = markGameObject.get()) m->setActive(giftAvailable);
}

// The key and the button both come here, and a disabled button does not stop the key, so the
// conditions are tested again. This also keeps a second press from overwriting a booking that
// still waits in its pop-up.
void GiftController::openGift() {
    GiftModel* model = giftModel.get();
    if (!model || !titleIsUp()) return;
    if (GiftRewardController* popup = giftRewardController.get(); popup && popup->isShown()) return;
    if (auto* popups = findService<PopupRegistry>(); popups && popups->currentPopup()) return;
    if (model->activeGiftType == GiftType::Video) showVideo();
    else if (model->activeGiftType == GiftType::Free) openFreeGift();
}

// Can be called without openGift, so it asks the timer itself; a gift that is not due draws
// nothing.
void GiftController::openFreeGift() {
    GiftModel* model = giftModel.get();
    if (!model || !model->isFreeGiftAvailable()) return;
    if (SocialManager* social = findService<SocialManager>())
        social->updateAchievements(AchievementEventType::OPEN_DAILY_REWARD_X_TIMES, true, 1);
    if (AnalyticsManager* a = analytics()) a->handleOpenGift(analyticsName(GiftType::Free));
    AudioManager::oneShot("open_gift");
    GiftReward reward;
    {
        // The draw (which marks the first reward received), the booking and the new timer go to the
        // store together: a kill at any point leaves either all of it or none.
        StoreStep step;
        // The reward is resolved before it is stored, so a restart grants this very item or amount
        // and does not draw again.
        reward = model->resolveReward(model->getRandomGiftReward());
        model->setNewNextGiftTime();
        bookedReward = reward;
        Prefs::saveGiftBookedReward(reward.toJson().dump());
    }
    // The step has closed by now: the booking is saved before the pop-up appears or anything can
    // grant it.
    book(reward, GiftType::Free);
}

void GiftController::showVideo() {
    GiftModel* model = giftModel.get();
    if (!model) return;
    videoGiftSuccess = false;
    // The title may be gone (a reload) by the time the video ends: its handle says.
    ObjectHandle self = handle();
    // Nothing is booked until this callback runs; a video that never gets that far leaves the
    // store and the timer as they were.
    RewardedVideo::show([self] {
        GameObject* o = self.get();
        auto* controller = o ? o->getComponent<GiftController>() : nullptr;
        if (!controller || !controller->giftModel.get()) return;
        GiftModel& m = *controller->giftModel.get();
        controller->videoGiftSuccess = true;
        if (AnalyticsManager* a = analytics()) a->handleOpenGift(analyticsName(GiftType::Video));
        GiftReward reward = m.resolveReward(m.videoGiftReward);
        controller->bookedReward = reward;
        // A single value is written, so there is nothing for a StoreStep to group.
        Prefs::saveGiftBookedReward(reward.toJson().dump());
        controller->book(reward, GiftType::Video);
    });
}

// bookedReward and its stored copy must be set already: the grant is made from them, while the
// reward argument only feeds the pop-up. hideAction goes to the pop-up, or runs here when there is
// none.
void GiftController::book(const GiftReward& reward, GiftType type, std::function<void()> hideAction) {
    setButtonEnabled(false);
    // An earlier gift's reward must not be doubled through this one's pop-up.
    grantedReward_.reset();
    if (GiftRewardController* popup = giftRewardController.get()) {
        popup->show(reward, type, std::move(hideAction));
        // A free gift opens before the player's eyes, and its reward is granted as the lid comes off;
        // a close before that grants it instead.
        if (type == GiftType::Free)
            if (GiftOpeningAnimation* opening = findService<GiftOpeningAnimation>()) {
                ObjectHandle self = handle();
                opening->play([self] {
                    GameObject* o = self.get();
                    if (auto* controller = o ? o->getComponent<GiftController>() : nullptr) controller->obtainBookedReward();
                });
            }
    } else {
        obtainBookedReward();
        if (hideAction) hideAction();
    }
}

// May be called by the opening and again by the close: the first call empties bookedReward, so the
// second grants nothing and only chooses an offer.
void GiftController::obtainBookedReward() {
    if (bookedReward) {
        // This scope ends before showGift, so the grant is saved before the next offer is chosen.
        StoreStep step;
        obtainReward(*bookedReward);
        grantedReward_ = bookedReward;
        bookedReward.reset();
        Prefs::saveGiftBookedReward("");
    }
    showGift();
}

// Both cases come to the same total. A reward of 50 still booked is rewritten as 100 and granted
// later in one go; one already granted gives 50 again. Items are not doubled.
void GiftController::doubleBookedReward() {
    if (!bookedReward) {
        // Granted already as the gift opened: the double is the same amount once more, in one write,
        // and only once.
        if (!grantedReward_ || grantedReward_->isItem()) return;
        StoreStep step;
        obtainReward(*grantedReward_);
        grantedReward_.reset();
        return;
    }
    if (bookedReward->isItem()) return;
    bookedReward->amount *= 2;
    // The old caption was made from the old amount, so it is made again before storing.
    bookedReward->caption = bookedReward->amountCaption();
    Prefs::saveGiftBookedReward(bookedReward->toJson().dump());
}

// Leaves the booking alone; callers wrap it in a StoreStep so that its writes land together with
// theirs. Items go by itemId, so the reward must have been through resolveReward.
void GiftController::obtainReward(const GiftReward& reward) {
    switch (reward.type) {
    case GiftRewardType::Diamonds:
        if (DiamondsModel* wallet = findService<DiamondsModel>()) wallet->addDiamonds(reward.amount);
        break;
    case GiftRewardType::Boosts:
        if (BoostModel* boosts = findService<BoostModel>()) boosts->addBoost(reward.amount);
        break;
    case GiftRewardType::Character: unlockAndSelect<CharactersModel>(reward.itemId); break;
    case GiftRewardType::Helmet: unlockAndSelect<ShieldVisualModel>(reward.itemId); break;
    case GiftRewardType::Trail: unlockAndSelect<TrailsModel>(reward.itemId); break;
    }
}

// The received mark and the booking are saved together: the mark alone would lose the reward, and
// the booking alone would grant it with the gift still unmarked.
void GiftController::openFacebookGift(std::function<void()> hideAction) {
    GiftModel* model = giftModel.get();
    if (!model) return;
    if (AnalyticsManager* a = analytics()) a->handleOpenGift(analyticsName(GiftType::Facebook));
    GiftReward reward = model->resolveReward(model->facebookGiftReward);
    {
        StoreStep step;
        Prefs::saveFacebookGiftReceived(true);
        bookedReward = reward;
        Prefs::saveGiftBookedReward(reward.toJson().dump());
    }
    book(reward, GiftType::Facebook, std::move(hideAction));
}

// The same steps as the Facebook gift, with its own mark and no action on hiding. Neither touches
// the free gift's timer.
void GiftController::openTwitterGift() {
    GiftModel* model = giftModel.get();
    if (!model) return;
    if (AnalyticsManager* a = analytics()) a->handleOpenGift(analyticsName(GiftType::Twitter));
    GiftReward reward = model->resolveReward(model->twitterGiftReward);
    {
        StoreStep step;
        Prefs::saveTwitterGiftReceived(true);
        bookedReward = reward;
        Prefs::saveGiftBookedReward(reward.toJson().dump());
    }
    book(reward, GiftType::Twitter);
}

}  // namespace zv
