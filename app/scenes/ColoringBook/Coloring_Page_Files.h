#pragma once
// The files that keep one coloring page between visits, directly in the private storage
// folder: the painted canvas and the glitter layer as PNG pictures of the whole page, and the
// sticker layout as a small XML text. Every write replaces its file whole and atomically, so
// a save cut short leaves each file with its old or its new content, never a torn one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Zentrova.h"
#include "platform/classic/bitmap_data.h"
#include "platform/files/folder.h"

// One sticker of a page as its layout file keeps it: the sticker picture's number (from 1),
// its position on the page in page units and its scale. The rotation is not kept.
struct Page_Sticker_Record {
    int id = 0;
    double x = 0, y = 0, scale = 1;
};

class Coloring_Page_Files {
  public:
    // The size every page picture has: the page, 1366 x SF by 768 x SF.
    static constexpr int kPageWidth = Zentrova::STAGE_WIDTH * Zentrova::SCALE_FACTOR;
    static constexpr int kPageHeight = Zentrova::STAGE_HEIGHT * Zentrova::SCALE_FACTOR;
    // The scales a sticker may have; a scale read from a file is held within them.
    static constexpr double kSmallestScale = 0.5, kLargestScale = 2;

    explicit Coloring_Page_Files(files::Folder storage, std::string pack = "Dimbletots");

    const std::string& Pack() const { return pack_; }
    std::string Canvas_Name(int page) const;   // pack + "_Page_" + n + ".png"
    std::string Glitter_Name(int page) const;  // pack + "_Glitter_" + n + ".png"
    std::string Sticker_Name(int page) const;  // pack + "_Sticker_" + n + ".xml"

    // The layout text of the stickers, in their order: "<Stickers>\n", per sticker
    // "<ThisSticker>\n<IdIndex>id</IdIndex>\n<pX>x</pX>\n<pY>y</pY>\n<cS>scale</cS>\n"
    // "</ThisSticker>\n", then "</Stickers>" without a line feed after it.
    static std::string Sticker_Layout(const std::vector<Page_Sticker_Record>& stickers);
    // A number as the layout writes it: a whole number without a decimal point (683), a
    // fraction with the shortest plain decimal text that reads back as the same number
    // (412.5, 1.2300000000000002), never an exponent. A value that is not finite is "0".
    static std::string Layout_Number(double value);

    // The records of a layout text, in order: every "ThisSticker" element of the root, its
    // id the whole number of "IdIndex", x and y the numbers of "pX" and "pY" truncated toward
    // zero, the scale the number of "cS" held within [0.5, 2]. Other elements are ignored.
    // A record is skipped when one of its four texts is missing or is not a finite decimal
    // number, when its id is below 1, or when a position or the id lies outside the range of
    // a 32-bit whole number. Empty when the text is not well-formed XML.
    static std::vector<Page_Sticker_Record> Parse_Sticker_Layout(std::string_view text);

    // Each encodes and writes one file of the page; false (and logged) when the picture is
    // empty or the write fails, the old file then kept as it was.
    bool Save_Canvas(int page, const classic::BitmapData& canvas) const;
    bool Save_Glitter(int page, const classic::BitmapData& glitter) const;
    bool Save_Stickers(int page, const std::vector<Page_Sticker_Record>& stickers) const;

    // Reads and decodes; `done` runs on a later turn of the event loop with the picture
    // (opaque, as the pages are), or null when the file is missing, unreadable,
    // undecodable or not of the page's size.
    // The file is read at once; only the answer waits for the next frame.
    void Read_Canvas(int page, std::function<void(classic::BitmapDataPtr)> done) const;
    void Read_Glitter(int page, std::function<void(classic::BitmapDataPtr)> done) const;
    // A picture read back put into the page's canvas or glitter layer (both opaque): its
    // pixels taken over when it has the layer's size, else copied; the picture is left empty.
    static void Put_Picture(classic::BitmapData& layer, classic::BitmapData& picture);
    // The records of the page's layout file; empty when it is missing or unreadable.
    std::vector<Page_Sticker_Record> Read_Stickers(int page) const;

    // The PNG settings of the page pictures (whole-page pictures, written on every page
    // change: chosen for speed, see docs/benchmarks.md).
    static constexpr core::PngOptions kPictureOptions{
        .compressionLevel = 1, .opaque = false, .upFilterOnly = true};

  private:
    std::string Name(std::string_view kind, int page, std::string_view extension) const;
    bool Save_Picture(const std::string& name, const classic::BitmapData& picture) const;
    void Read_Picture(const std::string& name,
                      std::function<void(classic::BitmapDataPtr)> done) const;

    files::Folder storage_;
    std::string pack_;
};
