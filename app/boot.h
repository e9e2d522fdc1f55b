#pragma once
#include "platform/host/app_setup.h"

namespace app {

// What the application asks of the host: its stage, the screen shapes its layout is made
// for (from 4:3 to the stage's own 16:9, the shapes its visible-edge arithmetic covers) and
// the global asset folders it cannot start without.
host::AppSetup appSetup();

// Creates the application's entry object once the host has started.
void boot();
// Destroys the entry object and everything it owns while the host still runs, so that
// textures and sounds go before the output and the audio device they belong to.
void shutdown();
// Zentrova's settings back to the values a fresh process starts with.
void resetSettings();

}  // namespace app
