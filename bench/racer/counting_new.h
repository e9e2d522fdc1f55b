#pragma once
// Heap allocations through operator new in the whole program so far: the racer benchmarks
// link counting_new.cpp, which replaces the program's operator new with a counting one.
namespace racerbench {
long long allocations();
}
