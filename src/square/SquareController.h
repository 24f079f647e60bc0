#pragma once
// The logical square: the object the moves displace by exact steps (±3, +4), its safe position, and the
// boost flight. Its visible body is a SquareSprite child built from a template for each life.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>

namespace zv {

class SquareSprite;
class Template;

class SquareController : public Component {
    ZV_COMPONENT(SquareController)
public:
    void load(FieldReader& r) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void moveLeft();
    void moveRight();
    bool canMove() const;
    bool isIdle() const { return canMove(); }

    // Builds the body for a life wearing character id (CharactersModel): -2 keeps the current one, -1
    // picks a random unlocked character; it leaves the chosen trail (TrailsModel).
    void setSquareTemplate(int id, bool playBornAnimation);
    // The character worn now (CharactersModel's current item; 0 without a catalogue).
    int wornCharacterId() const;
    // The chosen trail's effect, else the square's own (trailTemplate).
    const Template* wornTrailTemplate() const;
    void setTrailTemplate(const Template* trailTemplate);
    // Puts the helmet on, in the chosen helmet look (ShieldVisualModel).
    void wearShield(const Template* shieldTemplate);
    void hideShield();
    bool isWearingShield() const;

    void resetLastPosition();
    Vec3 getLastPosition() const { return lastPosition; }
    // A continue: a fresh body at the safe position.
    void reanimate();
    // The body's shimmer that shows a paid continue brought it back (seen only).
    void playShieldShimmer();

    void startBoost(int lines, float xPos);
    void endBoost();
    bool isBoosting() const { return boostTarget.has_value(); }
    void updateBoost(float deltaTime);

    void startMagnet();
    void endMagnet();
    void endCloud();
    void fall();
    // The square bursts into particles (spawned from the template, if any) and is gone.
    void explode(const Template* particles);

    void playExplodeSound();
    void playZoomOutSound();
    void playScoreSound();
    void playBombSound();
    void playMainCheckpointSound();
    void playPickupSound();

    SquareSprite* sprite() const { return squareSprite.get(); }

    const Template* squareSpriteTemplate = nullptr;
    const Template* trailTemplate = nullptr;  // the trail of a look that names no effect of its own
    Ref<SquareSprite> squareSprite;
    Vec3 lastPosition;
    std::optional<Vec3> boostTarget;
    float boostSpeed = 30.0f;
    float boostLineProgress = 0;
    bool isExploded = false;
    Vec3 startPosition;
};

}  // namespace zv
