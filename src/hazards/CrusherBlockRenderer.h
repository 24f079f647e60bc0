#pragma once
// Tells its crusher when the picture on this object has first come into a camera's view, so that a
// crusher nobody has seen slams in silence. Once seen, it stops looking.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class CrusherBlock;
class SpriteRenderer;

class CrusherBlockRenderer : public Component {
    ZV_COMPONENT(CrusherBlockRenderer)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    // True when this object's sprite overlaps the view of an enabled camera that draws its layer.
    bool isVisibleToAnyCamera() const;

    Ref<CrusherBlock> crusherBlock;

private:
    Ref<SpriteRenderer> sprite_;
};

}  // namespace zv
