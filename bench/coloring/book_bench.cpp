// The coloring book in the running program (headless, software renderer, the generated pack):
// saving a painted page (icon, glitter layer, canvas, sticker layout) against the bare PNG
// encodes of the same three pictures; reading a page back (both pictures decoded and copied
// into the page, the layout parsed) against the bare decodes of the same files; and whole
// frames of a session: a stroke being painted, and the page idle with its sparkles, HUD and
// stickers, composited to the output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Root.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/picture_codec.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/Coloring_Book_Scene.h"
#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "scenes/Menu.h"
#include "tests/support/harness.h"

namespace {

testsupport::Harness* harness = nullptr;

std::shared_ptr<Coloring_Book_Scene> book() {
    auto* layer = gpu::DisplayLayer::current();
    auto* root = layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
    return root ? std::dynamic_pointer_cast<Coloring_Book_Scene>(root->activeScene()) : nullptr;
}

bool runUntil(const std::function<bool()>& done) {
    const double end = core::VirtualClock::instance().seconds() + 120;
    while (!done()) {
        if (core::VirtualClock::instance().seconds() > end) return false;
        assets::waitForLoadActivity(2);
        harness->frames(1);
    }
    return true;
}

// Page units are device pixels and stage units on the 1366 x 768 desktop screen.
void tap(double x, double y) {
    harness->tap(x, y);
    harness->frames(1);
}

// The book open on page 1 with glitter sprayed, strokes in every region and ten stickers.
bool openPaintedBook() {
    if (!runUntil([] {
            auto* layer = gpu::DisplayLayer::current();
            auto* root = layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
            auto menu = root ? std::dynamic_pointer_cast<Menu>(root->activeScene()) : nullptr;
            return menu && menu->built();
        })) {
        std::fprintf(stderr, "no menu\n");
        return false;
    }
    harness->wait(0.7);
    dynamic_cast<Root*>(gpu::DisplayLayer::current()->root().get())
        ->activeScene()
        ->dispatchEventWith(Root::LOAD_COLOR, true);
    if (!runUntil(
            [] { return book() && book()->Update_Phase() == "Awayting_Page_Selection_Input"; }))
        return false;
    tap(book()->Page_Selection_Hud()->Close->x(), 135);
    tap(765, 728);  // the spray
    for (double y = 150; y < 560; y += 60) harness->drag(300, y, 1050, y + 20, 0.5);
    tap(465, 728);  // the brush
    for (double y = 180; y < 560; y += 90) harness->drag(320, y, 1000, y - 30, 0.5);
    tap(355, 728);  // the stickers
    for (int i = 0; i < 40 && book()->Stickers()->Stickers().size() < 10; ++i) {
        tap(343 + 85 * (i % 3), 658);
        harness->frames(2);
    }
    tap(465, 728);
    if (book()->Stickers()->Stickers().size() != 10) {
        std::fprintf(stderr, "%zu stickers\n", book()->Stickers()->Stickers().size());
        return false;
    }
    return true;
}

void PageSave_Book(benchmark::State& state) {
    auto b = book();
    for (auto _ : state) b->CloseApp();
}

// The same three pictures encoded as the save encodes them, without the files.
void PageSave_BareEncodes(benchmark::State& state) {
    auto b = book();
    const core::Image canvas = b->Painting()->Canvas_Data().toImage();
    const core::Image glitter = b->Painting()->Glitter.Glitter_Grid()->toImage();
    const auto icon = files::Folder::storage().readBytes("CBPageIconSaved_Dimbletots_1.png");
    const core::Image iconImage =
        icon ? core::decodePng(*icon).value_or(core::Image()) : core::Image();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::encodePng(iconImage));
        benchmark::DoNotOptimize(core::encodePng(glitter, Coloring_Page_Files::kPictureOptions));
        benchmark::DoNotOptimize(core::encodePng(canvas, Coloring_Page_Files::kPictureOptions));
    }
}

// What the load chain does with the files: both pictures read, decoded and put into the
// page's canvas and glitter layer, and the layout read and parsed. The answers come on the
// next frames; those frames (which also draw the whole scene) are not timed, the answers'
// own work, putting the pictures into the page, is.
void PageLoad_Files(benchmark::State& state) {
    auto b = book();
    const Coloring_Page_Files files(files::Folder::storage());
    classic::BitmapData& canvas = b->Painting()->Canvas_Data();
    classic::BitmapData& grid = *b->Painting()->Glitter.Glitter_Grid();
    for (auto _ : state) {
        int done = 0;
        classic::BitmapDataPtr canvasPicture, glitterPicture;
        files.Read_Canvas(1, [&](classic::BitmapDataPtr p) {
            canvasPicture = std::move(p);
            ++done;
        });
        benchmark::DoNotOptimize(files.Read_Stickers(1));
        files.Read_Glitter(1, [&](classic::BitmapDataPtr p) {
            glitterPicture = std::move(p);
            ++done;
        });
        state.PauseTiming();
        while (done < 2) core::FrameLoop::instance().runFrame();
        state.ResumeTiming();
        if (canvasPicture) Coloring_Page_Files::Put_Picture(canvas, *canvasPicture);
        if (glitterPicture) Coloring_Page_Files::Put_Picture(grid, *glitterPicture);
    }
}

void PageLoad_BareDecodes(benchmark::State& state) {
    const files::Folder storage = files::Folder::storage();
    const auto canvas = storage.readBytes("Dimbletots_Page_1.png");
    const auto glitter = storage.readBytes("Dimbletots_Glitter_1.png");
    for (auto _ : state) {
        benchmark::DoNotOptimize(assets::decodePicture(*canvas));
        benchmark::DoNotOptimize(assets::decodePicture(*glitter));
    }
}

// One frame of a stroke in progress: the pointer moves 10 units, ten stamps are made and the
// page is composited to the output.
void SessionFrame_Painting(benchmark::State& state) {
    harness->press(330, 250);
    harness->frames(1);
    double x = 330, dx = 10;
    for (auto _ : state) {
        x += dx;
        if (x > 1000 || x < 330) dx = -dx;
        harness->move(x, 250);
    }
    harness->release(x, 250);
    harness->frames(1);
}

// One idle frame: the glitter sampled and its sparkles animated, under the HUD and the
// stickers, composited to the output.
void SessionFrame_IdleSparkles(benchmark::State& state) {
    for (auto _ : state) harness->frames(1);
    state.counters["sparkles"] = book()->Painting()->Glitter.GlitCounter();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    testsupport::HarnessOptions options;
    options.device = "desktop";
    harness = new testsupport::Harness(options);
    if (!openPaintedBook()) {
        std::fprintf(stderr, "the coloring book did not open\n");
        return 1;
    }
    book()->CloseApp();  // the files exist from here on
    // BOOK_BENCH_SHOT=file.png: the painted page after a second of sparkles, for looking at.
    if (const char* shot = std::getenv("BOOK_BENCH_SHOT")) {
        harness->wait(1);
        harness->shot(shot);
    }
    benchmark::RegisterBenchmark("PageSave_Book", PageSave_Book)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PageSave_BareEncodes", PageSave_BareEncodes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PageLoad_Files", PageLoad_Files)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PageLoad_BareDecodes", PageLoad_BareDecodes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SessionFrame_Painting", SessionFrame_Painting)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SessionFrame_IdleSparkles", SessionFrame_IdleSparkles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete harness;
    return 0;
}
