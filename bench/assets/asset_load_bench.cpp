// Loading a folder of 40 generated pictures: the asset set's worker pool against decoding
// the same files one after the other on one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/picture_codec.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "platform/host/runtime.h"

namespace {

constexpr int kPictures = 40;
constexpr int kSize = 512;

// Writes the pictures into a temporary folder and makes that the runtime's application folder,
// which has to happen before a benchmark opens files. The destructor removes the folder with all
// it holds.
struct Pack {
    std::filesystem::path root;
    Pack() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vardel2-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable string and not a
        // constant.
        root = ::mkdtemp(pattern.data());
        files::Folder app(root, true);
        for (int n = 0; n < kPictures; ++n) {
            core::Image img(kSize, kSize);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    // The casts keep the low eight bits, and n enters the colour channels so that
                    // the pictures differ. Alpha stays between 192 and 255, as the mask limits
                    // what is subtracted to 63.
                    auto* p = img.pixel(x, y);
                    p[0] = static_cast<std::uint8_t>((x * (n + 1)) ^ y);
                    p[1] = static_cast<std::uint8_t>(y * 3 + n);
                    p[2] = static_cast<std::uint8_t>((x + y) * n);
                    p[3] = static_cast<std::uint8_t>(255 - ((x ^ y) & 63));
                }
            }
            app.writeBytes("textures/1x/Bench/picture_" + std::to_string(n) + ".png",
                           core::encodePng(img));
        }
        host::Options options;
        options.appDir = root;
        options.storageDir = root / "storage";
        options.headless = true;
        host::Runtime::instance().configure(options);
        core::Log::setEcho(false);
    }
    ~Pack() { std::filesystem::remove_all(root); }
};

// Built on the first call, outside the timed loops, and shared by both benchmarks until the
// program ends.
Pack& pack() {
    static Pack p;
    return p;
}

void BM_AssetSetWorkerPool(benchmark::State& state) {
    pack();
    for (auto _ : state) {
        // A new set for each iteration, so no texture held by the previous set shortens the load.
        assets::AssetSet set;
        set.enqueue("textures/1x/Bench");
        bool done = false;
        set.loadQueue([&](double r) { done = r == 1.0; });
        // The load advances only while this thread runs the frame phases; the wait keeps the loop
        // from spinning in between. The callback ends it by reporting exactly 1.0.
        while (!done) {
            assets::waitForLoadActivity(1);
            core::FrameLoop::instance().runPhases();
        }
        benchmark::DoNotOptimize(set.getTexture("picture_39"));
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

// Listing the folder and reading the files are inside the timed loop along with the decoding.
// Images are decoded and dropped, with no texture asked for.
void BM_OneThreadOneByOne(benchmark::State& state) {
    pack();
    files::Folder app = files::Folder::app();
    for (auto _ : state) {
        for (const std::string& name : app.list("textures/1x/Bench")) {
            auto bytes = app.readBytes(name);
            auto image = assets::decodePicture(*bytes);
            benchmark::DoNotOptimize(image);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

// Real time again: this thread waits while the workers decode, so its CPU time would make the pool
// look faster than it is.
BENCHMARK(BM_AssetSetWorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneThreadOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
