#pragma once
#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace core {

class EventDispatcher;

// An event: a plain string type with optional data. The string is the contract.
struct Event {
    explicit Event(std::string eventType, bool bubbling = false, std::any eventData = {})
        : type(std::move(eventType)), bubbles(bubbling), data(std::move(eventData)) {}
    virtual ~Event() = default;

    std::string type;
    bool bubbles = false;
    std::any data;
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;

    void stopPropagation() { propagationStopped = true; }
    void stopImmediatePropagation() { propagationStopped = immediateStopped = true; }
    void preventDefault() { defaultPrevented = true; }

    bool propagationStopped = false;
    bool immediateStopped = false;
    bool defaultPrevented = false;
};

// Identifies a listener so that adding it twice keeps one, and removing it finds it.
struct ListenerKey {
    const void* owner = nullptr;
    int tag = 0;
    bool operator==(const ListenerKey&) const = default;
    bool valid() const { return owner != nullptr; }
};

class EventDispatcher {
  public:
    using Listener = std::function<void(Event&)>;

    virtual ~EventDispatcher() = default;

    // Adds a listener; with a valid key, adding the same (type, key) again changes nothing.
    // Higher priorities are called first; equal ones in the order they were added.
    // Returns an id that removes the listener.
    int addEventListener(const std::string& type, Listener listener, ListenerKey key = {},
                         int priority = 0);
    void removeEventListener(const std::string& type, ListenerKey key);
    void removeEventListenerById(int id);
    // Removes every listener of the type, or every listener at all for an empty type.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;

    // Delivers the event to this object, then, when it bubbles, to each ancestor in turn.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

  protected:
    // The next object on the bubbling path, or null.
    virtual EventDispatcher* eventParent() const { return nullptr; }
    // Delivers along a path that starts at the target; layers that must keep the path
    // alive during the dispatch build it themselves and call this.
    static void deliver(Event& event, std::span<EventDispatcher* const> path);
    // Calls this object's listeners of the event's type (a snapshot taken now).
    void invokeListeners(Event& event);

  private:
    struct Entry {
        int id;
        std::string type;
        // Shared, so that a dispatch's snapshot copies a pointer, never the callable (whose
        // captures may not fit std::function's own small buffer).
        std::shared_ptr<Listener> listener;
        ListenerKey key;
        int priority;
    };
    std::vector<Entry> listeners_;
    static int nextListenerId_;
};

}  // namespace core
