#pragma once
// The playfield on screen: the 9:16 rectangle the game draws into, in pixels (bars around it are not
// part of it). Pointer positions are given in these pixels, origin top-left, y down.

namespace zv::Screen {

int width();
int height();
// The engine sets it whenever the window's size changes (headless: --size).
void setSize(int width, int height);

}  // namespace zv::Screen
