#pragma once

namespace app {

// Creates the application's entry object once the host has started.
void boot();
// Destroys the entry object and everything it owns while the host still runs, so that
// textures and sounds go before the output and the audio device they belong to.
void shutdown();
// Zentrova's settings back to the values a fresh process starts with.
void resetSettings();

}  // namespace app
