#pragma once
// Heap allocations through operator new in the whole test program so far (every thread).
long long allocationCount();
