#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/host/device_profile.h"
#include "platform/host/host.h"
#include "platform/host/process_reset.h"

namespace host {

// A stage and screen shapes as an application would ask for them.
inline AppSetup testSetup() {
    AppSetup s;
    s.stageWidth = 1366;
    s.stageHeight = 768;
    s.narrowestShape = 4.0 / 3.0;
    s.widestShape = 1366.0 / 768.0;
    return s;
}

// A started headless host with the process state reset before and after.
class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::Log::setEcho(false);
        resetProcessState();
    }
    void TearDown() override {
        host_.reset();
        resetProcessState();
        core::Log::setEcho(true);
    }
    Host& start(const char* device = "desktop") {
        Options o;
        o.headless = true;
        o.device = *findDeviceProfile(device);
        host_ = std::make_unique<Host>(o, testSetup());
        EXPECT_TRUE(host_->start());
        return *host_;
    }

    std::unique_ptr<Host> host_;
};

}  // namespace host
