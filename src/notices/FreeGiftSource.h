#pragma once
// What the notices ask of the gifts: whether a free gift can be opened now. The gift model registers
// itself as this with its scene, so that the notices need not know the gift screens the model sits with.

namespace zv {

class FreeGiftSource {
public:
    virtual bool isFreeGiftAvailable() = 0;

protected:
    ~FreeGiftSource() = default;
};

}  // namespace zv
