#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace core {

enum class LogLevel { Debug, Info, Warning, Error };

// Every line goes to stderr, stamped with the virtual time. Debug lines can be silenced
// (--quiet). Observers see every line, silenced or not, so scripts and tests can wait for one.
//
// Warnings are for recoverable misses that are a fault all the same: a tween on a property its
// target lacks, an asset looked up and missing, event data of a type its receiver does not
// take. The program carries on; a test of a walk through the program can assert that none was
// written. warnOnce writes each distinct message once per run of the program.
class Log {
  public:
    using Observer = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view message);
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void warnOnce(std::string_view message);
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    // Lines written on any thread but the event thread (the one that first used the log) are
    // kept and delivered on the event thread, by its next line or by deliverDeferred().
    static void deliverDeferred();

    static void setQuiet(bool quiet);
    static void setEcho(bool echo);  // false: nothing reaches stderr (tests)

    static int addObserver(Observer observer);
    static void removeObserver(int id);
};

}  // namespace core
