/*
 * Runs the registered load steps once per frame in the input phase. The first step added hooks the
 * pump into the frame loop and removing the last one unhooks it, so an idle pump costs nothing per
 * frame.
 */
#include "platform/assets/load_pump.h"

#include <vector>

#include "platform/assets/worker_pool.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/net/http.h"

namespace assets {
namespace {
constexpr int kPumpRank = 60;  // after the network's poll (rank 50) in the input phase
}

LoadPump& LoadPump::instance() {
    static LoadPump pump;
    static const int resetId = core::ResetRegistry::add("assets pump", [] { pump.reset(); });
    (void)resetId;
    return pump;
}

// nextId_ keeps counting, so an id from before the reset can't remove a later step.
void LoadPump::reset() {
    steps_.clear();
    if (frameWork_) core::FrameLoop::instance().remove(frameWork_);
    frameWork_ = 0;
}

int LoadPump::add(Step step) {
    int id = nextId_++;
    steps_.emplace(id, std::move(step));
    if (!frameWork_) {
        frameWork_ = core::FrameLoop::instance().add(
            core::FramePhase::Input, [this] { run(); }, kPumpRank);
    }
    return id;
}

void LoadPump::remove(int id) {
    steps_.erase(id);
    if (steps_.empty() && frameWork_) {
        core::FrameLoop::instance().remove(frameWork_);
        frameWork_ = 0;
    }
}

void LoadPump::run() {
    core::Log::deliverDeferred();  // what the decoding workers logged
    // Steps may add or remove others while running, so the ids are copied first: removed ones are
    // skipped and new ones wait for the next frame.
    std::vector<int> ids;
    for (auto& [id, step] : steps_) ids.push_back(id);
    for (int id : ids) {
        auto it = steps_.find(id);
        if (it == steps_.end()) continue;
        Step step = it->second;  // copy: the step may remove itself
        // A step that returns false is finished and gets dropped.
        if (!step()) remove(id);
    }
}

void waitForLoadActivity(int ms) {
    if (net::Http::instance().active() > 0) net::Http::instance().waitForActivity(ms);
    WorkerPool::instance().waitForProgress(ms);
}

}  // namespace assets
