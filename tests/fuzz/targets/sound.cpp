// Sound files from bytes (MP3, WAV, OGG through FFmpeg): sound::Sound::decode.
#include "platform/sound/sound.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto sound = sound::Sound::decode({data, size}, "fuzz");
    if (sound && sound->frames() < 0) __builtin_trap();
    return 0;
}
