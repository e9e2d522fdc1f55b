#pragma once
#include <functional>
#include <memory>
#include <string>

// The application-wide log.
class App {
  public:
    App() = delete;

    using LogHook = std::function<void(const std::string& message, bool debug)>;
    struct SetupVars {
        LogHook logFunc;
    };

    // The main clip and the log hook; both stay empty unless Setup is called.
    static inline std::shared_ptr<void> main;
    static inline LogHook logHook;

    static void Setup(std::shared_ptr<void> mainClip, const SetupVars& vars);
    // Passes both to the hook when one is set; otherwise writes a debug line unless `debug`.
    static void Log(const std::string& message, bool debug = false);
};
