#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/core/frame_loop.h"
#include "platform/core/property_target.h"
#include "platform/tween/tweener.h"

namespace tween_test {

// A display-like object: "x", "y" and "alpha" are real numbers, "count" is a whole number
// that cuts its fraction toward zero.
class Target : public core::PropertyTarget {
  public:
    double x = 0.0;
    double y = 0.0;
    double alpha = 1.0;
    int count = 0;

    bool getProperty(std::string_view name, double& value) const override {
        if (name == "x")
            value = x;
        else if (name == "y")
            value = y;
        else if (name == "alpha")
            value = alpha;
        else if (name == "count")
            value = count;
        else
            return false;
        return true;
    }
    bool setProperty(std::string_view name, double value) override {
        if (name == "x")
            x = value;
        else if (name == "y")
            y = value;
        else if (name == "alpha")
            alpha = value;
        else if (name == "count")
            count = static_cast<int>(value);
        else
            return false;
        return true;
    }
};

inline void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) core::FrameLoop::instance().runFrame();
}

// Every test starts and ends with an empty, running engine.
inline void resetEngine() {
    auto& t = tween::Tweener::instance();
    t.killAll();
    t.resumeAll();
}

// A test around an empty, running engine, with one target to animate.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { resetEngine(); }
    void TearDown() override { resetEngine(); }
    std::shared_ptr<Target> target = std::make_shared<Target>();
};

}  // namespace tween_test
