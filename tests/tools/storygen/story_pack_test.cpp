// Checks the generated story: the story file against flite's own word timings (saved by the
// generator beside the pack), the narration track, the word sounds, the music and the pictures.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tests/support/require_pack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/scenes/Pages/StoryWords.h"
#include "platform/core/png_codec.h"

namespace fs = std::filesystem;
using namespace pages;

namespace {

// Story pages only. The story file has one node more, the menu entry at index 0, so a page's
// number is also its index in pageNodes_.
constexpr int kPages = 37;

// Decodes a whole sound file and gives its length in milliseconds (-1 when it does not decode).
double decodedMs(const fs::path& file) {
    // The pointers start out null so that the cleanup at the end works on every path, including
    // those where no decoder was ever made.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return -1;
    double ms = -1;
    int stream = -1;
    const AVCodec* codec = nullptr;
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // av_find_best_stream gives the index of the audio stream and also fills codec with a decoder
    // for it. A negative result skips the decoding and leaves ms at -1.
    if (avformat_find_stream_info(format, nullptr) >= 0 &&
        (stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) >= 0) {
        ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, format->streams[stream]->codecpar);
        if (avcodec_open2(ctx, codec, nullptr) >= 0) {
            // Counts samples per channel, as nb_samples does, so the length does not depend on the
            // number of channels: 44100 samples at 22050 a second give 2000 ms.
            long long samples = 0;
            // One packet may yield several frames or none, so frames are taken until the decoder
            // has no more to give.
            auto drain = [&] {
                while (avcodec_receive_frame(ctx, frame) >= 0) samples += frame->nb_samples;
            };
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(ctx, packet) >= 0)
                    drain();
                // av_read_frame hands over a reference each time, which must be released for
                // packets of other streams too.
                av_packet_unref(packet);
            }
            // A null packet tells the decoder that the input has ended, so it gives out the frames
            // it still holds. Without this the tail of the sound would not be counted.
            avcodec_send_packet(ctx, nullptr);
            drain();
            ms = static_cast<double>(samples) * 1000.0 / ctx->sample_rate;
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
    return ms;
}

// Reduces a word to lower-case letters so that punctuation, blanks and capitals do not matter when
// two spellings are compared: "Sheep! " becomes "sheep".
std::string lettersOnly(std::string_view word) {
    std::string out;
    for (char c : word)
        if (std::isalpha(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Loads the saved timings and the story file afresh for each test and gives access to the pages by
// number.
class StoryPack : public testing::Test {
  protected:
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        // The build's application folder, generated here or by another build (the sanitizer
        // build reuses the first build's); the story's timings lie beside it.
        const char* pack = std::getenv("VARDEL2_PACK_DIR");
        if (!pack) VARDEL2_SKIP_WITHOUT_PACK("VARDEL2_PACK_DIR not set");
        pack_ = fs::path(pack);
        // The timings are looked for next to the pack folder, not in it: a pack at build/app is
        // paired with build/storygen/narration_timing.json.
        const fs::path timing = pack_.parent_path() / "storygen" / "narration_timing.json";
        if (!fs::exists(timing))
            VARDEL2_SKIP_WITHOUT_PACK("the story is not generated in this build");
        std::ifstream in(timing);
        timing_ = nlohmann::json::parse(in);
        ASSERT_TRUE(xml_.load_file((pack_ / "Narration" / "page_strings.xml").c_str()));
        for (pugi::xml_node p : xml_.child("Pages").children("Page")) pageNodes_.push_back(p);
    }
    // The index is not checked. Page 0 is the menu entry, and the story pages run from 1 to
    // kPages.
    std::string text(int page) const { return pageNodes_[page].child_value("PageText"); }
    std::vector<int> cues(int page) const {
        return parseCuePoints(pageNodes_[page].child_value("CuePoints"));
    }

    fs::path pack_;
    nlohmann::json timing_;
    // Owns the tree that pageNodes_ points into. The nodes are only handles, so this document must
    // stay loaded as long as they are used.
    pugi::xml_document xml_;
    std::vector<pugi::xml_node> pageNodes_;
};

TEST_F(StoryPack, TheStoryFileHasAMenuEntryAndThirtySevenPages) {
    pugi::xml_node root = xml_.child("Pages");
    for (const char* header : {"FontClass", "FontSize", "FontLeading", "PageWord", "VXOFormat"})
        EXPECT_TRUE(root.child(header)) << header;
    // An ASSERT, because the loop below indexes the nodes by page number and must not run past a
    // shorter list.
    ASSERT_EQ(pageNodes_.size(), kPages + 1u);
    EXPECT_STREQ(pageNodes_[0].child_value("PageText"), "");
    for (int n = 1; n <= kPages; ++n) {
        auto words = splitWords(text(n));
        EXPECT_GE(words.size(), 15u) << "page " << n;
        EXPECT_LE(words.size(), 45u) << "page " << n;
        for (const auto& w : words) {
            // Two blanks in a row leave an empty word between them, which splitWords returns as a
            // lone " ".
            EXPECT_NE(w, " ") << "page " << n << " has two blanks in a row";
            EXPECT_TRUE(wordSoundName(w).has_value()) << w;
        }
    }
}

TEST_F(StoryPack, CuePointsRiseOnePerWordPlusTheEndInsideTheTrack) {
    const double trackMs = decodedMs(pack_ / "Narration" / "story narration.mp3");
    ASSERT_GT(trackMs, 0);
    // Starts below zero so that page 1, whose first cue must be 0, passes the same "later than the
    // page before" check as the others.
    int previousEnd = -1;
    for (int n = 1; n <= kPages; ++n) {
        const auto c = cues(n);
        // A page of 20 words needs 21 cues: one start for each word and the end mark that puts out
        // the last word.
        ASSERT_EQ(c.size(), splitWords(text(n)).size() + 1) << "page " << n;
        if (n == 1) {
            EXPECT_EQ(c.front(), 0);
        }
        // All pages share one narration track and their cues count from its start, so a page may
        // begin only after the end mark of the page before.
        EXPECT_GT(c.front(), previousEnd) << "page " << n << " overlaps the page before";
        for (std::size_t i = 1; i < c.size(); ++i) EXPECT_GT(c[i], c[i - 1]) << "page " << n;
        EXPECT_LE(c.back(), trackMs) << "page " << n;
        previousEnd = c.back();
    }
}

TEST_F(StoryPack, TheHighlightedWordIsTheWordFliteIsSpeaking) {
    ASSERT_EQ(timing_["pages"].size(), static_cast<std::size_t>(kPages));
    for (int n = 1; n <= kPages; ++n) {
        // The timing file has no menu entry, so page n is at index n - 1 here but at n in the
        // story file.
        const auto& spoken = timing_["pages"][n - 1]["spoken"];
        const auto words = splitWords(text(n));
        const auto c = cues(n);
        // Kept from word to word, so each step must also cope with the colours the one before it
        // left behind.
        std::vector<WordColour> colours(words.size(), WordColour::Black);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const long long clock = c[i] + 1;  // the first step past the word's cue
            stepHighlight(c, clock, colours);
            ASSERT_EQ(colours[i], WordColour::Blue) << "page " << n << " word " << i;
            // Each word's time includes its start but not its end, so where one word ends exactly
            // as the next begins, only the next one matches.
            const nlohmann::json* speaking = nullptr;
            for (const auto& w : spoken) {
                const double at = static_cast<double>(clock);
                if (w["startMs"].get<double>() <= at && at < w["endMs"].get<double>())
                    speaking = &w;
            }
            ASSERT_NE(speaking, nullptr) << "page " << n << ": flite is silent at " << clock;
            // flite speaks the word's token (homographs get respelt names: "read" as "red")
            const std::string token = lettersOnly((*speaking)["tokenName"].get<std::string>());
            // Compares positions as well as letters, so a word that occurs twice on a page cannot
            // be matched with the wrong occurrence.
            EXPECT_EQ((*speaking)["token"].get<std::size_t>(), i) << "page " << n;
            EXPECT_EQ(lettersOnly(words[i]), token)
                << "page " << n << ": " << words[i] << " is lit while flite says "
                << (*speaking)["name"].get<std::string>();
        }
        // Cues are whole milliseconds while the saved times can have fractions, hence the
        // tolerance of 1 ms.
        EXPECT_NEAR(c.back(), spoken.back()["endMs"].get<double>(), 1.0) << "page " << n;
        EXPECT_TRUE(stepHighlight(c, c.back() + 1, colours));
        EXPECT_EQ(colours, std::vector<WordColour>(words.size(), WordColour::Black));
    }
}

// The set merges repeated words, so each sound file is looked up once however often the story uses
// the word.
TEST_F(StoryPack, EveryWordHasItsSound) {
    std::set<std::string> names;
    for (int n = 1; n <= kPages; ++n)
        for (const auto& w : splitWords(text(n))) names.insert(*wordSoundName(w));
    for (const auto& name : names) {
        const fs::path file = pack_ / "audio" / "IndividualWords" / (name + ".mp3");
        ASSERT_TRUE(fs::exists(file)) << file;
    }
    // A few decoded: short, but holding speech.
    for (const char* name : {"SABLEWING", "SHEEP", "THE"}) {
        double ms = decodedMs(pack_ / "audio" / "IndividualWords" / (std::string(name) + ".mp3"));
        // The lower bound also catches a file that does not decode, since decodedMs then gives -1.
        EXPECT_GT(ms, 100) << name;
        EXPECT_LT(ms, 2000) << name;
    }
}

TEST_F(StoryPack, TwelveMusicLoops) {
    for (int t = 1; t <= 12; ++t) {
        double ms =
            decodedMs(pack_ / "audio" / "PageMusic" / ("Music" + std::to_string(t) + ".mp3"));
        EXPECT_GT(ms, 8000) << t;
    }
}

TEST_F(StoryPack, PagePicturesAreFullStageIllustrations) {
    tjhandle jpeg = tjInitDecompress();
    for (int n = 1; n <= kPages; ++n) {
        std::ifstream in(
            pack_ / "textures" / "1x" / "Pages" / ("page" + std::to_string(n) + ".jpg"),
            std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty()) << "page " << n;
        int w = 0, h = 0, sub = 0, space = 0;
        // Reads only the header, which supplies the width and height that the pixel buffer below
        // is sized from.
        ASSERT_EQ(tjDecompressHeader3(jpeg, bytes.data(), bytes.size(), &w, &h, &sub, &space), 0);
        EXPECT_EQ(w, 1366);
        EXPECT_EQ(h, 768);
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        ASSERT_EQ(tjDecompress2(jpeg, bytes.data(), bytes.size(), rgb.data(), w, 0, h, TJPF_RGB, 0),
                  0);
        std::set<int> colours;  // coarse colours: a picture, not a flat fill
        // Looks at every 97th pixel, 10816 of the 1366 x 768, and keeps the top three bits of each
        // channel. That leaves 512 possible colours, so slight noise on a flat picture adds few.
        for (std::size_t i = 0; i < rgb.size(); i += 3 * 97)
            colours.insert((rgb[i] >> 5) << 6 | (rgb[i + 1] >> 5) << 3 | (rgb[i + 2] >> 5));
        EXPECT_GT(colours.size(), 12u) << "page " << n;
    }
    tjDestroy(jpeg);
}

TEST_F(StoryPack, NavigationArtDecodes) {
    for (const char* name : {"Text_Holder", "Button_Left_Static", "Button_Left_Glow",
                             "Button_Right_Static", "Button_Right_Glow", "Button_Home_Static",
                             "Button_Home_Glow", "Button_Sound_On", "Button_Sound_Off"}) {
        std::ifstream in(
            pack_ / "textures" / "1x" / "Pages" / "NavObjects" / (std::string(name) + ".png"),
            std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto image = core::decodePng(bytes);
        ASSERT_TRUE(image.has_value()) << name;
        // Catches a picture that decodes but is a mere placeholder of a few pixels.
        EXPECT_GT(image->width, 50) << name;
    }
}

}  // namespace
