/*
 * Keeps one list of short-lived pieces that burst and sparkle fill, update moves and ages, and
 * draw paints as flat rectangles. Both kinds share the list and are told apart by spin alone:
 * above zero is confetti, which falls and flutters, zero is a sparkle, which floats and shrinks.
 */
#include "effects/ConfettiBurst.h"

#include "platform/core/Random.h"
#include "platform/render/Gui.h"
#include "platform/scene/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr float CONFETTI_PI = 3.14159265f;
}  // namespace

float ConfettiBurst::uniform(float lo, float hi) {
    return EffectsRandom::range(lo, hi);
}

void ConfettiBurst::burst(Vec2 centre, int count, float speed, float spreadDegrees, const std::vector<Color>& colours) {
    if (count <= 0 || colours.empty()) return;
    // The spread counts to each side of straight up, so 60 degrees gives a fan 120 degrees wide.
    const float spread = spreadDegrees * CONFETTI_PI / 180.0f;
    for (int k = 0; k < count; k++) {
        Piece p;
        // Straight up is -y on the canvas.
        const float angle = -CONFETTI_PI / 2 + uniform(-spread, spread);
        const float v = speed * uniform(0.45f, 1.0f);
        p.position = centre + Vec2{uniform(-20, 20), uniform(-10, 10)};
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        // Colours are dealt in turn, so each gets an equal share, give or take one piece.
        p.color = colours[static_cast<size_t>(k) % colours.size()];
        p.size = uniform(14, 26);
        p.phase = uniform(0, 2 * CONFETTI_PI);
        p.spin = uniform(6, 14);
        p.life = uniform(0.8f, 1.3f);
        pieces_.push_back(p);
    }
}

void ConfettiBurst::sparkle(Vec2 centre, int count, float speed, Color colour) {
    for (int k = 0; k < count; k++) {
        Piece p;
        // One even step per piece, shifted by up to 0.3 of a step: 12 pieces stand 30 degrees
        // apart, give or take 9 each, so neighbours never swap places.
        const float angle = 2 * CONFETTI_PI * (static_cast<float>(k) + uniform(-0.3f, 0.3f)) / static_cast<float>(std::max(1, count));
        const float v = speed * uniform(0.6f, 1.0f);
        p.position = centre;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.color = colour;
        p.size = uniform(10, 18);
        p.spin = 0;  // a sparkle does not flutter
        p.life = uniform(0.35f, 0.6f);
        pieces_.push_back(p);
    }
}

void ConfettiBurst::update(float dt) {
    if (dt <= 0) return;
    // Raising drag to the power of dt makes the slowing independent of the frame rate: at 0.35,
    // two half-second steps keep about 0.59 each, together 0.35.
    const float keep = std::pow(drag, dt);
    for (Piece& p : pieces_) {
        p.age += dt;
        // Sparkles float; confetti falls.
        if (p.spin > 0) p.velocity.y += gravity * dt;
        p.velocity = p.velocity * keep;
        p.position = p.position + p.velocity * dt;
        p.phase += p.spin * dt;
    }
    // Removing pieces at the end of their life also keeps the remaining share in draw above zero.
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.age >= p.life; }),
                  pieces_.end());
}

void ConfettiBurst::draw(int order) const {
    for (const Piece& p : pieces_) {
        const float left = 1 - p.age / p.life;
        Color c = p.color;
        // Opaque until 40% of the life is left, then fading evenly: with 20% left, alpha is
        // halved.
        c.a *= std::clamp(left * 2.5f, 0.0f, 1.0f);
        float w = p.size, h = p.size;
        if (p.spin > 0) {
            // The width swings between a quarter and the whole of the size, never to nothing,
            // which looks like a turning strip.
            w = p.size * (0.25f + 0.75f * std::fabs(std::cos(p.phase)));
            h = p.size * 0.6f;
        } else {
            w = h = p.size * (0.4f + 0.6f * left);
        }
        Gui::fillRect({p.position.x - w / 2, p.position.y - h / 2, w, h}, c, order);
    }
}

void ConfettiBurst::readColours(FieldReader& r, const char* field, std::vector<Color>& colours) {
    std::vector<std::string> texts;
    r.read(field, texts);
    if (texts.empty()) return;
    std::vector<Color> read;
    for (const std::string& c : texts) {
        if (auto colour = Color::fromHex(c)) read.push_back(*colour);
        else r.error(field, "colours as \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    // Replaces the caller's colours only if at least one entry was readable, so the defaults
    // survive a wholly bad list.
    if (!read.empty()) colours = std::move(read);
}

}  // namespace zv
