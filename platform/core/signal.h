#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace core {

// A connection that undoes itself: it disconnects its slot when destroyed or reset, and
// does nothing when the signal has already gone. Hold one as a member instead of keeping a
// slot number and a disconnect call in the destructor. Move-only.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    explicit ScopedConnection(std::function<void()> disconnect)
        : disconnect_(std::move(disconnect)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { disconnect(); }

    void disconnect() {
        if (auto undo = std::exchange(disconnect_, nullptr)) undo();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

  private:
    std::function<void()> disconnect_;
};

// A list of callbacks. Slots may connect or disconnect while the signal is emitted;
// a slot disconnected during an emission is not called afterwards in that emission.
template <typename... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    // A copy has the same slots; scoped connections still undo only the original's.
    Signal(const Signal& other) : state_(std::make_shared<State>(*other.state_)) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) state_ = std::make_shared<State>(*other.state_);
        return *this;
    }

    int connect(Slot slot) {
        int id = state_->nextId++;
        state_->slots.emplace(id, std::move(slot));
        return id;
    }
    // Connects for the life of the returned object.
    [[nodiscard]] ScopedConnection connectScoped(Slot slot) {
        const int id = connect(std::move(slot));
        std::weak_ptr<State> state = state_;
        return ScopedConnection([state, id] {
            if (auto alive = state.lock()) alive->slots.erase(id);
        });
    }
    void disconnect(int id) { state_->slots.erase(id); }
    void clear() { state_->slots.clear(); }
    bool empty() const { return state_->slots.empty(); }
    std::size_t size() const { return state_->slots.size(); }

    void emit(Args... args) {
        // Held: a slot may destroy the object that owns this signal.
        std::shared_ptr<State> state = state_;
        int last = state->nextId;
        for (auto it = state->slots.begin(); it != state->slots.end() && it->first < last;) {
            int id = it->first;
            Slot slot = it->second;
            slot(args...);
            it = state->slots.upper_bound(id);
        }
    }

  private:
    struct State {
        std::map<int, Slot> slots;
        int nextId = 1;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace core
