#pragma once

namespace core {

// The size of the stage the application lays itself out on, in stage units. It is the
// application's choice: the host sets it from what the application asks for when it
// starts, before any display layer exists. Zero until then.
struct StageSize {
    int width = 0;
    int height = 0;
    bool operator==(const StageSize&) const = default;
};
void setStageSize(StageSize size);
StageSize stageSize();

// Where the stage lands on a screen of the given size: scaled with its proportions kept
// to cover the whole screen, centred, the overflow cropped.
struct Viewport {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Screen pixels per stage unit (1 while no stage size is set).
    double scale() const;
    double toStageX(double deviceX) const { return (deviceX - x) / scale(); }
    double toStageY(double deviceY) const { return (deviceY - y) / scale(); }
    double toDeviceX(double stageX) const { return x + stageX * scale(); }
    double toDeviceY(double stageY) const { return y + stageY * scale(); }

    // Covers the screen with the stage of stageSize().
    static Viewport cover(int screenWidth, int screenHeight);
};

// A picture placed whole inside a larger or smaller output: scaled with its proportions
// kept to fit, centred, on whole pixels, the rest of the output left as border.
struct Fit {
    int x = 0;
    int y = 0;
    int width = 0;  // the picture's drawn size in output pixels
    int height = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;

    static Fit contain(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);
    // The picture fills the output pixel for pixel.
    bool identity(int outputWidth, int outputHeight) const;
    // Output pixels to picture pixels and back, through the drawn rectangle.
    double toPictureX(double outputX) const;
    double toPictureY(double outputY) const;
    double toOutputX(double pictureX) const;
    double toOutputY(double pictureY) const;
    bool contains(double outputX, double outputY) const;
};

}  // namespace core
