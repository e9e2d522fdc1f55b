#pragma once
// The coloring book's loading cover: an opaque black page with the built-in loading picture
// in its middle.
#include <memory>

#include "platform/classic/bitmap.h"

class CB_Loading_Screen : public classic::Sprite {
  public:
    CB_Loading_Screen();
    void Destroy();

    std::shared_ptr<classic::Bitmap> Black;
    std::shared_ptr<classic::PictureHolder> Loading;
};
