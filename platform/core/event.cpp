/*
 * Keeps a list of listeners per object, sorted by falling priority, and runs events through it.
 * dispatchEvent works out the path from the target upwards, and deliver walks it, setting
 * currentTarget before invokeListeners calls the matching entries. The path is fixed before the
 * first listener runs and holds raw pointers, so the objects on it must stay alive until delivery
 * ends. Listener ids come from one counter shared across dispatchers.
 */
#include "platform/core/event.h"

#include <algorithm>
#include <array>

namespace core {

int EventDispatcher::nextListenerId_ = 1;

int EventDispatcher::addEventListener(const std::string& type, Listener listener, ListenerKey key,
                                      int priority) {
    if (key.valid()) {
        for (const Entry& e : listeners_) {
            // The listener and priority passed in are dropped here; to change either, remove the
            // key first.
            if (e.type == type && e.key == key) return e.id;
        }
    }
    Entry entry{nextListenerId_++, type, std::make_shared<Listener>(std::move(listener)), key,
                priority};
    // Keep the list sorted by priority, descending; stable for equal priorities.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const Entry& e) { return e.priority < priority; });
    int id = entry.id;
    // With priorities 5, 0, 0 in the list, a new 3 lands before the first 0 and a new 0 goes to
    // the end.
    listeners_.insert(pos, std::move(entry));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key) {
    // A default key matches the listeners of this type that were added without one.
    std::erase_if(listeners_, [&](const Entry& e) { return e.type == type && e.key == key; });
}

void EventDispatcher::removeEventListenerById(int id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        listeners_.clear();
        return;
    }
    std::erase_if(listeners_, [&](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.bubbles) {
        EventDispatcher* const target = this;
        deliver(event, {&target, 1});
        return;
    }
    std::vector<EventDispatcher*> path{this};
    if (event.bubbles) {
        for (EventDispatcher* p = eventParent(); p != nullptr; p = p->eventParent()) {
            path.push_back(p);
        }
    }
    deliver(event, path);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::deliver(Event& event, std::span<EventDispatcher* const> path) {
    if (path.empty()) return;
    event.target = path.front();
    for (EventDispatcher* node : path) {
        event.currentTarget = node;
        node->invokeListeners(event);
        // Tested after the node's listeners have run, so stopPropagation still lets the others on
        // the same node hear the event.
        if (event.propagationStopped || !event.bubbles) break;
    }
}

void EventDispatcher::invokeListeners(Event& event) {
    // The snapshot lives on the stack while it is small (every frame's "enterFrame" has one
    // listener), so an ordinary dispatch allocates nothing.
    constexpr std::size_t kInline = 4;
    std::array<std::shared_ptr<Listener>, kInline> inlineSnapshot;
    std::vector<std::shared_ptr<Listener>> snapshot;
    std::size_t count = 0;
    for (const Entry& e : listeners_) {
        if (e.type != event.type) continue;
        if (count < kInline) {
            // Sharing ownership keeps the callable alive if a listener removes itself or others;
            // one removed during the dispatch is still called this time, and one added waits for
            // the next.
            inlineSnapshot[count] = e.listener;
        } else {
            if (snapshot.empty()) {
                snapshot.reserve(listeners_.size());
                // The fifth match moves the four inline ones over first, which keeps the priority
                // order.
                snapshot.assign(inlineSnapshot.begin(), inlineSnapshot.end());
            }
            snapshot.push_back(e.listener);
        }
        ++count;
    }
    const std::span<std::shared_ptr<Listener>> listeners =
        count <= kInline ? std::span<std::shared_ptr<Listener>>(inlineSnapshot.data(), count)
                         : std::span<std::shared_ptr<Listener>>(snapshot);
    for (const std::shared_ptr<Listener>& listener : listeners) {
        (*listener)(event);
        if (event.immediateStopped) break;
    }
}

}  // namespace core
