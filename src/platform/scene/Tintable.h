#pragma once
// Anything whose colour and opacity animations, tweens and fades can set: world drawables and
// interface widgets alike.

#include "platform/core/Math.h"

namespace zv {

class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color color() const = 0;
    virtual void setColor(Color c) = 0;
    float alpha() const { return color().a; }
    void setAlpha(float a) { setColor(color().withAlpha(a)); }
};

}  // namespace zv
