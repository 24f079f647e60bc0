/*
 * Picks palettes from the level's colour set, blends between them and paints the result on the
 * shared materials and the camera. showFirstPalette has to run first, as it fixes the contrast
 * mode and both ends of the blend; after that nextLineColors chooses a new target per climbed line
 * and updateCurrentPalette moves the shown palette towards it frame by frame.
 */
#include "track/PaletteDirector.h"

#include "camera/CameraController.h"
#include "platform/core/Time.h"
#include "platform/scene/Material.h"
#include "accessibility/AccessibilityOptions.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Channels as the palettes keep them: whole 8-bit steps, truncated.
float truncate8(float v) { return std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }
Color truncate8(Color c) { return {truncate8(c.r), truncate8(c.g), truncate8(c.b), truncate8(c.a)}; }
ColorPalette truncate8(const ColorPalette& p) {
    return {truncate8(p.background),       truncate8(p.backgroundObjects), truncate8(p.foreground),
            truncate8(p.foregroundShadow), truncate8(p.foregroundAccent),  truncate8(p.foregroundDetails)};
}
// Keeps the alpha of from. For a channel going from 0.16 to 0.12 at t 0.33, the lerp gives 0.1468,
// which truncates to 37/255, about 0.145.
Color towards(Color from, Color to, float t) {
    Color c = truncate8(Color::lerp(from, to, t));
    return {c.r, c.g, c.b, from.a};
}
}  // namespace

// High-contrast sets may be fewer than the level sets, so the index wraps: with two of them, index
// 3 uses set 1. The level sets need no wrap because LevelTable::fromJson has put the indexes in
// range.
const ColorSet& PaletteDirector::colorSet(int32_t index) const {
    const std::vector<ColorSet>& hc = table_.highContrast.colorSets;
    if (highContrast_ && !hc.empty()) return hc[static_cast<size_t>(index) % hc.size()];
    return table_.colorSets[static_cast<size_t>(index)];
}

void PaletteDirector::showFirstPalette() {
    highContrast_ = AccessibilityOptions::current().highContrast();
    const ColorSet& set = colorSet(level_.colorSetIndex);
    lastColorPalette = set.colors[static_cast<size_t>(currentPaletteIndex) % set.colors.size()];
    targetColorPalette = lastColorPalette;
    palette = lastColorPalette.clone();
    updateMaterialsColors();
}

void PaletteDirector::updateMaterialsColors() {
    PaletteMaterials& m = materials_;
    if (!m.foreground)
        m = {Materials::get("foreground"),         Materials::get("maskedForeground"),
             Materials::get("foregroundShadow"),   Materials::get("foregroundAccent"),
             Materials::get("foregroundDetails"),  Materials::get("background"),
             Materials::get("backgroundObjects1"), Materials::get("backgroundObjects2"),
             Materials::get("backgroundObjects3")};
    const ColorPalette& p = palette;
    m.foreground->setColor(p.foreground);
    m.maskedForeground->setColor(p.foreground);
    m.foregroundShadow->setColor(p.foregroundShadow);
    m.foregroundAccent->setColor(p.foregroundAccent);
    m.foregroundDetails->setColor(p.foregroundDetails);
    m.background->setColor(p.background);
    // Three depths of background decoration, fading towards the background.
    m.backgroundObjects1->setColor(p.backgroundObjects);
    m.backgroundObjects2->setColor(towards(p.backgroundObjects, p.background, 0.33f));
    m.backgroundObjects3->setColor(towards(p.backgroundObjects, p.background, 0.66f));
    if (camera_) camera_->setBackground(p.background);
    // Every hazard is drawn in the accent: in high contrast they all wear its outline.
    Material::Outline outline;
    // Outside high contrast the default outline is still set, since the material is shared and
    // would otherwise keep an earlier one.
    if (highContrast_) {
        const HighContrastLook& look = table_.highContrast;
        outline = {look.outlineWidth, look.hazardOutline, look.hazardOutlineInner};
    }
    m.foregroundAccent->setOutline(outline);
}

// The count starts at -1, so with a frequency of 3 the first change comes on the fourth call and
// later ones on every third. A new level changes at once and starts at palette 0 of its own set.
void PaletteDirector::nextLineColors(bool isNewLevel) {
    currentColorLine += 1;
    if (!isNewLevel && currentColorLine < level_.colorChangeFrequency) return;
    int32_t next = isNewLevel ? 0 : currentPaletteIndex + 1;
    currentColorLine = 0;
    lastColorPalette = targetColorPalette;
    const ColorSet& set = colorSet(level_.colorSetIndex);
    if (next >= static_cast<int32_t>(set.colors.size())) next = 0;
    currentPaletteIndex = next;
    targetColorPalette = set.colors[static_cast<size_t>(next)];
    colorTimer = 0;
}

void PaletteDirector::updateCurrentPalette() {
    constexpr float BLEND_SECONDS = 1.5f;
    if (colorTimer >= BLEND_SECONDS) return;
    colorTimer += Time::deltaTime();
    // The last step usually overshoots, and the clamp makes it land exactly on the target: 1.49 s
    // plus a 0.016 s frame gives t = 1. Later frames return early and leave the materials alone.
    float t = std::clamp(colorTimer / BLEND_SECONDS, 0.0f, 1.0f);
    palette = truncate8(ColorPalette::lerp(lastColorPalette, targetColorPalette, t));
    updateMaterialsColors();
}

void PaletteDirector::resetMaterials() {
    const ColorSet& set = colorSet(table_.levels[0].colorSetIndex);
    palette = set.colors[0];
    updateMaterialsColors();
}

}  // namespace zv
