#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace assets {

// A fixed set of threads that decode files off the event thread. Jobs must not touch the
// display layers, the log or anything else of the event thread; they hand their results
// back through state the event thread polls (see LoadPump).
class WorkerPool {
  public:
    // The shared pool, one thread per core (at least 2).
    static WorkerPool& instance();

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);
    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
    // Blocks until a job ends or `ms` have passed; returns at once when no job is queued
    // or running (tests, and benchmarks that wait for a load).
    void waitForProgress(int ms);
    // No job queued or running.
    bool idle();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable progress_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    unsigned long finished_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace assets
