#pragma once
// What taking or using a pickup does to the run: a diamond pays, the zoom pulls the camera out for a
// while, a bomb goes to the hand and, used, clears the hazards and the lines ahead, the magnet is
// counted, a diamond rush covers the empty bricks with diamonds, a hat adds a helmet hit. Owned by the
// run and registered as the scene's service PickupEffects.

#include "platform/scene/Handle.h"
#include "run/LineConfig.h"

#include <utility>

#include <cstdint>
#include <string>

namespace zv {

class CameraController;
class DiamondsModel;
class FieldReader;
class FlashBang;
class GameObject;
class LineGenerator;
class SkillsModel;
class SquareController;
class Template;
class Track;
struct RunEvents;
struct RunState;

class PickupEffects {
public:
    // The run's parts the effects act on (set in the scene; any may be missing).
    struct Parts {
        Ref<SquareController> square;
        Ref<FlashBang> flashBang;
        Ref<DiamondsModel> diamondsModel;
        Ref<SkillsModel> skillsModel;
        CameraController* camera = nullptr;
        // The run's object: pickups on the track are its children, and effects are spawned in its scene.
        ObjectHandle host;
        int32_t linesAhead = 6;
        // Where a taken pickup is announced.
        RunEvents* events = nullptr;
    };

    PickupEffects(RunState& state, Track& track, LineGenerator& generator)
        : state_(state), track_(track), generator_(generator) {}
    void setParts(Parts parts) { parts_ = std::move(parts); }

    // Reads the templates from the run's fields of the same names.
    void load(FieldReader& r);

    const Template* helmetTemplate = nullptr;
    const Template* bombExplosionTemplate = nullptr;
    const Template* diamondFloatingTextTemplate = nullptr;
    // Seconds the zoom has been out.
    float cameraFollowTimer = 0;

    // The taken diamond (or its item) goes, and its value is paid.
    void pickupDiamondAndDestroy(GameObject& diamond);
    // The rising text over a taken diamond (empty: the sparkle alone).
    void showDiamondFloatingText(const std::string& text, float x, float y);
    // The zoom pickup: the camera pulls out for its duration.
    void pickupEye(GameObject& eye);
    // A hat adds a helmet hit, up to the shield skill's value.
    void pickupHat(GameObject& hat);
    // The bomb goes to the hand (which uses it at once when full).
    void pickupBomb(GameObject& bomb);
    // The player used the bomb in the hand.
    void useBomb();
    void showBombExplosion(float x, float y, float z);
    // The player used a magnet from the hand (counted for the run).
    void useMagnet();
    // The square puts on a helmet (one per shield hit left).
    void wearShield();
    // A helmet broke: the flash.
    void onDestroyHelmet();
    // Every empty brick from the square's line to the lines ahead gets a diamond.
    void generateDiamondsOnEveryEmptyBrick();
    // The rush starts, and the bricks already made are covered at once.
    void diamondRushPickedUp();

    // The zoom is out (false without a camera).
    bool isZoomEnabled() const;
    // Seconds of run time the zoom has left; 0 when it is not out.
    float zoomTimeLeft() const;
    void setZoom(bool enabled);
    // Ends the zoom once it has lasted its time; call each frame of play.
    void updateZoom();

private:
    GameObject* host() const { return parts_.host.get(); }
    // The pickup object a collider belongs to (the item is a child of it).
    GameObject& pickupOf(GameObject& item) const;
    void announce(Pickups taken);

    RunState& state_;
    Track& track_;
    LineGenerator& generator_;
    Parts parts_;
};

}  // namespace zv
