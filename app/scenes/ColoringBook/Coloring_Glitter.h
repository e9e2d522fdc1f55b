#pragma once
// The glitter of the coloring book: the bank of tiny glitter stamps, the glitter layer (an
// opaque picture of the page, black where nothing sparkles, the mark FFCCCCCC where glitter
// was sprayed; paint laid over a mark ends its sparkling) and the sparkles that rise from
// the marks on every second idle frame. Slow devices keep no layer and show no sparkles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"
#include "platform/tween/tweener.h"

class Coloring_Glitter {
  public:
    static constexpr std::uint32_t Glitter_Restricted_Color_Uint = 0xFFCCCCCC;
    static constexpr std::uint32_t kEmpty = 0xFF000000;
    static constexpr std::uint32_t kBankColours[2] = {0xE8F1D4, 0xE6E8FA};

    // width x height: the page in page units (1366 x SF by 768 x SF). scale: SF.
    Coloring_Glitter(int width, int height, double scale, bool slowDevice);
    ~Coloring_Glitter();
    Coloring_Glitter(const Coloring_Glitter&) = delete;
    Coloring_Glitter& operator=(const Coloring_Glitter&) = delete;

    // The glitter layer, or null on a slow device.
    classic::BitmapData* Glitter_Grid() const { return grid_.get(); }
    const std::vector<classic::BitmapDataPtr>& Glitter_Bank() const { return bank_; }

    // 720 stamps (each colour turned by 1 to 360 radians, the colours alternating), or one of
    // each colour turned by 1 radian on a slow device.
    void Create_Glitter_Bank();
    // A 2 x 2 transparent stamp holding a 1 x 1 square of the colour, turned by `rotation`
    // radians about its top-left corner, smoothed; what falls outside the 2 x 2 is lost.
    static classic::BitmapDataPtr Create_Glitter_Swatch(double size, double rotation,
                                                        std::uint32_t colour);
    // The colour with a random alpha from 0 to range - 1.
    static std::uint32_t Get_Color_Alpha(std::uint32_t colour, int range);

    // Sets the layer's pixel at the point (clamped into the layer) to the mark.
    void Edit_Glitter_Grid(int x, int y);
    // Every frame of the idle phase: calls alternate between arming and sampling; a sampling
    // reads 3000 x SF random pixels and each mark found spawns a sparkle in `holder`.
    void Update_Glitter_Grid(classic::DisplayObjectContainer& holder);
    // A white sparkle at the pixel, at child position 1 of the holder, tweened away.
    void Spawn_Glitter(classic::DisplayObjectContainer& holder, int x, int y);
    void Glitter_Complete(const std::string& name);
    // Removes every sparkle still in the holder, resets the counter and empties the layer.
    void Clear_Glitter_Grid();
    void Dispose();

    int GlitCounter() const { return counter_; }
    bool GiltGo() const { return armed_; }

  private:
    int width_, height_;
    double scale_;
    bool slow_;
    std::shared_ptr<classic::BitmapData> grid_;
    std::vector<classic::BitmapDataPtr> bank_;
    classic::BitmapDataPtr sparklePixel_;
    int counter_ = 0;
    bool armed_ = false;
    // The live sparkles by name, with the holder they went into and their one tween (found
    // by name, as a search of the holder's children would, without walking thousands of
    // children or every running tween).
    struct Live {
        std::weak_ptr<classic::Bitmap> sparkle;
        classic::DisplayObjectContainer* holder;
        tween::TweenHandle tween;
    };
    std::map<std::string, Live> live_;
};
