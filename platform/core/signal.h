#pragma once
#include <functional>
#include <map>
#include <utility>

namespace core {

// A list of callbacks. Slots may connect or disconnect while the signal is emitted;
// a slot disconnected during an emission is not called afterwards in that emission.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    int connect(Slot slot) {
        int id = nextId_++;
        slots_.emplace(id, std::move(slot));
        return id;
    }
    void disconnect(int id) { slots_.erase(id); }
    void clear() { slots_.clear(); }
    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }

    void emit(Args... args) {
        int last = nextId_;
        for (auto it = slots_.begin(); it != slots_.end() && it->first < last;) {
            int id = it->first;
            Slot slot = it->second;
            slot(args...);
            it = slots_.upper_bound(id);
        }
    }

private:
    std::map<int, Slot> slots_;
    int nextId_ = 1;
};

}  // namespace core
