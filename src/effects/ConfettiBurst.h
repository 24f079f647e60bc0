#pragma once
// A burst of confetti and sparkles on the interface: small flat pieces thrown out from a point, falling,
// fluttering (their width swings as they turn) and fading, drawn with the immediate interface at a
// chosen order (so a celebration can show over a pop-up's dimming). It owns its pieces and draws from the
// effects' random stream, so a celebration never moves the run's draws. The owner steps and draws it.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace zv {

class FieldReader;

class ConfettiBurst {
public:
    struct Piece {
        Vec2 position;
        Vec2 velocity;
        Color color;
        float size = 0;
        float phase = 0;  // the flutter's angle
        float spin = 0;   // its speed, radians a second
        float age = 0;
        float life = 1;
    };

    // count pieces from centre (canvas units), thrown at speed (canvas units a second, each piece a
    // share of it) within spreadDegrees of straight up, in colours.
    void burst(Vec2 centre, int count, float speed, float spreadDegrees, const std::vector<Color>& colours);
    // Reads field, a list of "#RRGGBB" or "#RRGGBBAA" texts, into colours; a bad entry is a content error
    // and left out, and colours stays as it was when nothing readable is there.
    static void readColours(FieldReader& r, const char* field, std::vector<Color>& colours);
    // Round sparkles: bright dots spreading evenly all round from centre, fading fast.
    void sparkle(Vec2 centre, int count, float speed, Color colour);
    void update(float dt);
    void draw(int order) const;
    void clear() { pieces_.clear(); }
    bool empty() const { return pieces_.empty(); }
    size_t size() const { return pieces_.size(); }

    // Canvas units a second squared, down.
    float gravity = 1400;
    // The share of its speed a piece keeps each second (air drag).
    float drag = 0.35f;

private:
    float uniform(float lo, float hi);

    std::vector<Piece> pieces_;
};

}  // namespace zv
