/*
 * Keeps the drawable size and dpi in variables shared by all callers, raising sizes to at least
 * one pixel.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int width = 450;
int height = 800;
float dpi = 96.0f;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }
void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}
void Screen::SetDpi(float d) { dpi = d > 0.0f ? d : 96.0f; }

}  // namespace engine
