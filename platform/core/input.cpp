/*
 * Holds the one Input object, built when first asked for.
 */
#include "platform/core/input.h"

namespace core {

Input& Input::instance() {
    static Input input;
    return input;
}

}  // namespace core
