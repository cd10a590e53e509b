#pragma once
// The largest single heap allocation made while a probe is alive (the test binary replaces the
// global operator new to feed it), to show that damaged counts allocate nothing big.
#include <cstddef>

namespace testing_support {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    std::size_t Largest() const;
};

}  // namespace testing_support
