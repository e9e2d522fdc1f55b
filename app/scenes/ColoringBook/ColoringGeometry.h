#pragma once
// Where the coloring book's page lies on the screen. The page is 1366 x SF by 768 x SF page
// units; the scene's holder scales it with its proportions kept to cover the screen and
// centres it, so part of its width may fall off the sides.

namespace ColoringGeometry {

// The holder's scale: the larger of the screen's width over the page's and its height over
// the page's (viewport sizes in device pixels); on screens wider than 16:9 the height's, so
// that the whole page shows, centred.
double holderScale(int viewportWidth, int viewportHeight);

// The holder's x in device pixels: minus half the width that overflows the screen (plus half
// the bare width on screens wider than 16:9).
double holderX(int viewportWidth, int viewportHeight);

// `Zentrova.StageProportionScale` in page units: how much of the page's width is cut off at
// each side, max(0, (1366 x SF x s - viewport width) / (2 s)) with s the holder's scale.
// 171 on a 4:3 screen, about 68.6 on 16:10, 0 on 16:9 and wider. The zoom and the zoom
// chooser treat page x from this value to 1366 x SF minus it as the visible band.
double stageProportionScale(int viewportWidth, int viewportHeight);

}  // namespace ColoringGeometry
