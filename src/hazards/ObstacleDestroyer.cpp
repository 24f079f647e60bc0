/*
 * Sweeps the active scene by hazard tag and hands each object found to destroyObstacle, which uses
 * getComponentInParent to find the component whose explode() ends it.
 */
#include "hazards/ObstacleDestroyer.h"

#include "hazards/Explodable.h"
#include "hazards/Spikes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv::ObstacleDestroyer {

void destroyObstacle(std::string_view tag, GameObject& obstacle) {
    // A tag missing from TAGS is ignored, so an object with another tag is left alone even if it
    // could explode.
    bool known = false;
    for (auto t : TAGS) known = known || t == tag;
    if (!known) return;
    if (tag == "spikes") {
        if (Spikes* s = obstacle.getComponentInParent<Spikes>()) s->explode();
        return;
    }
    if (Explodable* e = obstacle.getComponentInParent<Explodable>()) e->explode();
}

void destroyAllObstacles() {
    Scene* scene = Scene::active();
    if (!scene) return;
    for (auto tag : TAGS)
        for (GameObject* o : scene->findWithTag(tag)) {
            ObjectHandle h = o;
            if (GameObject* live = h.get()) destroyObstacle(tag, *live);
        }
}

void destroyNearby(std::string_view tag, float, float y, float, float range) {
    Scene* scene = Scene::active();
    if (!scene) return;
    for (GameObject* o : scene->findWithTag(tag)) {
        ObjectHandle h = o;
        GameObject* live = h.get();
        // There is no lower limit: with y 10 and range 5, a hazard at 14 or at -100 goes and one
        // at 15 stays.
        if (live && live->transform().position().y < y + range) destroyObstacle(tag, *live);
    }
}

void destroyNearbyObstacles(float x, float y, float z, float range) {
    for (auto tag : TAGS) destroyNearby(tag, x, y, z, range);
}

}  // namespace zv::ObstacleDestroyer
