#pragma once
// The coloring book's snapshot: the page as the child sees it (canvas, sparkles, outline and
// stickers, without the zoom), cut to the visible band of the page, for the device's picture
// library. The desktop has no picture library, so there the picture is made and dropped.
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"

class Coloring_Snapshot {
  public:
    // `camSave`: whether the platform's picture library takes pictures.
    static bool Supported();
    // An opaque white picture of the visible band (page x from S to 1366 x SF - S, the whole
    // height) with the page holder drawn into it at scale 1. S: the width cut off at each
    // side, in page units (`Zentrova.StageProportionScale`).
    static classic::BitmapDataPtr Take(const classic::DisplayObject& pageHolder, double S);
    static void Add_To_Camera_Roll(const classic::BitmapData& picture);
};
