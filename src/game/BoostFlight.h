#pragma once
// The boost: the square flies a skill-given number of lines up, out of the player's hands, with speed
// lines, a flash and the camera's boost view, and lands on a brick the track makes for it. Owned by the
// GameController.

#include "platform/scene/Handle.h"

#include <utility>

namespace zv {

class CameraController;
class FlashBang;
class ParticleSystem;
class SkillsModel;
class SquareController;
class Track;
struct RunState;

class BoostFlight {
public:
    // The run's parts a boost uses (set in the scene; any may be missing).
    struct Parts {
        Ref<SquareController> square;
        Ref<SkillsModel> skillsModel;
        Ref<ParticleSystem> speedParticles;
        Ref<FlashBang> flashBang;
        CameraController* camera = nullptr;
    };

    BoostFlight(RunState& state, Track& track) : state_(state), track_(track) {}
    void setParts(Parts parts) { parts_ = std::move(parts); }

    // Takes off from the current line (needs the square and the skills).
    void start();
    // The square has landed: control goes back to the player unless the run is over.
    void end();
    // Where the boost lands, across.
    float destinationPositionX() const;

private:
    RunState& state_;
    Track& track_;
    Parts parts_;
};

}  // namespace zv
