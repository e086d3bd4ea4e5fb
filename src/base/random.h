#pragma once
// Random whole numbers for the game, from a seed so that runs repeat exactly.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // A whole number in [min, max_exclusive); min itself when the range is empty.
    int Range(int min, int max_exclusive);

private:
    std::uint64_t Next();
    std::uint64_t state_ = 0;
};

}  // namespace platform
