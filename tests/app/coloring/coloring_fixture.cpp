/*
 * Gives the painting tests a small vector page and a fresh painting engine whose pixels can be
 * checked by plain arithmetic. SetUp seeds the random source before make builds the engine, so
 * random placement repeats from run to run. The holder gets the engine's drawing bitmap first and
 * the outline above it, an order that the tests on child indices rely on. A test may call make
 * again for a slow device, which replaces both holder and engine.
 */
#include "tests/app/coloring/coloring_fixture.h"

#include <string>

#include "platform/classic/vector_art.h"
#include "platform/core/frame_loop.h"
#include "platform/core/random.h"
#include "platform/tween/tweener.h"

namespace coloring_test {

void registerFixturePage() {
    // Static, so that the pointer and size handed to registerSvg stay valid until the program
    // exits.
    static const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <g id="p1"><g id="p1_shape"><rect x="20" y="20" width="60" height="60" fill="#ff8080"/></g></g>
  <g id="p2"><g id="p2_shape"><circle cx="90" cy="50" r="30" fill="#80ff80"/></g></g>
  <g id="Other"><rect x="0" y="0" width="10" height="10" fill="#0000ff"/></g>
  <g id="Lines"><g id="Lines_Art"><rect x="20" y="20" width="60" height="60" fill="none"
      stroke="#000000" stroke-width="2"/><circle cx="90" cy="50" r="30" fill="none"
      stroke="#000000" stroke-width="2"/></g></g>
</svg>)";
    classic::VectorArt::registerSvg(
        "Wyrmfall_Page_" + std::to_string(kFixturePage),
        {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
}

// Half-open: column 79 is inside and column 80 is not, as the square starts at 20 and is 60 wide.
bool insideP1(int x, int y) {
    return x >= 20 && x < 80 && y >= 20 && y < 80;
}

classic::BitmapDataPtr fixtureSwatch() {
    auto s = classic::BitmapData::create(40, 40, true, 0);
    s->fillRect({10, 10, 20, 20}, 0xFF000000);
    return s;
}

Swatch_Pictures fixturePictures() {
    Swatch_Pictures p;
    for (auto& s : p) s = fixtureSwatch();
    return p;
}

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) core::FrameLoop::instance().runFrame();
}

void PaintingTest::SetUp() {
    core::Random::instance().seed(7);
    tween::Tweener::instance().killAll();
    registerFixturePage();
    make(false);
}

void PaintingTest::TearDown() {
    // Goes before the kill below, so that tweens the engine leaves running do not reach the next
    // test.
    painting.reset();
    tween::Tweener::instance().killAll();
}

void PaintingTest::make(bool slowDevice) {
    holder = classic::Sprite::create();
    painting = std::make_unique<Coloring_Painting>(holder, fixturePictures(), kPageWidth,
                                                   kPageHeight, 1, slowDevice);
    painting->Load_Page(kFixturePage);
    holder->addChild(painting->Drawing_Canvas_Bitmap());
    if (auto lines = painting->Canvas.Get_Lines()) holder->addChild(lines);
    painting->Set_Tool(kSwatchBrush, kGreen, 1);
}

core::Point PaintingTest::at(double x, double y) const {
    return holder->localToGlobal({x, y});
}

std::size_t PaintingTest::marks() const {
    std::size_t n = 0;
    // Null on an engine made for a slow device, so marks() needs an ordinary one.
    const classic::BitmapData* grid = painting->Glitter.Glitter_Grid();
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            n += grid->getPixel32(x, y) == Coloring_Glitter::Glitter_Restricted_Color_Uint;
    return n;
}

}  // namespace coloring_test
