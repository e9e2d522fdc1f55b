#pragma once

// A control that can be started, stopped, paused, resumed, reset and destroyed.
class IControllable {
  public:
    virtual ~IControllable() = default;

    // The one-time set-up has run.
    virtual bool isInitialized() const = 0;
    // Pause took effect and neither Resume nor Start has followed.
    virtual bool isPaused() const = 0;
    // Started and not stopped.
    virtual bool isRunning() const = 0;

    // Stop if running and release the control's listeners.
    virtual void Destroy() = 0;
    // When running and not paused: stop reacting, remember the pause.
    virtual void Pause() = 0;
    // Run the set-up if needed and stop if running.
    virtual void Reset() = 0;
    // When running and paused: react again.
    virtual void Resume() = 0;
    // Run the set-up if needed, reset if running, start reacting.
    virtual void Start() = 0;
    // When running: stop reacting.
    virtual void Stop() = 0;
};
