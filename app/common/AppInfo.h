#pragma once
#include <memory>
#include <string>

#include "platform/classic/bitmap_data.h"

// One promoted application of the promotion list.
class AppInfo {
  public:
    AppInfo(std::string Name, std::string FileName, std::string SKU, std::string Id,
            bool Top = false, std::string AltFile = "")
        : altFile(std::move(AltFile)),
          fileName(std::move(FileName)),
          id(std::move(Id)),
          name(std::move(Name)),
          sku(std::move(SKU)),
          top(Top) {}

    std::string altFile;            // featured entry: its normal icon; "" for the others
    classic::BitmapDataPtr bitmap;  // filled in by the promotion screen
    std::string fileName;           // the icon the promotion screen shows
    std::string id;                 // store id for the build's market
    std::string name;
    std::string sku;
    bool top;
};
