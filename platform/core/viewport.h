#pragma once

namespace core {

// The fixed stage every screen is laid out on.
inline constexpr int kStageWidth = 1366;
inline constexpr int kStageHeight = 768;

// Where the stage lands on an output of the given size: scaled with its proportions kept
// to cover the whole output, centred, the overflow cropped.
struct Viewport {
    double x = 0;
    double y = 0;
    double width = kStageWidth;
    double height = kStageHeight;

    double scale() const { return width / kStageWidth; }
    double toStageX(double deviceX) const { return (deviceX - x) / scale(); }
    double toStageY(double deviceY) const { return (deviceY - y) / scale(); }
    double toDeviceX(double stageX) const { return x + stageX * scale(); }
    double toDeviceY(double stageY) const { return y + stageY * scale(); }

    static Viewport cover(int outputWidth, int outputHeight);
};

}  // namespace core
