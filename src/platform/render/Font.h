#pragma once
// The game's one font (shipped under assets/fonts/), opened at the pixel sizes asked for.

#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace zv::Font {

// The font at a pixel size (clamped to 6..512), opened once per size; nullptr if the font is missing.
TTF_Font* atSize(int pixelSize);
// The font file: assets/fonts/DejaVuSans-Bold.ttf.
std::string path();
void closeAll();

}  // namespace zv::Font
