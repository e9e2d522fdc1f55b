#include "platform/core/event.h"

#include <algorithm>

namespace core {

int EventDispatcher::nextListenerId_ = 1;

int EventDispatcher::addEventListener(const std::string& type, Listener listener, ListenerKey key,
                                      int priority) {
    if (key.valid()) {
        for (const Entry& e : listeners_) {
            if (e.type == type && e.key == key) return e.id;
        }
    }
    Entry entry{nextListenerId_++, type, std::move(listener), key, priority};
    // Keep the list sorted by priority, descending; stable for equal priorities.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const Entry& e) { return e.priority < priority; });
    int id = entry.id;
    listeners_.insert(pos, std::move(entry));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key) {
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

void EventDispatcher::deliver(Event& event, const std::vector<EventDispatcher*>& path) {
    if (path.empty()) return;
    event.target = path.front();
    for (EventDispatcher* node : path) {
        event.currentTarget = node;
        node->invokeListeners(event);
        if (event.propagationStopped || !event.bubbles) break;
    }
}

void EventDispatcher::invokeListeners(Event& event) {
    std::vector<std::pair<int, Listener>> snapshot;
    for (const Entry& e : listeners_) {
        if (e.type == event.type) snapshot.emplace_back(e.id, e.listener);
    }
    for (auto& [id, listener] : snapshot) {
        listener(event);
        if (event.immediateStopped) break;
    }
}

}  // namespace core
