#pragma once
// One tip on the loading screen: when the object starts, a key picked uniformly among tips with the
// game's seeded random source, its localised text shown in the UiText of this object.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zv {

class UiText;

class LoadingTips : public Component {
    ZV_COMPONENT(LoadingTips)
public:
    // Fields: tips (localisation keys).
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;

    // The key shown, empty before the object starts (or without tips).
    const std::string& shownKey() const { return shown_; }

    std::vector<std::string> tips;

private:
    Ref<UiText> text_;
    std::string shown_;
};

}  // namespace zv
