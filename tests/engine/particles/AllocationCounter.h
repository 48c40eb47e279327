#pragma once

// Counts every operator new of the test program, so a test can show that a piece of code
// allocates nothing.

#include <cstddef>

namespace engine::testing {

size_t allocationCount();

} // namespace engine::testing
