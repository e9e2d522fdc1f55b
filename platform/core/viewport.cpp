/*
 * Does the scaling arithmetic between a stage, a screen and a picture. One process-wide stage
 * size, set through setStageSize, feeds Viewport, so it must be set before cover() or scale() give
 * meaningful results. Fit does not use it and carries its own sizes.
 */
#include "platform/core/viewport.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {
StageSize gStage;
}

void setStageSize(StageSize size) {
    gStage = size;
}

StageSize stageSize() {
    return gStage;
}

double Viewport::scale() const {
    return gStage.width > 0 ? width / gStage.width : 1.0;
}

Viewport Viewport::cover(int screenWidth, int screenHeight) {
    Viewport v;
    if (gStage.width <= 0 || gStage.height <= 0) {
        v.width = screenWidth;
        v.height = screenHeight;
        return v;
    }
    // The larger ratio fills the screen and lets the other axis overhang: an 800 x 600 stage on
    // 1920 x 1080 takes 2.4, giving 1920 x 1440 with y = -180.
    double f = std::max(static_cast<double>(screenWidth) / gStage.width,
                        static_cast<double>(screenHeight) / gStage.height);
    v.width = gStage.width * f;
    v.height = gStage.height * f;
    v.x = (screenWidth - v.width) / 2.0;
    v.y = (screenHeight - v.height) / 2.0;
    return v;
}

Fit Fit::contain(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight) {
    Fit fit;
    fit.pictureWidth = pictureWidth;
    fit.pictureHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
        return fit;
    // The smaller ratio keeps the whole picture visible: 800 x 600 in 1920 x 1080 takes 1.8,
    // giving 1440 x 1080 at x = 240.
    double f = std::min(static_cast<double>(outputWidth) / pictureWidth,
                        static_cast<double>(outputHeight) / pictureHeight);
    // A very thin picture could round to 0, so each side keeps at least one pixel.
    fit.width = std::clamp(static_cast<int>(std::lround(pictureWidth * f)), 1, outputWidth);
    fit.height = std::clamp(static_cast<int>(std::lround(pictureHeight * f)), 1, outputHeight);
    fit.x = (outputWidth - fit.width) / 2;
    fit.y = (outputHeight - fit.height) / 2;
    return fit;
}

bool Fit::identity(int outputWidth, int outputHeight) const {
    return x == 0 && y == 0 && width == pictureWidth && height == pictureHeight &&
           width == outputWidth && height == outputHeight;
}

double Fit::toPictureX(double outputX) const {
    return width > 0 ? (outputX - x) * pictureWidth / width : outputX;
}
double Fit::toPictureY(double outputY) const {
    return height > 0 ? (outputY - y) * pictureHeight / height : outputY;
}
double Fit::toOutputX(double pictureX) const {
    return pictureWidth > 0 ? x + pictureX * width / pictureWidth : pictureX;
}
double Fit::toOutputY(double pictureY) const {
    return pictureHeight > 0 ? y + pictureY * height / pictureHeight : pictureY;
}
bool Fit::contains(double outputX, double outputY) const {
    // Right and bottom edges are exclusive, so an empty fit contains nothing.
    return outputX >= x && outputX < x + width && outputY >= y && outputY < y + height;
}

}  // namespace core
