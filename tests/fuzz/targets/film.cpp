// Splash films (FLV through FFmpeg): video::Film::open, then every frame decoded in order.
#include "platform/video/film.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/classic/bitmap.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // The film is read from a file, as the player reads it.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("vardel2-fuzz-film-" + std::to_string(getpid()) + ".flv");
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    video::Film::Error error;
    auto film = video::Film::open(file, error);
    if (film) {
        if (film->frameCount() == 0 || film->width() <= 0 || film->height() <= 0) __builtin_trap();
        classic::Video target(film->width(), film->height());
        for (std::size_t i = 0; i < film->frameCount() && i < 64; ++i) film->decodeUpTo(i, target);
    }
    std::filesystem::remove(file);
    return 0;
}
