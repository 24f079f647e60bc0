#pragma once
// A puff of cloud around the square (shown while the zoom works); it blows away when hidden.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Animation;

class CloudEffect : public Component {
    ZV_COMPONENT(CloudEffect)
public:
    void load(FieldReader& r) override;
    void show();
    void hide();

    Ref<Animation> anim;
    ObjectHandle container;
};

}  // namespace zv
