// Software drawing into a window: the frame reaches the window's surface, and a resized window is drawn
// at its new size from the next frame on.

#include "platform/render/RenderTarget.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace zv {
namespace {

TEST(RenderTargetTest, SoftwareWindowShowsTheFrameAndFollowsAResize) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto target = RenderTarget::forWindow(window, true);
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->isSoftware());
        target->clear(Color{1, 0, 0, 1});
        target->present();
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        ASSERT_NE(screen, nullptr);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(screen->pixels)[10 * screen->pitch / 4 + 10], screen->format, &r, &g, &b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);

        SDL_SetWindowSize(window, 45, 80);
        target->clear(Color{0, 0, 1, 1});
        EXPECT_EQ(target->outputWidth(), 45);
        EXPECT_EQ(target->outputHeight(), 80);
        EXPECT_EQ(target->playfield().w, 45);
        target->present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zv
