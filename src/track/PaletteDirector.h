#pragma once
// The run's colours: which palette of the level's colour set is showing, the blend from one to the next
// every few lines, and the shared materials (and the camera's background) that wear it. Owned by the run.

#include "run/ColorPalette.h"
#include "run/LevelConfig.h"
#include "track/LevelTable.h"

#include <cstdint>

namespace zv {

class CameraController;
class Material;

class PaletteDirector {
public:
    // table: the level table the colour sets come from; level: the run's current level. Both outlive this.
    PaletteDirector(const LevelTable& table, const LevelConfig& level) : table_(table), level_(level) {}

    // The camera whose background follows the palette (may be null).
    void setCamera(CameraController* camera) { camera_ = camera; }
    // Shows the current level's palette at once, with no blend (the start of a scene).
    void showFirstPalette();
    // A line was climbed: every colorChangeFrequency lines (or at a new level) the blend to the next begins.
    void nextLineColors(bool isNewLevel);
    // Advances the blend by this frame's time.
    void updateCurrentPalette();
    void updateMaterialsColors();
    // The shared materials go back to the first palette of the first level, ready for the next start.
    void resetMaterials();
    // A continue revives the run on its last safe line: the colour count goes back with it.
    void markSafe() { lastColorLine = currentColorLine; }
    void restoreSafe() { currentColorLine = lastColorLine; }

    const ColorPalette& currentPalette() const { return palette; }
    // The palettes in use: the high-contrast ones when that option was on at the scene's first palette.
    bool highContrast() const { return highContrast_; }

    int32_t currentColorLine = -1;
    int32_t lastColorLine = 0;
    ColorPalette lastColorPalette;
    ColorPalette targetColorPalette;
    int32_t currentPaletteIndex = 0;
    ColorPalette palette;
    float colorTimer = 1;

private:
    const LevelTable& table_;
    const LevelConfig& level_;
    CameraController* camera_ = nullptr;
    bool highContrast_ = false;
    const ColorSet& colorSet(int32_t index) const;
    // The materials the palette colours, looked up once (the table keeps them for the whole session).
    struct PaletteMaterials {
        Material *foreground = nullptr, *maskedForeground, *foregroundShadow, *foregroundAccent, *foregroundDetails,
                 *background, *backgroundObjects1, *backgroundObjects2, *backgroundObjects3;
    } materials_{};
};

}  // namespace zv
