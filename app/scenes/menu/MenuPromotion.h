#pragma once
#include <functional>

// The menu's door to the promotion list. The menu starts a check on every build and hands
// it the callback that shows the promotion and parents' buttons once a list has loaded.
// Until the promotion list is built, no check runs and the callback is never called, so
// those two buttons stay hidden.
namespace MenuPromotion {

void startCheck(std::function<void()> onListLoaded);

}  // namespace MenuPromotion
