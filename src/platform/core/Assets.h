#pragma once
// Where the game's content lives: the assets folder shipped beside the game.

#include <string>

namespace zv::Assets {

// The folder: --assets DIR, else $ZORVANE_ASSETS, else the source tree's assets/ the build was made from.
const std::string& root();
void setRoot(std::string dir);
// A path inside the assets folder ("templates/Brick.json").
std::string path(const std::string& relative);

}  // namespace zv::Assets
