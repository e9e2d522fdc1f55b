#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    double minutes = 3;  // virtual minutes over all runs of the program
    // The device profile of each run of the program, in turn. The tablet has no Back exit, so
    // it carries most of the soak; on the phone and the desktop Back ends the program, which
    // is then started again on the next profile with the same storage folder.
    std::vector<std::string> profiles = {"tablet-4x3", "phone-16x9", "tablet-4x3", "desktop"};
    double runMinutes = 4;       // a run that did not end by itself ends after this
    double stuckSeconds = 60;    // taps on shown controls unanswered this long: stuck
    double backKeyShare = 0.02;  // of the actions
    bool log = true;             // a line a virtual minute on stdout
};

struct HeapSample {
    double minute = 0;  // virtual minutes since the soak began
    std::size_t bytes = 0;
    std::string place;
};

struct StuckState {
    double minute = 0;
    std::string place;
    std::size_t controlsShown = 0;
};

struct SoakReport {
    std::map<std::string, int> placesVisited;  // place -> times arrived there
    int runs = 0;                              // runs of the program started
    int exitsByBack = 0;                       // runs that ended because Back was pressed
    int actions = 0;
    double virtualMinutes = 0;
    std::vector<HeapSample> heapEachMinute;  // at the end of every virtual minute
    std::vector<HeapSample> heapOnMenu;      // on every arrival on the menu, once it settled
    std::vector<StuckState> stuck;
    std::vector<std::string> errors;  // harness failures, runs that did not start
};

// Runs the whole program headless in this process on a seeded random stream of taps, drags,
// two-finger pinches, long presses, Back keys, typed text, keys, deactivations and
// activations, most of them aimed at the controls the display layers show.
SoakReport runSoak(const SoakOptions& options);

// The report as text, for people.
std::string describe(const SoakReport& report);

}  // namespace soak
