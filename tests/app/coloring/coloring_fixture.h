#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/classic/display_object.h"
#include "scenes/ColoringBook/Coloring_Painting.h"

namespace coloring_test {

// The fixture page, 200 x 100 units: p1 the square 20..80 on both axes, p2 a disc of
// radius 30 about (90, 50) that overlaps p1 from x 60 to 80, and an outline.
constexpr int kPageWidth = 200, kPageHeight = 100;
constexpr int kFixturePage = 97;
void registerFixturePage();
bool insideP1(int x, int y);

// The 40 x 40 swatch picture: alpha 255 in the middle 20 x 20, 0 around it.
classic::BitmapDataPtr fixtureSwatch();
Swatch_Pictures fixturePictures();

constexpr std::uint32_t kGreen = 0x11B186;

// A painting engine on the fixture page in a page holder, seeded random source, the brush.
class PaintingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void make(bool slowDevice);
    // Native pointer position of a page point (through the holder's transform).
    core::Point at(double x, double y) const;
    std::size_t marks() const;

    std::shared_ptr<classic::Sprite> holder;
    std::unique_ptr<Coloring_Painting> painting;
};

void runFrames(int frames);

}  // namespace coloring_test
