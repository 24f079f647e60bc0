/*
 * Applies what pickups do to the run's state, track, square, camera and statistics. The handlers
 * given an object remove it and announce its kind through the run's events, while using a bomb or
 * magnet is a separate call. setParts must come before the effects, as the parts are looked up
 * there and a missing one just skips its share. Zoom and bomb clearing last beyond the call:
 * updateZoom counts the zoom's time, and track_.clearLinesCounter holds the lines still to be kept
 * clear.
 */
#include "pickups/PickupEffects.h"

#include "audio/AudioManager.h"
#include "camera/CameraController.h"
#include "effects/FlashBang.h"
#include "hazards/ObstacleDestroyer.h"
#include "pickups/CollectPickup.h"
#include "pickups/DiamondRushModel.h"
#include "pickups/MagnetModel.h"
#include "platform/core/Time.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "progress/DiamondsModel.h"
#include "run/RunEvents.h"
#include "run/RunState.h"
#include "scoring/GameStats.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"
#include "track/LineGenerator.h"
#include "track/Track.h"

#include <algorithm>

namespace zv {

void PickupEffects::load(FieldReader& r) {
    r.readTemplate("bombExplosionTemplate", bombExplosionTemplate);
    r.readTemplate("diamondFloatingTextTemplate", diamondFloatingTextTemplate);
    r.readTemplate("helmetTemplate", helmetTemplate);
}

GameObject& PickupEffects::pickupOf(GameObject& item) const {
    // The run's host is the parent of pickups on the track, so it must not be taken for the pickup
    // itself, or the run's own object would be destroyed.
    return item.parent() && item.parent() != host() ? *item.parent() : item;
}

void PickupEffects::announce(Pickups taken) {
    if (parts_.events) parts_.events->pickupTaken.emit(taken);
}

void PickupEffects::pickupDiamondAndDestroy(GameObject& diamond) {
    int32_t v = state_.currentLevel.diamondValue;
    Vec3 p = diamond.transform().position();
    showDiamondFloatingText("+" + std::to_string(v), p.x, p.y);
    diamond.scene().destroy(&pickupOf(diamond));
    if (DiamondsModel* w = parts_.diamondsModel.get()) w->addDiamonds(v);
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupDiamond += v;
    MagnetModel* magnetModel = findService<MagnetModel>();
    // Counts one per diamond, whatever its value; the statistics above add the value.
    if (magnetModel && magnetModel->isActive()) state_.collectDiamondUsingMagnet += 1;
    if (parts_.events) parts_.events->diamondsCollected.emit(v);
    announce(Pickups::diamond);
}

void PickupEffects::showDiamondFloatingText(const std::string& text, float x, float y) {
    GameObject* h = host();
    // Without a template or a host the text is skipped, but the diamond still pays.
    if (!diamondFloatingTextTemplate || !h) return;
    // Its depth is the template's, whatever it rises from.
    float z = diamondFloatingTextTemplate->root().position.value_or(Vec3{}).z;
    GameObject* o = h->scene().instantiate(*diamondFloatingTextTemplate, Vec3{x, y, z});
    if (!o) return;
    if (auto* t = o->getComponentInChildren<TextRenderer>()) t->text = text;
}

void PickupEffects::pickupEye(GameObject& eye) {
    setZoom(true);
    // A second eye taken while zoomed out starts the full time again.
    cameraFollowTimer = 0;
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupZoom += 1;
    collectPickup(pickupOf(eye));
    announce(Pickups::zoom);
}

void PickupEffects::pickupHat(GameObject& hat) {
    AudioManager::oneShot("woosh");
    collectPickup(pickupOf(hat));
    // With a skill value of 3, one hit becomes 2, three stay 3, and four held from before stay 4.
    // Without a skills model the limit is 0 and nothing is added.
    int32_t most = parts_.skillsModel ? parts_.skillsModel->getShieldDurability() : 0;
    // A helmet pickup adds a hit up to the shield skill's value, and never takes one away.
    SkillsModel::shieldDurability = std::max(SkillsModel::shieldDurability,
                                             std::min(most, SkillsModel::shieldDurability + 1));
    SquareController* sq = parts_.square.get();
    // A helmet already on stays; the extra hit is just counted.
    if (SkillsModel::shieldDurability > 0 && sq && !sq->isWearingShield()) wearShield();
    announce(Pickups::hat);
}

void PickupEffects::pickupBomb(GameObject& bomb) {
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupBomb += 1;
    // The hand hears of it and takes the bomb (or, full, uses it at once).
    announce(Pickups::bomb);
    collectPickup(pickupOf(bomb));
    AudioManager::oneShot("woosh");
}

void PickupEffects::useBomb() {
    if (auto* gameStats = findService<GameStats>()) gameStats->runUseBomb += 1;
    if (parts_.events) parts_.events->bombUsed.emit();
    if (FlashBang* f = parts_.flashBang.get()) f->flash();
    if (SquareController* sq = parts_.square.get()) {
        sq->playBombSound();
        Vec3 p = sq->transform().position();
        showBombExplosion(p.x, p.y + 0.5f, -9.0f);
    }
    ObstacleDestroyer::destroyAllObstacles();
    // The lines already on the track were just cleared; the counter keeps the next ones clear. A range
    // shorter than the lines ahead clears nothing more (a negative counter would clear for ever).
    int32_t range = parts_.skillsModel ? parts_.skillsModel->getBombRange() : 0;
    // The lines ahead are taken off the range: a range of 10 with 6 lines ahead asks for 4 more,
    // and a range of 4 asks for none. A larger count left by an earlier bomb is kept.
    track_.clearLinesCounter = std::max(track_.clearLinesCounter, std::max(0, range - parts_.linesAhead));
    state_.useBombCountInSingleGame += 1;
}

void PickupEffects::showBombExplosion(float x, float y, float z) {
    GameObject* h = host();
    if (h && bombExplosionTemplate) h->scene().instantiate(*bombExplosionTemplate, Vec3{x, y, z});
}

void PickupEffects::useMagnet() { state_.useMagnetInSingleGame += 1; }

void PickupEffects::wearShield() {
    if (SquareController* sq = parts_.square.get()) sq->wearShield(helmetTemplate);
}

void PickupEffects::onDestroyHelmet() {
    if (FlashBang* f = parts_.flashBang.get()) f->flash();
}

void PickupEffects::generateDiamondsOnEveryEmptyBrick() {
    const int32_t from = state_.currentLine;
    for (int32_t n = std::max(0, from); n <= from + parts_.linesAhead; n++) {
        if (static_cast<size_t>(n) >= track_.lines.size()) break;
        for (int32_t s = 0; s < 4; s++) {
            Pickups& slot = track_.lines[static_cast<size_t>(n)].pickups[static_cast<size_t>(s)];
            // Pickups already placed are left as they are.
            if (!track_.isBrick(n, s) || slot != Pickups::none) continue;
            // The slot is a reference, so this writes into the track's line.
            slot = generator_.tryGeneratePickup(n, s, true);
            showDiamondFloatingText("", Track::getBrickX(n, s), Track::getBrickY(n));
        }
    }
}

void PickupEffects::diamondRushPickedUp() {
    if (SquareController* sq = parts_.square.get()) sq->playMainCheckpointSound();
    if (auto* diamondRushModel = findService<DiamondRushModel>()) diamondRushModel->startEffect();
    generateDiamondsOnEveryEmptyBrick();
    announce(Pickups::diamondRush);
}

bool PickupEffects::isZoomEnabled() const { return parts_.camera && parts_.camera->zoomEnabledState(); }

float PickupEffects::zoomTimeLeft() const {
    // The camera can be dereferenced here because isZoomEnabled is false without one.
    return isZoomEnabled() ? std::max(0.0f, parts_.camera->zoomDuration() - cameraFollowTimer) : 0.0f;
}

void PickupEffects::setZoom(bool enabled) {
    if (parts_.camera) parts_.camera->setZoomEnabled(enabled);
}

void PickupEffects::updateZoom() {
    // The clock stands still while the run is not being played, so that time does not use up the
    // zoom.
    if (!isZoomEnabled() || !state_.isPlaying()) return;
    cameraFollowTimer += Time::deltaTime();
    if (cameraFollowTimer >= parts_.camera->zoomDuration()) {
        setZoom(false);
        if (SquareController* sq = parts_.square.get()) {
            sq->endCloud();
            sq->playZoomOutSound();
        }
    }
}

}  // namespace zv
