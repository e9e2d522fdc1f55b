#include "platform/core/frame_loop.h"

#include <vector>

#include "platform/core/clock.h"

namespace core {

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

int FrameLoop::add(FramePhase phase, Work work, int rank) {
    int id = nextId_++;
    Entry e{phase, rank, id};
    work_.emplace(e, std::move(work));
    byId_.emplace(id, e);
    return id;
}

int FrameLoop::addPermanent(FramePhase phase, Work work, int rank) {
    int id = add(phase, std::move(work), rank);
    permanent_.insert(id);
    return id;
}

void FrameLoop::remove(int id) {
    permanent_.erase(id);
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    work_.erase(it->second);
    byId_.erase(it);
}

void FrameLoop::runFrame() {
    VirtualClock::instance().advanceFrame();
    runPhases();
}

void FrameLoop::runPhases() {
    // Snapshot ids so work may add or remove entries while the frame runs. The snapshot's
    // storage is reused from frame to frame (a nested run takes a fresh one).
    std::vector<int> ids = std::move(spareIds_);
    ids.clear();
    ids.reserve(work_.size());
    for (auto& [entry, fn] : work_) ids.push_back(entry.id);
    for (int id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        auto fn = work_.at(it->second);  // copy: the entry may be removed by its own work
        fn();
    }
    spareIds_ = std::move(ids);
}

void FrameLoop::clear() {
    for (auto it = byId_.begin(); it != byId_.end();) {
        if (permanent_.count(it->first) != 0) {
            ++it;
            continue;
        }
        work_.erase(it->second);
        it = byId_.erase(it);
    }
}

}  // namespace core
