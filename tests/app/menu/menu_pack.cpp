/*
 * Makes the menu tests' pictures and sounds from code. Small helpers turn a folder, a bare name
 * and a size into a file, and writeMenuPack calls them folder by folder, pictures under
 * textures/1x and sounds under audio. The sizes are part of the tests: the menu scene test expects
 * positions that follow from them, so a size changed here needs the numbers changed there.
 */
#include "tests/app/menu/menu_pack.h"

#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/png_codec.h"
#include "tests/app/pack_files.h"

namespace menutest {
namespace {

namespace fs = std::filesystem;

using pack_files::filled;
using pack_files::writeBytes;

void png(const fs::path& folder, const std::string& name, int w, int h, std::uint32_t rgb) {
    pack_files::writePng(folder / (name + ".png"), w, h, rgb);
}

// Writes a real JPEG through TurboJPEG, at quality 90 and without chroma subsampling.
void jpeg(const fs::path& folder, const std::string& name, int w, int h, std::uint32_t rgb) {
    core::Image image = filled(w, h, rgb);
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself, so it must be
    // released with tjFree, after the bytes have been copied out. The pitch of 0 means that the
    // rows follow each other without padding.
    tjCompress2(tj, image.rgba.data(), w, 0, h, TJPF_RGBA, &out, &size, TJSAMP_444, 90, 0);
    writeBytes(folder / (name + ".jpg"), std::vector<std::uint8_t>(out, out + size));
    tjFree(out);
    tjDestroy(tj);
}

// 5 s of silence, mono 16-bit at 8 kHz.
void wav(const fs::path& folder, const std::string& name) {
    // The vector's 40,000 samples start at zero, which is the silence.
    pack_files::writeWav(folder / (name + ".wav"), 1, 8000, std::vector<std::int16_t>(8000 * 5));
}

}  // namespace

void writeMenuPack(const fs::path& appDir) {
    const fs::path global = appDir / "textures/1x/Global";
    png(global, "loading", 64, 36, 0x335577);
    png(global, "Settings_Frame", 600, 420, 0xF4E2B8);
    png(global, "Slider", 48, 48, 0xD0306A);
    png(global, "ok_normal", 150, 76, 0x40A040);

    const fs::path menu = appDir / "textures/1x/menu";
    png(menu, "BG", 64, 36, 0x88C8F0);
    for (const char* card : {"Story", "Color", "DragonHunter", "DragonRacing"}) {
        png(menu, card, 230, 170, 0x3080E0);
        png(menu, std::string(card) + "_Over", 230, 170, 0x60A0F0);
        png(menu, std::string(card) + "_Text", 260, 56, 0xFFFFFF);
    }
    png(menu, "Board", 220, 150, 0xC08020);
    png(menu, "Board_Over", 220, 150, 0xE0A040);
    for (const char* corner : {"Apps", "Parents", "Settings"}) {
        png(menu, corner, 120, 110, 0x8050C0);
        png(menu, std::string(corner) + "_Over", 120, 110, 0xA070E0);
        png(menu, std::string(corner) + "_Text", 140, 40, 0xFFFFFF);
    }

    const fs::path help = appDir / "textures/1x/Help";
    // These are PNG bytes under a .jpg name, while Credits below is a true JPEG, so a loader that
    // went by the extension would pick the wrong decoder here.
    writeBytes(help / "Help.jpg", core::encodePng(filled(900, 400, 0xF0F0D0)));
    jpeg(help, "Credits", 900, 400, 0xD0E0F0);

    // The high-score board's own folders (a display-only board needs no stars).
    const fs::path board = appDir / "textures/1x/HighScore";
    // As large as the 1366 by 768 stage, so the open board leaves no spot of the menu free for a
    // tap.
    png(board, "MainBG", 1366, 768, 0x1B2A6B);
    png(board, "HighScore_BG", 820, 560, 0x8F3F60);
    for (const char* picture : {"Home_BTN", "Home_BTN_Push", "Retry_BTN", "Retry_BTN_Push",
                                "Next_BTN", "Next_BTN_Push", "Score_BG", "EnterName_BG"}) {
        png(board, picture, 110, 110, 0x30C050);
    }
    png(board, "Dragon_Hunters_glow", 220, 80, 0xFFE070);
    png(board, "Dragon_Racing_glow", 220, 80, 0x70E0FF);
    for (const char* sound : {"star1", "star2", "star3", "HighscoreNextButton",
                              "huntersButton_Highscore", "racingButton_Highscore"}) {
        wav(appDir / "audio/Highscore", sound);
    }

    for (const char* sound : {"Menu", "story button", "main menu paint button", "huntersButton",
                              "racingButton", "options button", "apps button", "parents button"}) {
        // File names are not the names the sounds are played under: the scene test asks for
        // "story" and "paint", which no file here is called.
        wav(appDir / "audio/menu", sound);
    }
    // Three of these names are also written to audio/Highscore above; both folders need their own
    // copy.
    for (const char* sound : {"homeButton", "replayButton", "highScoreButton",
                              "HighscoreNextButton", "huntersButton_Highscore",
                              "racingButton_Highscore", "Select_Dragon", "tap to continue"}) {
        wav(appDir / "audio/Global", sound);
    }
}

}  // namespace menutest
