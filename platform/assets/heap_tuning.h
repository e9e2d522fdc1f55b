#pragma once

namespace assets {

// Files are decoded on the worker threads and their pixels and samples are freed on the
// event thread, often pages later. glibc gives every thread its own arena and, once a large
// mmapped block has been freed, raises its mmap threshold up to that block's size; from then
// on every decoded picture lands inside a worker's arena, and what is freed there stays in
// the process's resident memory. This fixes the threshold (which turns the raising off), so
// large blocks are mapped on their own and go back to the system the moment they are freed.
// Called once before the workers start; safe to call again. Does nothing without glibc.
void returnLargeBlocksToSystem();

// Blocks at least this large are mapped on their own once the above has run.
constexpr unsigned long kLargeBlockBytes = 256 * 1024;

}  // namespace assets
