#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace assetgen {

// Runs fn(0) .. fn(count - 1) on up to `threads` workers; returns when all are done. Each index
// runs exactly once, so results that are stored by index come out the same in any order.
inline void parallelFor(std::size_t count, unsigned threads,
                        const std::function<void(std::size_t)>& fn) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<std::size_t> nextIndex{0};
    auto worker = [&] {
        for (std::size_t i = nextIndex++; i < count; i = nextIndex++) fn(i);
    };
    std::vector<std::thread> pool;
    const std::size_t n = std::min<std::size_t>(threads, count);
    for (std::size_t t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}

}  // namespace assetgen
