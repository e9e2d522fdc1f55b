#pragma once
// Heap allocations through operator new in the whole program so far (every thread). A
// program that lists counting_new.cpp among its own sources gets the counting operator new;
// keep it out of programs that do not count.
namespace testsupport {
long long allocationCount();
}
