// Reads the storybook from page 1 to 37 headless on the generated pack and reports the
// resident memory after each turn (its peak and its growth over the book) and the wall time
// from a tap on the forward arrow until the next page's files are in and its slide starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "Root.h"
#include "builtin/builtin.h"
#include "platform/assets/load_pump.h"
#include "platform/gpu/display_layer.h"
#include "platform/text/text.h"
#include "scenes/Pages/PageManager.h"
#include "tests/support/harness.h"

namespace {

// The first two numbers in statm are the total and the resident size, counted in memory pages.
// With 4096-byte pages, 50,000 resident ones give 204.8 MB. If the file cannot be read, the result
// is 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void BM_ReadTheWholeBook(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::Harness harness(testsupport::HarnessOptions{
            .device = "desktop", .appDir = {}, .args = {"--window", "456x256"}, .boot = false});
        for (const builtin::Font& font : builtin::fonts())
            text::Fonts::registerBytes(font.bytes, std::string(font.family));
        // The root is created as a gpu::Sprite, which the static cast further down relies on when
        // it adds the book.
        auto layer =
            std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
        layer->start();
        harness.frames(1);
        int transitions = 0;
        layer->root()->addEventListener(PageManager::TRANSITION_FINISHED,
                                        [&](core::Event&) { ++transitions; });
        // Runs frames until the condition holds, for at most 3600 of them, and returns its final
        // state. The condition is tested before each frame and once more at the end, so it should
        // have no side effects.
        auto runUntil = [&](const std::function<bool()>& done) {
            for (int frame = 0; frame < 60 * 60 && !done(); ++frame) {
                assets::waitForLoadActivity(1);
                harness.frames(1);
            }
            return done();
        };
        auto book = PageManager::make(-1);
        std::static_pointer_cast<gpu::Sprite>(layer->root())->addChild(book);
        // The page is tested first because there may be none yet to ask for a picture.
        if (!runUntil([&] { return book->page() && book->page()->currentPicture(); })) {
            state.SkipWithError("the book did not open");
            return;
        }
        double peak = residentMegabytes(), afterFirstTurns = 0, slowest = 0, total = 0;
        // Page counts the turns from 1 to MAX_PAGE - 1, since the last page has nothing to turn
        // to.
        for (int page = 1; page < PageManager::MAX_PAGE; ++page) {
            // Waiting for the arrow to accept touches happens before the clock starts, so it does
            // not count as turn time.
            runUntil([&] { return book->forwardArrow()->touchable(); });
            gpu::Rect r = book->forwardArrow()->getBounds(nullptr);
            // The count is taken before the tap, so a transition event raised during the tap
            // itself is still noticed.
            const int before = transitions;
            const auto start = std::chrono::steady_clock::now();
            harness.tap(r.x + r.width / 2, r.y + r.height / 2);
            // The condition is checked between frames, so the measured time includes the whole
            // frame in which the event came.
            runUntil([&] { return transitions > before; });
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            slowest = std::max(slowest, ms);
            total += ms;
            const double rss = residentMegabytes();
            peak = std::max(peak, rss);
            // The reading after the fifth turn is the base for the growth counter, which leaves
            // out what the first turns load and keep. The counter is negative if memory has shrunk
            // by the end.
            if (page == 5) afterFirstTurns = rss;
        }
        state.counters["peak_rss_MB"] = peak;
        state.counters["rss_growth_MB_after_turn_5"] = residentMegabytes() - afterFirstTurns;
        state.counters["turn_load_ms_max"] = slowest;
        state.counters["turn_load_ms_mean"] = total / (PageManager::MAX_PAGE - 1);
        // The book is told to dispose, leaves the stage and is released before the layer that held
        // it; the harness goes last, at the end of the iteration.
        book->broadcastEventWith(Root::DISPOSE);
        book->removeFromParent(true);
        book.reset();
        layer.reset();
    }
}
// One iteration is one reading of the whole book, and the counters describe that single pass.
BENCHMARK(BM_ReadTheWholeBook)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
