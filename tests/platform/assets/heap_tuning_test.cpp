// Pictures decoded on the workers and freed on the event thread must not stay in the
// process: glibc would otherwise keep them in the workers' arenas, and the storybook's
// resident memory grew with every page read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <vector>

#include "platform/assets/worker_pool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

constexpr std::size_t kMB = 1024 * 1024;

struct Decoded {
    std::vector<void*> pictures;  // large, freed on the event thread
    std::vector<void*> pins;      // small blocks that stay, as the decoders' own state does
};

// Runs `job` on one of the pool's workers and waits for it.
template <class Job>
auto onWorker(assets::WorkerPool& pool, Job job) {
    std::promise<decltype(job())> result;
    pool.submit([&] { result.set_value(job()); });
    return result.get_future().get();
}

void* touched(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 0x5a, bytes);
    return block;
}

std::size_t heldFreeBytes() {
    return mallinfo2().fordblks;
}

TEST(HeapTuning, PicturesFreedOnTheEventThreadGoBackToTheSystem) {
    assets::WorkerPool pool(1);
    // A first large picture that comes and goes: without the tuning, glibc raises its mmap
    // threshold to this size and keeps every smaller picture inside the worker's arena.
    std::free(onWorker(pool, [] { return touched(12 * kMB); }));

    Decoded decoded = onWorker(pool, [] {
        Decoded d;
        for (int i = 0; i < 8; ++i) {
            d.pictures.push_back(touched(4 * kMB));
            d.pins.push_back(std::malloc(64));
        }
        return d;
    });
    const std::size_t heldBefore = heldFreeBytes();
    for (void* picture : decoded.pictures) std::free(picture);
    EXPECT_LT(heldFreeBytes(), heldBefore + 4 * kMB) << "the freed pictures stay in the process";
    for (void* pin : decoded.pins) std::free(pin);
}

#else

TEST(HeapTuning, PicturesFreedOnTheEventThreadGoBackToTheSystem) {
    GTEST_SKIP() << "glibc's allocator is not in use";
}

#endif

}  // namespace
