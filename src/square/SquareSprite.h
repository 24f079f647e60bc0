#pragma once
// The square's visible body: jump animations and sounds, the physics body whose trigger contacts decide
// deaths and pickups, and the trail, helmet and effects it carries.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "square/JumpPitchClimb.h"

#include <string>
#include <vector>

namespace zv {

class Animation;
class BoxCollider2D;
class CloudEffect;
class HelmetController;
class ParticleSystem;
class Rigidbody2D;
class ShieldShimmer;
struct CharacterData;
struct ShieldData;
class SpriteRenderer;
class Template;
class TrailController;

class SquareSprite : public Component {
    ZV_COMPONENT(SquareSprite)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onTriggerEnter(const Contact& contact) override;
    void onCollisionEnter(const Contact& contact) override;

    void jumpLeft();
    void jumpRight();
    bool canMove() const;
    bool isIdle() const { return canMove(); }
    void fall();
    // Wears the character's picture (sized to the body) or its colour; nullptr keeps the drawn look.
    void setSprite(const CharacterData* character);
    void setTrail(const Template* trailTemplate);
    // Puts the helmet on in look (nullptr: the helmet as drawn); nothing when one is worn.
    void wearShield(const Template* shieldTemplate, const ShieldData* look);
    void hideShield();
    bool isWearingHelmet() const;
    void destroyHelmet();
    void startBoost();
    void endBoost();
    void startMagnet();
    void endMagnet();
    void endCloud();
    void playBornAnimation();
    // The revival's shimmer round the body.
    void playShieldShimmer();
    // Makes the body invisible and stops its trail (the explosion takes its place).
    void vanish();

    void playExplodeSound();
    void playZoomOutSound();
    void playScoreSound();
    void playBombSound();
    void playMainCheckpointSound();
    void playPickupSound();

    ObjectHandle boostAnimGameObject;
    std::vector<ObjectHandle> particlesGameObjects;
    // The drawn face, which a character's picture replaces (its own face is in the picture).
    std::vector<ObjectHandle> faceGameObjects;
    ObjectHandle trailContainerGameObject;
    ObjectHandle helmetContainerGameObject;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> magnetParticles;
    Ref<Animation> anim;
    Ref<Rigidbody2D> rigid;
    Ref<TrailController> trailController;
    Ref<HelmetController> helmetController;
    Ref<BoxCollider2D> boxCollider;
    Ref<CloudEffect> cloudEffect;
    Ref<ShieldShimmer> shieldShimmer;
    // The pitch of the last jump; the climb's bounds and pace (JumpPitchClimb, from the template's
    // maxJumpPitch, minJumpPitch, jumpPitchGain, jumpPitchScale) and the pause that starts it again.
    float jumpPitch = 1.0f;
    JumpPitchClimb jumpPitchClimb;
    float jumpPitchResetTime = 0.6f;
    float lastJumpTime = -100.0f;

private:
    void jump(const char* clip);
    void jumpSound();
    void obstacle(const Contact& contact, const char* deathCause);
    void dieByExplosion(const char* deathCause);
    void hideCloud();
};

}  // namespace zv
