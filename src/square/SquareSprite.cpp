/*
 * Runs the square's visible body: it plays the clips and sounds of the moves, carries the trail
 * and the helmet, and decides what a touch does. The idle clip doubles as the state "ready to
 * move": a jump plays its own clip and queues idle after it, and canMove asks whether idle is
 * playing. Touches arrive in onTriggerEnter, which sorts them by tag; a hazard costs a helmet hit
 * if a helmet is worn and otherwise ends in dieByExplosion, while pickups are handed to
 * RunContext. load and awake must come first, as they fill the handles the other methods use.
 */
#include "square/SquareSprite.h"

#include "audio/AudioManager.h"
#include "hazards/CannonBall.h"
#include "hazards/CrusherBlock.h"
#include "hazards/Spikes.h"
#include "hazards/Volcano.h"
#include "scoring/GameStats.h"
#include "skills/SkillsModel.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "square/CloudEffect.h"
#include "square/ShieldShimmer.h"
#include "run/RunContext.h"
#include "run/DevSwitches.h"
#include "looks/CharacterData.h"
#include "looks/ShieldData.h"
#include "square/HelmetController.h"
#include "square/LookPicture.h"
#include "square/TrailController.h"
#include "accessibility/AccessibilityOptions.h"
#include "track/Track.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(SquareSprite)

void SquareSprite::load(FieldReader& r) {
    r.readObject("boostAnimGameObject", boostAnimGameObject);
    r.readObject("trailContainerGameObject", trailContainerGameObject);
    r.readObject("helmetContainerGameObject", helmetContainerGameObject);
    r.readComponent("spriteRenderer", spriteRenderer);
    r.readComponent("magnetParticles", magnetParticles);
    r.readComponent("cloudEffect", cloudEffect);
    r.readComponent("shieldShimmer", shieldShimmer);
    // Reads a list of object paths. readObject resolves one path under one key, so each path is
    // wrapped in a small object of its own and read through a reader that names the list's field.
    auto readObjects = [&r](const char* key, std::vector<ObjectHandle>& out) {
        std::vector<std::string> paths;
        r.read(key, paths);
        // Sized first: each handle is filled in once the instance exists, so none may move meanwhile.
        out.assign(paths.size(), ObjectHandle{});
        for (size_t i = 0; i < paths.size(); i++) {
            Json one = Json::object({{"p", paths[i]}});
            ContentContext ctx = r.context();
            FieldReader sub(one, ctx, std::string("SquareSprite.") + key);
            sub.readObject("p", out[i]);
        }
    };
    readObjects("particlesGameObjects", particlesGameObjects);
    readObjects("faceGameObjects", faceGameObjects);
    JumpPitchClimb& climb = jumpPitchClimb;
    r.read("maxJumpPitch", climb.maxPitch);
    r.read("minJumpPitch", climb.minPitch);
    r.read("jumpPitchGain", climb.gain);
    r.read("jumpPitchScale", climb.scale);
    r.read("jumpPitchResetTime", jumpPitchResetTime);
    // Keeps the climb's start within two octaves of the clip's note, so 0.1 becomes 0.25; a
    // negative gain becomes 0, which leaves no climb.
    climb.minPitch = std::clamp(climb.minPitch, 0.25f, 4.0f);
    climb.gain = std::max(0.0f, climb.gain);
    // The empty test comes first because front() needs an element. {0, 2, 4, 7, 9} passes; {2, 4,
    // 7} is refused for not starting at 0, and the default scale takes its place.
    if (climb.scale.empty() || climb.scale.front() != 0 ||
        std::any_of(climb.scale.begin(), climb.scale.end(), [](int s) { return s < 0 || s > 11; }) ||
        !std::is_sorted(climb.scale.begin(), climb.scale.end())) {
        r.error("jumpPitchScale", "semitones 0..11 in rising order, from 0");
        climb.scale = JumpPitchClimb().scale;
    }
    jumpPitch = climb.minPitch;
}

void SquareSprite::awake() {
    rigid = gameObject().getComponent<Rigidbody2D>();
    boxCollider = gameObject().getComponent<BoxCollider2D>();
    anim = gameObject().getComponent<Animation>();
    // canMove waits for this clip, so the body needs it from the start and not only after a first
    // jump.
    if (Animation* a = anim.get()) a->playQueued("idle");
    // High contrast: whatever the character's colours, a ring keeps the square apart from the ground.
    if (AccessibilityOptions::current().highContrast())
        if (SpriteRenderer* body = spriteRenderer.get())
            if (const Track* track = findService<Track>()) {
                // The widths and colours come from the track's table, so without a Track the body
                // gets no ring. The option is read once here, for the life of this body.
                const HighContrastLook& look = track->table.highContrast;
                body->outline = {look.outlineWidth, look.squareOutline, look.squareOutlineInner};
            }
}

void SquareSprite::update() {
    RunContext* game = findService<RunContext>();
    float now = game ? game->getRunTimer() : 0.0f;
    // With a reset time of 0.5 and the last jump at 10.0, the climb starts again once the run
    // timer is past 10.5. Without a run, now stays 0.
    if (lastJumpTime < now - jumpPitchResetTime) jumpPitchClimb.reset();
}

// False during a jump or the born clip, after a collision has stopped the animation, and for a
// body without an Animation.
bool SquareSprite::canMove() const {
    Animation* a = anim.get();
    return a && a->isPlaying("idle");
}

// Stamps the jump with the run's timer, the same clock update compares it with, and then takes the
// climb's next pitch.
void SquareSprite::jumpSound() {
    RunContext* game = findService<RunContext>();
    lastJumpTime = game ? game->getRunTimer() : 0.0f;
    jumpPitch = jumpPitchClimb.next();
    if (auto* audioManager = findService<AudioManager>()) audioManager->playSound("character_jump", jumpPitch);
}

// The queued idle is what ends the move: without it canMove would stay false after the clip.
void SquareSprite::jump(const char* clip) {
    jumpSound();
    if (Animation* a = anim.get()) {
        a->play(clip);
        a->playQueued("idle");
    }
    if (TrailController* t = trailController.get()) t->onJump();
}

void SquareSprite::jumpLeft() { jump("jump_left"); }
void SquareSprite::jumpRight() { jump("jump_right"); }

// Hands the body to physics. The Dynamic type is also what lets the border in onTriggerEnter end
// the fall, since it ignores a Kinematic body.
void SquareSprite::fall() {
    if (Rigidbody2D* b = rigid.get()) {
        b->setBodyType(BodyType::Dynamic);
        b->setAngularDrag(1.0f);
        b->setGravityScale(8.0f);
        b->wakeUp();
    }
    AudioManager::oneShot("fall_game_over");
}

void SquareSprite::setSprite(const CharacterData* character) {
    SpriteRenderer* body = spriteRenderer.get();
    if (!character || !body) return;
    // A picture comes before a colour and hides the drawn face, which would otherwise lie with it;
    // a colour alone tints the drawn shape and leaves the face. With neither, the body stays as it
    // was.
    if (!character->sprite.empty()) {
        LookPicture::show(*body, character->sprite);
        for (auto& h : faceGameObjects)
            if (GameObject* o = h.get()) o->setActive(false);
    } else if (character->mainColor) {
        body->setColor(*character->mainColor);
    }
}

void SquareSprite::setTrail(const Template* trailTemplate) {
    if (TrailController* t = trailController.get()) gameObject().scene().destroy(&t->gameObject());
    // Cleared before the early return, so a null template simply takes the trail off.
    trailController.reset();
    GameObject* mount = trailContainerGameObject.get();
    if (!trailTemplate || !mount) return;
    GameObject* o = gameObject().scene().instantiate(*trailTemplate, mount->transform().position(), mount);
    if (o) trailController = o->getComponent<TrailController>();
}

void SquareSprite::wearShield(const Template* shieldTemplate, const ShieldData* look) {
    // One helmet at a time: while one is worn, a second call changes nothing, not even the look.
    if (helmetController.get() || !shieldTemplate) return;
    GameObject* mount = helmetContainerGameObject.get();
    if (!mount) return;
    GameObject* o = gameObject().scene().instantiate(*shieldTemplate, mount->transform().position(), mount);
    if (!o) return;
    // instantiate is given only a position, so the mount's rotation is set by hand.
    o->transform().setRotation(mount->transform().rotation());
    helmetController = o->getComponent<HelmetController>();
    if (HelmetController* h = helmetController.get(); h && look)
        h->setSprites(look->getSprite(), look->getSpriteChunk1(), look->getSpriteChunk2());
}

// Hides only the intact picture. The handle stays, so isWearingHelmet still answers true.
void SquareSprite::hideShield() {
    if (HelmetController* h = helmetController.get()) h->hide();
}

bool SquareSprite::isWearingHelmet() const { return helmetController.isValid(); }

// Takes one hit, and breaks the helmet only on the last: a durability of 2 goes to 1 and the
// helmet stays, 1 goes to 0 and it breaks.
void SquareSprite::destroyHelmet() {
    SkillsModel::shieldDurability -= 1;
    if (auto* run = findService<RunContext>()) run->helmetHit();
    AudioManager::oneShot("collide_helmet_active");
    // At 0 hits (or below, if the shield skill shrank mid-run) the helmet breaks: it never lingers.
    if (SkillsModel::shieldDurability <= 0) {
        SkillsModel::shieldDurability = 0;
        if (HelmetController* h = helmetController.get()) h->destruct();
        // The broken helmet's object lives on while its halves fade. Letting go of it now makes
        // isWearingHelmet false at once, so the next hit is not taken by a helmet already gone.
        helmetController.reset();
    }
}

void SquareSprite::startBoost() {
    // With the collider off the body touches neither hazards nor pickups during the flight;
    // endBoost must follow to turn it on again.
    if (BoxCollider2D* c = boxCollider.get()) c->setEnabled(false);
    if (TrailController* t = trailController.get()) t->startEmiting();
    AudioManager::oneShot("boost_start");
    if (GameObject* o = boostAnimGameObject.get()) o->setActive(true);
}

void SquareSprite::endBoost() {
    if (BoxCollider2D* c = boxCollider.get()) c->setEnabled(true);
    if (TrailController* t = trailController.get()) t->endEmiting();
    if (GameObject* o = boostAnimGameObject.get()) o->setActive(false);
    // Playing idle makes canMove true again, whatever clip the flight left.
    if (Animation* a = anim.get()) a->play("idle");
    if (auto* audioManager = findService<AudioManager>()) audioManager->stopSound("boost_start");
}

void SquareSprite::startMagnet() {
    if (ParticleSystem* p = magnetParticles.get()) p->play();
    AudioManager::oneShot("magnet");
}

void SquareSprite::endMagnet() {
    if (ParticleSystem* p = magnetParticles.get()) p->stop();
}

void SquareSprite::endCloud() {
    if (CloudEffect* c = cloudEffect.get()) c->hide();
}

void SquareSprite::hideCloud() { endCloud(); }

void SquareSprite::playBornAnimation() {
    if (Animation* a = anim.get()) {
        a->play("born");
        a->playQueued("idle");
    }
}

void SquareSprite::playShieldShimmer() {
    if (ShieldShimmer* s = shieldShimmer.get()) s->play();
}

// Makes the body invisible without destroying it, so its methods still work. The shimmer is a
// Drawable and no SpriteRenderer, so the loop below would miss it and it is stopped by itself.
void SquareSprite::vanish() {
    if (ShieldShimmer* s = shieldShimmer.get()) s->stop();
    if (TrailController* t = trailController.get()) t->endEmiting();
    if (SpriteRenderer* s = spriteRenderer.get()) s->setColor(Color{1, 1, 1, 0});
    std::vector<SpriteRenderer*> all;
    gameObject().getComponentsInChildren(all);
    for (SpriteRenderer* s : all) s->setColor(s->color().withAlpha(0));
    hideShield();
}

void SquareSprite::playExplodeSound() { AudioManager::oneShot("explode"); }
void SquareSprite::playZoomOutSound() { AudioManager::oneShot("zoom_out"); }
void SquareSprite::playScoreSound() { AudioManager::oneShot("score"); }
void SquareSprite::playBombSound() { AudioManager::oneShot("bomb_active"); }
void SquareSprite::playMainCheckpointSound() { AudioManager::oneShot("main_checkpoint"); }
void SquareSprite::playPickupSound() { AudioManager::oneShot("pickup_diamond"); }

void SquareSprite::onCollisionEnter(const Contact&) {
    // With no clip playing, canMove stays false until something plays idle again.
    if (Animation* a = anim.get()) a->stop();
}

// The single way to die from a touch. With the god switch on it returns before anything changes,
// so even the cloud stays.
void SquareSprite::dieByExplosion(const char* deathCause) {
    if (DevSwitches::god) return;  // the development aid: nothing kills
    hideCloud();
    if (RunContext* game = findService<RunContext>()) game->explodeSquare();
    GameStats::setDeathCause(deathCause);
}

void SquareSprite::obstacle(const Contact& contact, const char* deathCause) {
    RunContext* game = findService<RunContext>();
    if (!game || game->isGameOver()) return;
    Spikes* hazard = contact.other->getComponentInParent<Spikes>();
    // A wreck never kills, nor costs a helmet hit.
    if (hazard && hazard->hasBurst()) return;
    if (isWearingHelmet()) {
        destroyHelmet();
        if (hazard) hazard->explode();
        return;
    }
    dieByExplosion(deathCause);
}

// Bricks and the border are handled before the game-over test, so they still answer when the run
// has ended; everything after it counts only in a live run.
void SquareSprite::onTriggerEnter(const Contact& c) {
    RunContext* game = findService<RunContext>();
    if (!game || !c.other) return;
    const std::string& tag = c.other->tag();
    if (tag == "brick") {
        for (auto& h : particlesGameObjects)
            if (GameObject* o = h.get())
                if (auto* p = o->getComponent<ParticleSystem>()) p->play();
        return;
    }
    if (tag == "border") {
        Rigidbody2D* b = rigid.get();
        // Turning the body Kinematic both halts it and marks the fall as done: a second border
        // touch finds it Kinematic and does nothing.
        if (b && b->bodyType() != BodyType::Kinematic) {
            b->setBodyType(BodyType::Kinematic);
            b->setVelocity({0, 0});
            b->setAngularVelocity(0);
            dieByExplosion(GameStats::DEATH_CAUSE_FALL);
        }
        return;
    }
    if (game->isGameOver()) return;
    if (tag == "spikes") obstacle(c, GameStats::DEATH_CAUSE_SPIKE);
    else if (tag == "floater") obstacle(c, GameStats::DEATH_CAUSE_FLOATER);
    else if (tag == "bat") obstacle(c, GameStats::DEATH_CAUSE_BAT);
    else if (tag == "dragon") obstacle(c, GameStats::DEATH_CAUSE_DRAGON);
    else if (tag == "cannonball") {
        CannonBall* ball = c.other->getComponentInParent<CannonBall>();
        // A ball strikes once: a burst one (a second collider of it, the same step) is harmless.
        if (ball && ball->isDestroyed) return;
        // The ball bursts whether the helmet or the square takes the hit. A tagged object without
        // a CannonBall still hurts.
        if (ball) ball->explode();
        if (isWearingHelmet()) destroyHelmet();
        else dieByExplosion(GameStats::DEATH_CAUSE_CANNON);
    } else if (tag == "volcano") {
        Volcano* volcano = c.other->getComponentInParent<Volcano>();
        // Here the volcano decides: the touch counts only if hit() agrees, and without a Volcano
        // it is harmless, unlike the cannonball.
        if (!volcano || !volcano->hit()) return;
        if (isWearingHelmet()) destroyHelmet();
        else dieByExplosion(GameStats::DEATH_CAUSE_VOLCANO);
    } else if (tag == "crusher") {
        CrusherBlock* crusher = c.other->getComponentInParent<CrusherBlock>();
        // A destroyed crusher costs nothing. Otherwise a helmet makes it open, so that the square
        // that survives is not left in its grip.
        if (crusher && crusher->state == CrusherBlock::STATE_DESTROYED) return;
        if (isWearingHelmet()) {
            if (crusher) crusher->safeOpen();
            destroyHelmet();
        } else {
            dieByExplosion(GameStats::DEATH_CAUSE_CRUSHER);
        }
    } else if (tag == "diamond") {
        // For pickups only the sound is chosen here; RunContext gets the kind and the touched
        // object and does the rest. The hat shares the diamond's sound.
        AudioManager::oneShot("pickup_diamond");
        game->pickUp(Pickups::diamond, *c.other);
    } else if (tag == "eye") {
        AudioManager::oneShot("zoom_in");
        game->pickUp(Pickups::zoom, *c.other);
    } else if (tag == "bomb_pickup") {
        AudioManager::oneShot("bomb_pickup");
        game->pickUp(Pickups::bomb, *c.other);
    } else if (tag == "hat_pickup") {
        AudioManager::oneShot("pickup_diamond");
        game->pickUp(Pickups::hat, *c.other);
    }
}

}  // namespace zv
