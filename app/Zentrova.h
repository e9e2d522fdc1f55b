#pragma once
#include <string>

#include "platform/core/viewport.h"

// The application's global constants and settings. A static class: it cannot be made.
class Zentrova {
  public:
    Zentrova() = delete;

    static constexpr int STAGE_WIDTH = 1366;
    static constexpr int STAGE_HEIGHT = 768;
    static constexpr int STAGE_OFFSET = 0;
    static constexpr int SCALE_FACTOR = 1;
    static constexpr bool IPAD_RETINA = false;
    static constexpr int NABI_OFFSET = 30;

    // Screen size in device pixels and the stage x where the screen's left edge would sit
    // were it not scaled; set at start-up and on an Android resize.
    static inline int VIEWPORT_WIDTH = 1024;
    static inline int VIEWPORT_HEIGHT = 768;
    static inline int VIEWPORT_OFFSET = 171;

    // Stage x of the visible left edge; STAGE_WIDTH + WIDESCREEN_WIDTH_OFFSET is the right one.
    static inline int SCREEN_START_X = 171;
    static inline int WIDESCREEN_WIDTH_OFFSET = -171;

    static inline bool mipmapsEnabled = false;
    static constexpr bool allowMultitouch = true;

    static constexpr double musicVolumeMax = 0.4;
    static inline double musicVolume = 0.4;
    static inline double soundVolume = 1;
    static inline double voiceVolume = 1;
    static inline std::string lastNameEntered;
    static inline int lastPageRead = 0;
    static inline double StageProportionScale = 1;

    static constexpr const char* VIDEO_FILES = "Quillane_Splash";
    static constexpr const char* VIDEO_WIDTHS = "1366";

    // The visible left edge for a full screen of the given size, held either way round.
    static int screenStartX(int screenWidth, int screenHeight);
    // (STAGE_WIDTH - viewportWidth) / 2, the fraction cut toward zero.
    static int viewportOffset(int viewportWidth);
    // The stage scaled with its proportions kept to cover the screen, centred.
    static core::Viewport viewportRectangle(int viewportWidth, int viewportHeight);
    // True when mipmaps are wanted for a screen this high.
    static bool wantsMipmaps(int screenHeight);

    // Set SCREEN_START_X and WIDESCREEN_WIDTH_OFFSET; set the three viewport values.
    static void setVisibleEdges(int screenWidth, int screenHeight);
    static void setViewport(int viewportWidth, int viewportHeight);
};
