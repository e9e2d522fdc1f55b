#include "boot.h"

namespace app {

void boot() {}

}  // namespace app
