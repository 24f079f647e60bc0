#pragma once
// Removes what has dropped out of view below: when the camera's bottom edge is more than 5 units above
// this object, its parent (the brick, border or decoration that carries it) goes. It lives on a child
// of what it removes.

#include "platform/scene/Component.h"

namespace zv {

class PlatformDestroyer : public Component {
    ZV_COMPONENT(PlatformDestroyer)
public:
    void update() override;
};

}  // namespace zv
