#pragma once

namespace engine {

// The size of the drawable area in pixels (the window's, or the headless default 450 x 800).
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
