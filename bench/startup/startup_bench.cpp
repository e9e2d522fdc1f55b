// Start-up: the real program, run headless, from its process start to the end of the global
// asset load, against decoding the same files alone in this process.
//
// The program is timed from posix_spawn to two lines of its log (stderr, read as they come):
//   - "assets: bitmap font 'Vardel2FONT' registered": the asset set writes it when it finishes
//     the global load, in the same step that reports ratio 1 (the global set holds the
//     program's one bitmap font), so it marks the moment the load reaches 1;
//   - "Loading Menu": Root writes it 0.15 s of virtual time (nine frames) after ratio 1.
// The first is the measured time ("loaded"); the second is reported beside it.
// The reference decodes every file of the four global folders (PNG, JPEG, the font's XML and
// the WAV sounds): once on one thread one by one, once spread over the loaders' worker pool.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/assets/picture_codec.h"
#include "platform/assets/worker_pool.h"
#include "platform/assets/xml.h"
#include "platform/files/folder.h"
#include "platform/sound/sound.h"

namespace {

namespace fs = std::filesystem;
using startup_bench::ChildProcess;

const char* const kGlobalFolders[] = {"textures/1x/Global", "textures/1x/promo", "audio/Global",
                                      "fonts"};

struct Scratch {
    fs::path dir;
    fs::path script;
    fs::path storage;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "vardel2-startup-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        script = dir / "startup.txt";
        storage = dir / "storage";
        fs::create_directories(storage);
        // Long enough for any machine; the bench ends the run once it has its lines.
        std::ofstream(script) << "wait 30\nquit\n";
    }
    ~Scratch() { fs::remove_all(dir); }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

double secondsBetween(ChildProcess::Clock::time_point a, ChildProcess::Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One start of the program; false when it ended without both lines.
bool timeOneStart(double* firstLine, double* loaded, double* loadingMenu) {
    ChildProcess child({VARDEL2_PROGRAM, "--headless", "--app-dir", VARDEL2_PACK, "--storage-dir",
                        scratch().storage.string(), "--script", scratch().script.string()});
    if (!child.started()) return false;
    bool sawFirst = false, sawLoaded = false;
    while (auto line = child.nextLine()) {
        double t = secondsBetween(child.startTime(), line->at);
        if (!sawFirst) *firstLine = t, sawFirst = true;
        if (line->text.find("bitmap font 'Vardel2FONT' registered") != std::string::npos) {
            *loaded = t;
            sawLoaded = true;
        }
        if (line->text.find("Loading Menu") != std::string::npos) {
            *loadingMenu = t;
            return sawLoaded;
        }
    }
    return false;
}

void BM_StartUpHeadless(benchmark::State& state) {
    double firstLine = 0, loaded = 0, loadingMenu = 0;
    double sumFirst = 0, sumMenu = 0;
    for (auto _ : state) {
        if (!timeOneStart(&firstLine, &loaded, &loadingMenu)) {
            state.SkipWithError("the program ended before its global load was done");
            return;
        }
        state.SetIterationTime(loaded);
        sumFirst += firstLine;
        sumMenu += loadingMenu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_log_line_ms"] = 1000 * sumFirst / n;
    state.counters["loading_menu_ms"] = 1000 * sumMenu / n;
}

struct GlobalFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::string> globalFileNames() {
    files::Folder app(VARDEL2_PACK, false);
    std::vector<std::string> names;
    for (const char* folder : kGlobalFolders) {
        for (const std::string& file : app.list(folder, true)) names.push_back(file);
    }
    return names;
}

// Reads and decodes one file the way the asset set does; false when it does not decode.
bool decodeOne(const files::Folder& app, const std::string& name) {
    auto bytes = app.readBytes(name);
    if (!bytes) return false;
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".png" || ext == ".jpg") return assets::decodePicture(*bytes).has_value();
    if (ext == ".fnt" || ext == ".xml") {
        std::string text(bytes->begin(), bytes->end());
        return assets::parseXml(text) != nullptr;
    }
    if (ext == ".wav") return sound::Sound::decode(*bytes, name) != nullptr;
    return false;
}

void BM_DecodeGlobalFilesOneThread(benchmark::State& state) {
    files::Folder app(VARDEL2_PACK, false);
    const auto names = globalFileNames();
    for (auto _ : state) {
        for (const std::string& name : names) {
            if (!decodeOne(app, name)) state.SkipWithError(("cannot decode " + name).c_str());
        }
    }
    state.counters["files"] = static_cast<double>(names.size());
}

void BM_DecodeGlobalFilesWorkerPool(benchmark::State& state) {
    files::Folder app(VARDEL2_PACK, false);
    const auto names = globalFileNames();
    auto& pool = assets::WorkerPool::instance();
    for (auto _ : state) {
        std::atomic<int> done{0}, failed{0};
        for (const std::string& name : names) {
            pool.submit([&, name] {
                if (!decodeOne(app, name)) ++failed;
                ++done;
            });
        }
        while (done < static_cast<int>(names.size())) pool.waitForProgress(5);
        if (failed) state.SkipWithError("a global file did not decode");
    }
    state.counters["files"] = static_cast<double>(names.size());
    state.counters["threads"] = pool.threads();
}

BENCHMARK(BM_StartUpHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_DecodeGlobalFilesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeGlobalFilesWorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
