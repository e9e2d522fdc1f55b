#pragma once
#include <functional>
#include <map>

namespace assets {

// Runs the event-thread side of the loaders once a frame (input phase, after the network):
// each registered step applies what the workers and downloads have finished. A step that
// returns false is done and is dropped. The pump is on the frame loop only while it has steps.
class LoadPump {
  public:
    using Step = std::function<bool()>;

    static LoadPump& instance();

    int add(Step step);
    void remove(int id);
    bool idle() const { return steps_.empty(); }
    // Runs every step once (the frame loop calls this; tests may too).
    void run();
    // Drops every step (a restart of the program in one process).
    void reset();

  private:
    std::map<int, Step> steps_;
    int nextId_ = 1;
    int frameWork_ = 0;
};

// Waits a little for decoding or downloads to move on (tests and benchmarks only).
void waitForLoadActivity(int ms);

}  // namespace assets
