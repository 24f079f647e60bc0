/*
 * Refills its countdown on each enable and counts it down by frame time, so a pooled object that
 * is reused gets its full time again.
 */
#include "effects/AutoDeactivate.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Time.h"

namespace zv {

ZV_REGISTER_COMPONENT(AutoDeactivate)

void AutoDeactivate::load(FieldReader& r) { r.read("seconds", seconds); }
void AutoDeactivate::onEnable() { left_ = seconds; }
void AutoDeactivate::update() {
    left_ -= Time::deltaTime();
    if (left_ <= 0) gameObject().setActive(false);
}

}  // namespace zv
