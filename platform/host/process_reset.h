#pragma once

namespace host {

// Puts the process back as it was before the program first started, so that it can be
// started again in the same process (the test harness boots it several times): runs every
// module's reset of core::ResetRegistry (the latest added first), then empties the frame
// loop, sets the virtual clock to zero, disconnects the input signals, resets the runtime,
// reseeds the random source and un-silences the log. Call it with no Host alive.
void resetProcessState();

}  // namespace host
