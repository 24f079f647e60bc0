#pragma once
// The diamond counter at the top of the screen: the run's diamonds during a run, the wallet (counting)
// in the menus, as a UiText beside a gem on the HUD canvas. A development build adds 1,000 diamonds on
// a click (its UiButton is off otherwise, so the counter never takes a tap from the playfield).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class UiText;

class DiamondsController : public Component {
    ZV_COMPONENT(DiamondsController)
public:
    // Fields: count (the UiText of the figures), gem (the gem's object).
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onClick();

    Ref<UiText> count;
    ObjectHandle gem;
};

}  // namespace zv
