/*
 * Saves a coloring page as two PNG pictures and an XML sticker list, and reads them back with
 * checks on what the files contain. Saving encodes the whole content in memory and then hands it
 * to the storage folder under a name built from pack, kind and page number. Pictures are read and
 * decoded at once, but their result goes to a callback on a later frame, whereas stickers are
 * returned directly. A missing or unusable file becomes a null picture or an empty list, so
 * callers need no separate error path.
 */
#include "scenes/ColoringBook/Coloring_Page_Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "platform/assets/picture_codec.h"
#include "platform/assets/xml.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"

namespace {

constexpr int kAnswerRank = 70;  // input phase, after the loaders' pump

// Runs `work` once, on the next frame of the event loop.
void Run_On_Next_Frame(std::function<void()> work) {
    // The id is known only after add() returns, yet the callback needs it to remove itself, so
    // both share this cell.
    auto id = std::make_shared<int>(0);
    *id = core::FrameLoop::instance().add(
        core::FramePhase::Input,
        [id, work = std::move(work)] {
            core::FrameLoop::instance().remove(*id);  // the loop runs a copy of this work
            work();
        },
        kAnswerRank);
}

// A finite decimal number filling the whole text, or nothing.
std::optional<double> Decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit, so "12px" fails the end test below.
    // Text such as "inf" does parse and is refused by the finite test.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The value cut toward zero when that lies in the range of a 32-bit whole number.
std::optional<int> Whole(double value) {
    const double cut = std::trunc(value);
    // The negated form also refuses NaN. The check must precede the cast, which is undefined
    // outside the int range: 2147483647.9 passes as 2147483647, while 2147483648 is refused.
    if (!(cut >= -2147483648.0 && cut < 2147483648.0)) return std::nullopt;
    return static_cast<int>(cut);
}

std::optional<double> Number_Of(const pugi::xml_node& sticker, const char* element) {
    const pugi::xml_node node = sticker.child(element);
    // A missing element stops here; one that is present but empty yields empty text, which Decimal
    // refuses.
    if (!node) return std::nullopt;
    return Decimal(node.text().get());
}

// A picture file's bytes as a bitmap: a PNG file decoded straight into the bitmap's words,
// any other picture through the image decoder.
classic::BitmapDataPtr Decode_Picture(std::span<const std::uint8_t> bytes, std::string* why) {
    if (core::hasPngSignature(bytes)) return classic::BitmapData::fromPng(bytes, false, why);
    auto image = assets::decodePicture(bytes, why);
    return image ? classic::BitmapData::fromImage(*image, false) : nullptr;
}

}  // namespace

Coloring_Page_Files::Coloring_Page_Files(files::Folder storage, std::string pack)
    : storage_(std::move(storage)), pack_(std::move(pack)) {}

std::string Coloring_Page_Files::Name(std::string_view kind, int page,
                                      std::string_view extension) const {
    // Pack "Dimbletots", kind "_Page_", page 3 and ".png" give "Dimbletots_Page_3.png".
    std::string name = pack_;
    name += kind;
    name += std::to_string(page);
    name += extension;
    return name;
}

std::string Coloring_Page_Files::Canvas_Name(int page) const {
    return Name("_Page_", page, ".png");
}

std::string Coloring_Page_Files::Glitter_Name(int page) const {
    return Name("_Glitter_", page, ".png");
}

std::string Coloring_Page_Files::Sticker_Name(int page) const {
    return Name("_Sticker_", page, ".xml");
}

std::string Coloring_Page_Files::Layout_Number(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also for -0
    // Fixed notation with no precision given is the shortest text that reads back exactly.
    char buffer[400];
    // Fixed notation can get long: values near 1e-308 need roughly 330 characters, which the
    // buffer holds.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

std::string Coloring_Page_Files::Sticker_Layout(const std::vector<Page_Sticker_Record>& stickers) {
    std::string text = "<Stickers>\n";
    for (const Page_Sticker_Record& s : stickers) {
        text += "<ThisSticker>\n";
        // Only digits, signs and points are inserted between the tags, so no XML escaping is
        // needed.
        text += "<IdIndex>" + std::to_string(s.id) + "</IdIndex>\n";
        text += "<pX>" + Layout_Number(s.x) + "</pX>\n";
        text += "<pY>" + Layout_Number(s.y) + "</pY>\n";
        text += "<cS>" + Layout_Number(s.scale) + "</cS>\n";
        text += "</ThisSticker>\n";
    }
    text += "</Stickers>";
    return text;
}

std::vector<Page_Sticker_Record> Coloring_Page_Files::Parse_Sticker_Layout(std::string_view text) {
    std::vector<Page_Sticker_Record> records;
    std::string why;
    const auto document = assets::parseXml(text, &why);
    if (!document) {
        core::Log::warning("Sticker layout is not well-formed: " + why);
        return records;
    }
    // The root's name is not checked; only its direct "ThisSticker" children matter.
    const pugi::xml_node root = document->document_element();
    for (pugi::xml_node sticker = root.child("ThisSticker"); sticker;
         sticker = sticker.next_sibling("ThisSticker")) {
        const auto id = Number_Of(sticker, "IdIndex");
        const auto x = Number_Of(sticker, "pX");
        const auto y = Number_Of(sticker, "pY");
        const auto scale = Number_Of(sticker, "cS");
        // One bad field drops just this sticker, and the rest of the list is still read.
        if (!id || !x || !y || !scale) continue;
        const auto wholeId = Whole(*id), wholeX = Whole(*x), wholeY = Whole(*y);
        // The id is tested after truncation, so 0.9 becomes 0 and is refused while 1.7 counts as
        // 1.
        if (!wholeId || !wholeX || !wholeY || *wholeId < 1) continue;
        // A saved position of 412.5 comes back as 412. An out-of-range scale is corrected rather
        // than refused: 3 becomes 2.
        records.push_back({*wholeId, double(*wholeX), double(*wholeY),
                           std::clamp(*scale, kSmallestScale, kLargestScale)});
    }
    return records;
}

bool Coloring_Page_Files::Save_Picture(const std::string& name,
                                       const classic::BitmapData& picture) const {
    if (picture.empty()) {
        core::Log::error("Page file '" + name + "' not written: the picture is empty");
        return false;
    }
    // Encoding finishes before the storage is touched, so a picture that fails to encode cannot
    // harm the earlier file.
    const std::vector<std::uint8_t> png = picture.encodePng(kPictureOptions);
    if (png.empty()) {
        core::Log::error("Page file '" + name + "' not written: the picture does not encode");
        return false;
    }
    return storage_.writeBytes(name, png);  // a failed write is logged by the folder
}

bool Coloring_Page_Files::Save_Canvas(int page, const classic::BitmapData& canvas) const {
    return Save_Picture(Canvas_Name(page), canvas);
}

bool Coloring_Page_Files::Save_Glitter(int page, const classic::BitmapData& glitter) const {
    return Save_Picture(Glitter_Name(page), glitter);
}

bool Coloring_Page_Files::Save_Stickers(int page,
                                        const std::vector<Page_Sticker_Record>& stickers) const {
    // An empty list is written too, so removing the last sticker replaces the earlier layout
    // instead of leaving it to return.
    return storage_.writeText(Sticker_Name(page), Sticker_Layout(stickers));
}

void Coloring_Page_Files::Read_Picture(const std::string& name,
                                       std::function<void(classic::BitmapDataPtr)> done) const {
    classic::BitmapDataPtr picture;
    // A page not saved yet is an ordinary case and passes without a warning; pictures that do not
    // decode or have the wrong size are logged.
    if (storage_.exists(name)) {
        if (auto bytes = storage_.readBytes(name)) {
            std::string why;
            // `decoded` stays in scope through the whole else-if chain, so the size test and the
            // final move use the same picture.
            if (auto decoded = Decode_Picture(*bytes, &why); !decoded) {
                core::Log::warning("Page file '" + name + "' does not decode: " + why);
            } else if (decoded->width() != kPageWidth || decoded->height() != kPageHeight) {
                core::Log::warning("Page file '" + name + "' is " +
                                   std::to_string(decoded->width()) + " x " +
                                   std::to_string(decoded->height()) + ", not the page's size");
            } else {
                picture = std::move(decoded);
            }
        }
    }
    // Success and failure both arrive here, so the caller is answered either way. The callback and
    // picture are moved into the work, which does not refer to this object and can outlive it.
    Run_On_Next_Frame([done = std::move(done), picture = std::move(picture)] {
        if (done) done(picture);
    });
}

void Coloring_Page_Files::Read_Canvas(int page,
                                      std::function<void(classic::BitmapDataPtr)> done) const {
    Read_Picture(Canvas_Name(page), std::move(done));
}

void Coloring_Page_Files::Read_Glitter(int page,
                                       std::function<void(classic::BitmapDataPtr)> done) const {
    Read_Picture(Glitter_Name(page), std::move(done));
}

void Coloring_Page_Files::Put_Picture(classic::BitmapData& layer, classic::BitmapData& picture) {
    // An empty picture leaves the layer as it was.
    if (picture.empty()) return;
    // Taking over the pixels avoids copying a whole page; the copy is the fallback when takePixels
    // declines. Either way the picture is emptied afterwards.
    if (!layer.takePixels(picture)) layer.copyPixels(picture, picture.rect(), {0, 0});
    picture.dispose();
}

std::vector<Page_Sticker_Record> Coloring_Page_Files::Read_Stickers(int page) const {
    const std::string name = Sticker_Name(page);
    // Checking first keeps a page without stickers from reaching the XML parser, which would log
    // empty text as a fault.
    if (!storage_.exists(name)) return {};
    const std::optional<std::string> text = storage_.readText(name);
    if (!text) return {};
    return Parse_Sticker_Layout(*text);
}
