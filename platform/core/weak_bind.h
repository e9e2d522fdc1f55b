#pragma once
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// Calling back into an object that may be gone by the time the call comes.
//
//     button->addEventListener(gpu::events::kTriggered, core::weakBind(this, &Menu::EnterStory));
//     tweener.delayedCall(3.0, core::weakBind(this, &PageManager::TurnOnButton));
//     tweener.delayedCall(0.5, core::weakBind(this, &Board::showStar, 2, "star3"));
//
// The callable holds the object weakly and does nothing once it is gone; while the method
// runs, the object is kept alive (it may remove or dispose itself). Without bound arguments
// the caller's arguments are passed on when the method takes them (an event listener bound to
// `void onTap(core::Event&)`) and dropped when it takes none (`void EnterStory()`); with bound
// arguments the caller's are dropped.
namespace core {

// The typed shared pointer of an object that lives in one, through the
// enable_shared_from_this of any of its bases; null while no shared pointer owns it (in its
// constructor, for example).
template <typename T>
std::shared_ptr<T> sharedFrom(T* object) {
    if (object == nullptr) return nullptr;
    return std::static_pointer_cast<T>(object->weak_from_this().lock());
}

template <typename T>
std::weak_ptr<T> weakFrom(T* object) {
    return sharedFrom(object);
}

namespace detail {
// The method called without the caller's arguments. A call of its own, so that the call
// depends on the caller's argument types: some compilers check a call in a discarded branch
// early when it does not.
template <typename T, typename Method, typename... Given>
void callDropping(T& object, Method method, Given&&...) {
    (object.*method)();
}
}  // namespace detail

template <typename T, typename Method, typename... Bound>
auto weakBind(const std::weak_ptr<T>& object, Method method, Bound&&... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "weakBind takes a method");
    return [weak = object, method,
            args = std::make_tuple(std::forward<Bound>(bound)...)](auto&&... given) {
        std::shared_ptr<T> alive = weak.lock();
        if (!alive) return;
        if constexpr (sizeof...(Bound) > 0) {
            ((void)given, ...);
            std::apply([&](const auto&... a) { ((*alive).*method)(a...); }, args);
        } else if constexpr (std::is_invocable_v<Method, T&, decltype(given)...>) {
            ((*alive).*method)(std::forward<decltype(given)>(given)...);
        } else {
            detail::callDropping(*alive, method, std::forward<decltype(given)>(given)...);
        }
    };
}

template <typename T, typename Method, typename... Bound>
auto weakBind(const std::shared_ptr<T>& object, Method method, Bound&&... bound) {
    return weakBind(std::weak_ptr<T>(object), method, std::forward<Bound>(bound)...);
}

template <typename T, typename Method, typename... Bound>
auto weakBind(T* object, Method method, Bound&&... bound) {
    return weakBind(weakFrom(object), method, std::forward<Bound>(bound)...);
}

// The same for a listener whose event has one known type: the event is cast to EventType and
// passed first, then the bound arguments; an event of another type is ignored.
//
//     thumb->addEventListener(kTouch, core::weakBindEvent<TouchEvent>(this, &Panel::onTouch));
//     // void Panel::onTouch(TouchEvent& event)
//     thumb->addEventListener(kTouch,
//                             core::weakBindEvent<TouchEvent>(this, &Panel::onThumb, thumb.get()));
//     // void Panel::onThumb(TouchEvent& event, Image* thumb)
template <typename EventType, typename T, typename Method, typename... Bound>
auto weakBindEvent(const std::weak_ptr<T>& object, Method method, Bound&&... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "weakBindEvent takes a method");
    return [weak = object, method,
            args = std::make_tuple(std::forward<Bound>(bound)...)](auto& event) {
        auto* typed = dynamic_cast<EventType*>(&event);
        if (typed == nullptr) return;
        std::shared_ptr<T> alive = weak.lock();
        if (!alive) return;
        std::apply([&](auto&... a) { ((*alive).*method)(*typed, a...); }, args);
    };
}

template <typename EventType, typename T, typename Method, typename... Bound>
auto weakBindEvent(const std::shared_ptr<T>& object, Method method, Bound&&... bound) {
    return weakBindEvent<EventType>(std::weak_ptr<T>(object), method,
                                    std::forward<Bound>(bound)...);
}

template <typename EventType, typename T, typename Method, typename... Bound>
auto weakBindEvent(T* object, Method method, Bound&&... bound) {
    return weakBindEvent<EventType>(weakFrom(object), method, std::forward<Bound>(bound)...);
}

}  // namespace core
