/*
 * Drives the program with random input for a set stretch of virtual time and records what happens.
 * runSoak() builds a Monkey, whose run() starts one harness after another until the time is spent.
 * Within a run, each turn performs one random action, notes which places are showing and takes any
 * heap samples that are due. All of it writes into one SoakReport, which describe() turns into
 * text. The clock, the random generator and the storage directory carry over from run to run,
 * while the harness is new each time.
 */
#include "tests/soak/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "platform/host/runtime.h"
#include "tests/soak/live_heap.h"
#include "tests/soak/visible_controls.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace soak {
namespace {

// Mixes in one byte in five. As a pixel has four bytes, the step of 5 moves through the channels:
// byte 0 is red, 5 green, 10 blue, 15 alpha. A change confined to skipped bytes leaves the hash as
// it was.
std::uint64_t frameHash(const core::Image& image) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < image.rgba.size(); i += 5)
        h = (h ^ image.rgba[i]) * 1099511628211ull;
    return h;
}

const char* const kTexts[] = {"Tom",
                              "ANNA",
                              "zoë",
                              "日本語",
                              "🐉🐉",
                              "1234567890",
                              "a very long name that no field should hold whole",
                              "'; --",
                              ""};
// "back" is not listed because act() gives it a share of its own.
const char* const kKeys[] = {"enter", "backspace", "space", "a", "z", "7"};

class Monkey {
  public:
    // Keeps references to both arguments, so they must outlive the Monkey.
    Monkey(const SoakOptions& options, SoakReport& report)
        : options_(options), report_(report), random_(options.seed), storage_("vardel2-soak") {}

    void run() {
        const double budgetMs = options_.minutes * 60000;
        while (elapsedMs_ < budgetMs) {
            // Profiles take turns by run number, so the list must not be empty: the remainder
            // would divide by zero.
            const std::string& profile =
                options_
                    .profiles[static_cast<std::size_t>(report_.runs) % options_.profiles.size()];
            // The last run gets only what is left: with 60 minutes in all and 25 per run, the runs
            // get 25, 25 and 10.
            runProgram(profile, std::min(budgetMs - elapsedMs_, options_.runMinutes * 60000));
        }
        report_.virtualMinutes = elapsedMs_ / 60000;
    }

  private:
    void runProgram(const std::string& profile, double budgetMs) {
        ++report_.runs;
        // The run number is added to the seed, so each run passes the program a different one.
        testsupport::Harness harness(testsupport::HarnessOptions{
            .device = profile,
            .appDir = {},
            .args = {"--seed", std::to_string(options_.seed + std::uint64_t(report_.runs)),
                     "--storage-dir", storage_.path().string(), "--quiet"},
            .boot = true,
            .echoLog = false});
        if (!harness.started()) {
            report_.errors.push_back("run " + std::to_string(report_.runs) + " (" + profile +
                                     ") did not start");
            elapsedMs_ += budgetMs;  // nothing more can be learnt from this run
            return;
        }
        // Points at a local object, so it is valid only until this function ends and is cleared
        // below.
        harness_ = &harness;
        // With no places remembered, those showing at the start of this run count as new arrivals.
        places_.clear();
        lastAnswerMs_ = 0;
        runStartMs_ = elapsedMs_;
        while (!harness.exited() && runMs() < budgetMs) {
            act();
            notePlaces();
            sampleEachMinute();
        }
        if (harness.exited()) ++report_.exitsByBack;
        // Uses the time really spent, as the last action may overrun the budget or the program may
        // exit early.
        elapsedMs_ = runStartMs_ + runMs();
        harness_ = nullptr;
    }

    double runMs() const { return double(host::Runtime::instance().milliseconds()); }
    // Relies on the runtime's clock starting from zero with each harness.
    double totalMs() const { return runStartMs_ + runMs(); }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
    }

    std::string placeName() const { return scene_.empty() ? "(none)" : scene_; }

    // Counts arrivals, not time spent: a place scores only if it was absent at the previous look.
    // The first entry of the list is taken as the scene; when the list is empty, the last known
    // scene stays.
    void notePlaces() {
        std::vector<std::string> now = currentPlaces();
        std::set<std::string> current(now.begin(), now.end());
        bool sceneArrived = !now.empty() && (scene_ != now.front());
        for (const std::string& place : current) {
            if (!places_.count(place)) ++report_.placesVisited[place];
        }
        if (current != places_) lastAnswerMs_ = runMs();
        places_ = std::move(current);
        if (!now.empty()) scene_ = now.front();
        if (sceneArrived && scene_ == "Menu") {
            harness_->wait(1.5);  // let the menu settle before measuring
            report_.heapOnMenu.push_back({totalMs() / 60000, liveHeapBytes(), scene_});
        }
    }

    void sampleEachMinute() {
        // One action can cross several minute marks, hence a loop. With 1 minute sampled and the
        // total at 185000 ms, it passes 120000 and 180000, adds two samples and stops before
        // 240000.
        while (totalMs() >= (nextMinute_ + 1) * 60000) {
            ++nextMinute_;
            report_.heapEachMinute.push_back({totalMs() / 60000, liveHeapBytes(), scene_});
            if (options_.log) {
                std::printf("soak: minute %d, run %d, %s, live heap %.1f MB, %zu places\n",
                            nextMinute_, report_.runs, scene_.c_str(),
                            double(liveHeapBytes()) / 1e6, report_.placesVisited.size());
                std::fflush(stdout);
            }
        }
    }

    void act() {
        ++report_.actions;
        const ShownArea area = shownArea();
        std::vector<Control> controls = visibleControls();
        // One roll picks the action, and each limit below is cumulative: 0.65 to 0.74 gives drags
        // 9%. With no controls showing, a roll under 0.55 falls through to the tap anywhere in the
        // area.
        const double roll = uniform(0, 1);
        if (roll < 0.55 && !controls.empty()) {
            tapControl(controls[std::uniform_int_distribution<std::size_t>(
                           0, controls.size() - 1)(random_)],
                       controls.size());
        } else if (roll < 0.65) {
            harness_->tap(uniform(area.left, area.right), uniform(area.top, area.bottom));
        } else if (roll < 0.74) {
            harness_->drag(uniform(area.left, area.right), uniform(area.top, area.bottom),
                           uniform(area.left, area.right), uniform(area.top, area.bottom),
                           uniform(0.05, 0.8));
        } else if (roll < 0.79) {
            pinch(area);
        } else if (roll < 0.83) {
            const double x = uniform(area.left, area.right), y = uniform(area.top, area.bottom);
            harness_->press(x, y);
            harness_->wait(uniform(0.5, 2));
            harness_->release(x, y);
        } else if (roll < 0.87) {
            harness_->text(pick(kTexts));
        } else if (roll < 0.90) {
            harness_->key(pick(kKeys));
        } else if (roll < 0.92) {
            harness_->deactivate();
            harness_->wait(uniform(0.1, 3));
            harness_->activate();
        } else if (roll < 0.92 + options_.backKeyShare) {
            harness_->key("back");
        } else {
            // Takes what the back key leaves: with a share of 0.01, rolls from 0.93 up, or 7%.
            harness_->wait(uniform(0.2, 4));
        }
    }

    void tapControl(const Control& control, std::size_t controlsShown) {
        const std::uint64_t before = frameHash(harness_->frame());
        const std::size_t logBefore = harness_->logLines().size();
        // Aims at the middle 40% of each side, clear of the edges: a control at x 100, 50 wide, is
        // hit between 115 and 135.
        harness_->tap(control.x + control.width * uniform(0.3, 0.7),
                      control.y + control.height * uniform(0.3, 0.7));
        harness_->wait(0.4);
        if (harness_->exited()) return;
        if (frameHash(harness_->frame()) != before || harness_->logLines().size() != logBefore ||
            currentPlaces() != std::vector<std::string>(places_.begin(), places_.end())) {
            lastAnswerMs_ = runMs();
            return;
        }
        // Only an unanswered tap on a control can report this. With a limit of 30 s and the last
        // answer at 100000 ms, such a tap at 130500 ms is reported.
        if (runMs() - lastAnswerMs_ > options_.stuckSeconds * 1000) {
            report_.stuck.push_back({totalMs() / 60000, placeName(), controlsShown});
            lastAnswerMs_ = runMs();  // one report per stuck spell
        }
    }

    void pinch(const ShownArea& area) {
        // The centre stays 100 from each edge, so the area must be at least 200 wide and high.
        const double cx = uniform(area.left + 100, area.right - 100);
        const double cy = uniform(area.top + 100, area.bottom - 100);
        const double from = uniform(20, 150), to = uniform(20, 300);
        const double turn = uniform(-0.8, 0.8);
        harness_->press(cx - from, cy, 0);
        harness_->press(cx + from, cy, 1);
        const int steps = std::uniform_int_distribution<int>(3, 30)(random_);
        // Starts at 1 because the presses were step 0. From 50 to 150 in 4 steps, the
        // half-distance goes 75, 100, 125, 150, so the fingers end exactly where they are
        // released.
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            const double d = from + (to - from) * t, a = turn * t;
            harness_->move(cx - d * std::cos(a), cy - d * std::sin(a), 0);
            harness_->move(cx + d * std::cos(a), cy + d * std::sin(a), 1);
        }
        const double a = turn;
        harness_->release(cx - to * std::cos(a), cy - to * std::sin(a), 0);
        harness_->release(cx + to * std::cos(a), cy + to * std::sin(a), 1);
    }

    const SoakOptions& options_;
    SoakReport& report_;
    std::mt19937_64 random_;
    testsupport::TempDir storage_;  // kept across runs, as a device keeps its saved data
    testsupport::Harness* harness_ = nullptr;
    std::set<std::string> places_;
    std::string scene_;
    // Milliseconds. The first two are on the clock of the whole soak, lastAnswerMs_ on that of the
    // current run, which is why each run resets it.
    double elapsedMs_ = 0, runStartMs_ = 0, lastAnswerMs_ = 0;
    // Minutes already sampled, counted across runs.
    int nextMinute_ = 0;
};

}  // namespace

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    Monkey(options, report).run();
    return report;
}

std::string describe(const SoakReport& report) {
    std::ostringstream out;
    out << "soak: " << report.virtualMinutes << " virtual minutes, " << report.actions
        << " actions, " << report.runs << " runs of the program (" << report.exitsByBack
        << " ended by Back)\n";
    out << "places visited (times arrived):\n";
    for (const auto& [place, times] : report.placesVisited)
        out << "  " << place << "  " << times << "\n";
    auto mb = [](std::size_t bytes) { return double(bytes) / 1e6; };
    // A soak shorter than a minute has no samples, and front() and back() need at least one.
    if (!report.heapEachMinute.empty()) {
        out << "live heap at the end of minute 1: " << mb(report.heapEachMinute.front().bytes)
            << " MB (" << report.heapEachMinute.front().place
            << "), of the last minute: " << mb(report.heapEachMinute.back().bytes) << " MB ("
            << report.heapEachMinute.back().place << ")\n";
    }
    if (!report.heapOnMenu.empty()) {
        std::size_t peak = 0;
        for (const HeapSample& s : report.heapOnMenu) peak = std::max(peak, s.bytes);
        out << "live heap on the menu: first " << mb(report.heapOnMenu.front().bytes)
            << " MB (minute " << report.heapOnMenu.front().minute << "), last "
            << mb(report.heapOnMenu.back().bytes) << " MB (minute "
            << report.heapOnMenu.back().minute << "), highest " << mb(peak) << " MB, "
            << report.heapOnMenu.size() << " visits\n";
    }
    for (const StuckState& s : report.stuck)
        out << "STUCK at minute " << s.minute << " on " << s.place << " with " << s.controlsShown
            << " controls shown\n";
    for (const std::string& e : report.errors) out << "ERROR: " << e << "\n";
    return out.str();
}

}  // namespace soak
