/*
 * Runs submitted jobs on a fixed set of threads, taking them in order of arrival. mutex_ guards
 * the queue and the counters; work_ wakes workers for a job or for shutdown, and progress_ wakes
 * callers waiting for a job to end.
 */
#include "platform/assets/worker_pool.h"

#include <algorithm>
#include <chrono>

#include "platform/assets/heap_tuning.h"
#include "platform/core/log.h"

namespace assets {

WorkerPool& WorkerPool::instance() {
    static WorkerPool pool(std::max(2u, std::thread::hardware_concurrency()));
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    core::Log::deliverDeferred();  // the log learns which thread is the event thread first
    returnLargeBlocksToSystem();   // what the workers decode is freed on the event thread
    for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { run(); });
}

// Drops the jobs still queued but waits for those running to finish.
WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

void WorkerPool::waitForProgress(int ms) {
    std::unique_lock lock(mutex_);
    if (jobs_.empty() && busy_ == 0) return;
    // The lock is held from this reading until the wait begins, so no job can end unnoticed in
    // between.
    unsigned long seen = finished_;
    progress_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return finished_ != seen; });
}

bool WorkerPool::idle() {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && busy_ == 0;
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the lock that took the job, so idle() cannot find a job neither queued
            // nor running.
            ++busy_;
        }
        // Runs without the lock so that other workers can take jobs. An exception leaving a job
        // would end the program.
        job();
        job = nullptr;  // release what the job captured before counting it done
        {
            std::lock_guard lock(mutex_);
            --busy_;
            ++finished_;
        }
        progress_.notify_all();
    }
}

}  // namespace assets
