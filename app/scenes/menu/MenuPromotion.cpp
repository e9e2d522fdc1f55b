#include "scenes/menu/MenuPromotion.h"

namespace MenuPromotion {

void startCheck(std::function<void()>) {}

}  // namespace MenuPromotion
