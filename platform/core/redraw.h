#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace core {

// Whether the frame being made is drawn. In a window a frame in which no display layer's
// picture changed is neither drawn nor presented, so a still screen costs next to nothing;
// headless every frame is drawn.
//
// Each display layer registers a probe that says whether its picture changed since it last
// drew (it must not clear its own record: it learns that it drew when it draws). Anything
// else that spoils the shown picture (a window exposed, resized or shown again, a new GPU
// context) calls request(). The host decides once a frame, at the start of rendering; the
// layers draw only when drawing() says so.
class Redraw {
  public:
    using Probe = std::function<bool()>;

    static Redraw& instance();

    int addProbe(Probe probe);
    void removeProbe(int id);

    // The next frame is drawn whatever the probes say.
    void request() { requested_ = true; }

    // Called by the host at the start of the frame's rendering: the frame is drawn when
    // `always`, when requested, or when a probe reports a change. `suppressed` (a hidden
    // or minimised window) draws nothing and keeps any request for later.
    bool decide(bool always, bool suppressed = false);
    // While no host decides (a layer tested on its own), every frame is drawn.
    bool drawing() const { return !hostDecides_ || drawing_; }
    void setHostDecides(bool decides) { hostDecides_ = decides; }
    // Frames drawn since the start (or the last reset).
    std::uint64_t framesDrawn() const { return framesDrawn_; }

    // Back to the start: no probes, nothing requested, nothing drawn.
    void reset();

  private:
    std::map<int, Probe> probes_;
    int nextId_ = 1;
    bool requested_ = true;
    bool drawing_ = false;
    bool hostDecides_ = false;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace core
