#pragma once
// The game's one font (shipped under assets/fonts/), opened at the pixel sizes asked for.

#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace zv::Font {

// The font at a pixel size (clamped to 6..512), opened once per size; nullptr if the font is missing.
TTF_Font* atSize(int pixelSize);
// The font file under assets/ ("fonts/DejaVuSans-Bold.ttf"), and its full path.
inline constexpr const char* ASSET_PATH = "fonts/DejaVuSans-Bold.ttf";
std::string path();
// Keeps the font file's bytes (read by a background load) so that sizes opened from now on are read
// from memory rather than from the disk. Call on the main thread.
void holdFile(std::string bytes);
bool holdsFile();
// Closes every size and lets go of the bytes held.
void closeAll();

}  // namespace zv::Font
