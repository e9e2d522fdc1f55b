#pragma once
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace core {

// The fixed order of work inside one logical frame (1/60 s).
enum class FramePhase {
    Input,       // queued input events are delivered
    Tween,       // tween engine and its delayed calls
    FrameClock,  // display layer's frame clock: clips, particles, delayed calls
    PerFrame,    // per-frame events of both display layers
    Render,      // GPU layer, then the classic layer above it
    Present,     // the finished frame is shown or captured
};

// Modules register their per-frame work here; the host runs one frame at a time.
// Within a phase, work runs in order of the given rank, then of registration.
class FrameLoop {
  public:
    using Work = std::function<void()>;

    static FrameLoop& instance();

    int add(FramePhase phase, Work work, int rank = 0);
    // Work of a process-wide module (an engine singleton) that must survive clear(), which
    // otherwise ends everything registered, as when the program is started again in-process.
    int addPermanent(FramePhase phase, Work work, int rank = 0);
    void remove(int id);

    // Advances the virtual clock by one frame, then runs every phase in order.
    void runFrame();
    // Runs the phases without advancing time (used for the very first frame).
    void runPhases();

    void clear();
    // Work registered and not removed, other than the permanent work.
    std::size_t transientCount() const { return byId_.size() - permanent_.size(); }

  private:
    struct Entry {
        FramePhase phase;
        int rank;
        int id;
        bool operator<(const Entry& o) const {
            if (phase != o.phase) return phase < o.phase;
            if (rank != o.rank) return rank < o.rank;
            return id < o.id;
        }
    };
    std::map<Entry, Work> work_;
    std::map<int, Entry> byId_;
    std::set<int> permanent_;
    int nextId_ = 1;
    std::vector<int> spareIds_;  // the last frame's snapshot, kept for its capacity
};

}  // namespace core
