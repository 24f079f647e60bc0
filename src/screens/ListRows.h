#pragma once
// The rows of a screen's list, made from a template: one row per entry, each across its list's width at
// its own offset from the list's first edge, in canvas units.

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace zv::ListRows {

// Instantiates rowTemplate under parent and returns its T (named component in the log). A template without
// one is a log line naming the screen (`what`) and the template, and the object made goes again: nullptr.
template <class T>
T* make(Scene& scene, const std::string& rowTemplate, GameObject* parent, const char* what, const char* component) {
    GameObject* o = scene.instantiate(rowTemplate, {}, parent);
    T* row = o ? o->getComponent<T>() : nullptr;
    if (!row) {
        Log::warn("{}: the template '{}' makes no {}; the screen shows no rows", what, rowTemplate, component);
        if (o) scene.destroy(o);
    }
    return row;
}

// Lays row across its parent's width less inset on each side, height tall, y from the parent's edge at
// anchor 0 (where the row's own pivot edge sits).
inline void place(GameObject& row, float y, float inset, float height) {
    auto* rect = row.getComponent<UiRect>();
    if (!rect) return;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, y};
    rect->sizeDelta = {-2 * inset, height};
}

}  // namespace zv::ListRows
