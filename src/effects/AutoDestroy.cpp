/*
 * Asks the scene once, from start, for a delayed destroy, and so needs no update or timer of its
 * own.
 */
#include "effects/AutoDestroy.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

ZV_REGISTER_COMPONENT(AutoDestroy)

void AutoDestroy::load(FieldReader& r) { r.read("seconds", seconds); }
void AutoDestroy::start() { gameObject().scene().destroy(&gameObject(), seconds); }

}  // namespace zv
