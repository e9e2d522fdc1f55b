#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/gpu/display_layer.h"
#include "tests/platform/gpu/software_output.h"

namespace gpu_test {

// A started display layer drawing into a software output of the given size, with the frame
// loop and the virtual clock empty before and after each test.
class LayerFixture : public ::testing::Test {
  protected:
    LayerFixture(int outputWidth, int outputHeight) : output(outputWidth, outputHeight) {}
    void SetUp() override {
        resetFrameWorld();
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
    }
    void TearDown() override {
        layer.reset();
        resetFrameWorld();
    }
    SoftwareOutput output;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

}  // namespace gpu_test
