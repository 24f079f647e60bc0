#pragma once
// The hazard tests' fixture: the real game scene with a Normal run under way on a seed whose first level
// has no hazards of its own, so that a test's hazard is the only one; helpers put a hazard in, step until
// something happens, and check the square's end, the helmet and near misses as the game counts them.

#include "support/GameSceneFixture.h"

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {
class Collider2D;
class ObjectPool;
}  // namespace zv

namespace zv::test {

class HazardFixture : public GameSceneFixture {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override;

    // An instance of the template at `at`, under the controller as the generator places hazards. Never
    // null: a missing template ends the test with an exception (a helper's ASSERT could not).
    GameObject* spawnHazard(const std::string& templateName, Vec3 at);
    // The same, returning its T (which must be there).
    template <class T>
    T* spawnHazard(const std::string& templateName, Vec3 at) {
        T* c = spawnHazard(templateName, at)->getComponent<T>();
        if (!c) throw std::runtime_error(templateName + " has no component of the type asked for");
        return c;
    }

    // Puts the helmet on the square.
    void wearHelmet();
    // Steps a frame at a time until done() holds, at most limit frames; the frames it took, else -1.
    int stepUntil(const std::function<bool()>& done, int limit);

    // Every collider of o and below, switched-off ones too.
    static std::vector<Collider2D*> colliders(GameObject& o);
    static bool anyColliderEnabled(GameObject& o);
    // Fails for each collider of o and below that is still on.
    static void expectCollidersOff(GameObject& o);

    // The run is over and the stats name cause as what ended it.
    void expectDeathBy(const std::string& cause);
    // Lets near misses count (they do once the run has begun) and returns the pool whose sparkles mark
    // each one.
    ObjectPool* countNearMisses();
};

}  // namespace zv::test
