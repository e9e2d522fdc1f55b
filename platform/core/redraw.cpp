#include "platform/core/redraw.h"

namespace core {

Redraw& Redraw::instance() {
    static Redraw redraw;
    return redraw;
}

int Redraw::addProbe(Probe probe) {
    int id = nextId_++;
    probes_.emplace(id, std::move(probe));
    requested_ = true;  // a new layer has never drawn
    return id;
}

void Redraw::removeProbe(int id) {
    if (probes_.erase(id) != 0) requested_ = true;  // what it drew must go
}

bool Redraw::decide(bool always, bool suppressed) {
    drawing_ = false;
    if (suppressed && !always) return false;
    bool changed = always || requested_;
    // Every probe is asked, also after one has answered yes: a probe may keep track.
    for (auto& [id, probe] : probes_) changed = probe() || changed;
    if (changed) {
        drawing_ = true;
        requested_ = false;
        ++framesDrawn_;
    }
    return drawing_;
}

void Redraw::reset() {
    probes_.clear();
    requested_ = true;
    drawing_ = false;
    hostDecides_ = false;
    framesDrawn_ = 0;
}

}  // namespace core
