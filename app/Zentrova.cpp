/*
 * Turns a screen size into the stage edges and viewport values kept as statics; the two setters
 * work separately, so setting the viewport leaves the visible edges as they were.
 */
#include "Zentrova.h"

#include <algorithm>
#include <cmath>

int Zentrova::screenStartX(int screenWidth, int screenHeight) {
    int w = std::max(screenWidth, screenHeight);
    int h = std::min(screenWidth, screenHeight);
    if (w <= 0 || h <= 0) return 0;
    double r = static_cast<double>(h) / w;
    // 0.56222 is just under 768 / 1366, so a 16:9 screen gives 0.
    double d = 0.56222 / r;
    // For 1024 x 768, r is 0.75 and d about 0.7496, so the stage shrinks to about 1024 and half
    // the difference gives 171.
    return static_cast<int>(std::abs(STAGE_WIDTH * d - STAGE_WIDTH) / 2);
}

int Zentrova::viewportOffset(int viewportWidth) {
    return (STAGE_WIDTH - viewportWidth) / 2;
}

core::Viewport Zentrova::viewportRectangle(int viewportWidth, int viewportHeight) {
    return core::Viewport::cover(viewportWidth, viewportHeight);
}

bool Zentrova::wantsMipmaps(int screenHeight) {
    return screenHeight < 384;
}

void Zentrova::setVisibleEdges(int screenWidth, int screenHeight) {
    SCREEN_START_X = screenStartX(screenWidth, screenHeight);
    WIDESCREEN_WIDTH_OFFSET = -SCREEN_START_X;
}

void Zentrova::setViewport(int viewportWidth, int viewportHeight) {
    VIEWPORT_WIDTH = viewportWidth;
    VIEWPORT_HEIGHT = viewportHeight;
    VIEWPORT_OFFSET = viewportOffset(viewportWidth);
}
