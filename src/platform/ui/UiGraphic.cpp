/*
 * Gives drawing widgets their shared start check for a UiCanvas above them and the reading of
 * their common fields.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/scene/FieldReader.h"
#include "platform/ui/UiCanvas.h"

namespace zv {

void UiGraphic::start() { UiCanvas::warnIfOutside(*this); }

void UiGraphic::loadGraphic(FieldReader& r) {
    r.read("color", color);
    r.read("raycastTarget", raycastTarget);
}

}  // namespace zv
