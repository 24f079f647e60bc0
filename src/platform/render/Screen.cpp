/*
 * Holds the playfield's size in pixels, raising sides of 0 or less to 1.
 */
#include "platform/render/Screen.h"

namespace zv::Screen {
namespace {
int w = 540;
int h = 960;
}  // namespace

int width() { return w; }
int height() { return h; }
void setSize(int width, int height) {
    w = width > 0 ? width : 1;
    h = height > 0 ? height : 1;
}

}  // namespace zv::Screen
