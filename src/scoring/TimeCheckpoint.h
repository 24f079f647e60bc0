#pragma once
// A time-attack checkpoint line: faint with the best time (or the running timer) while ahead, then, once
// reached, the split against the best in green (faster) or red (slower).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>

namespace zv {

class ParticleSystem;
class SpriteRenderer;
class TextRenderer;
class TimeModel;

class TimeCheckpoint : public Component {
    ZV_COMPONENT(TimeCheckpoint)
public:
    static constexpr int32_t mainCheckpointLines[6] = {50, 100, 150, 200, 300, 500};
    static bool isMainLine(int32_t n);

    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    void setLine(int32_t number, float bestTime);

    ObjectHandle textGameObject;
    ObjectHandle lineGameObject;
    Ref<ParticleSystem> particles;
    Ref<TextRenderer> textMesh;
    Ref<SpriteRenderer> line;
    float record = 0;
    std::string recordText;
    int32_t lineNumber = 0;
    bool reached = false;
    bool isMainCheckpoint = false;
};

}  // namespace zv
