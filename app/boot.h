#pragma once

namespace app {

// Creates the application's entry object once the host has started.
void boot();

}  // namespace app
