#include "base/random.h"

namespace platform {

void Random::Seed(std::uint64_t seed) {
    state_ = seed;
}

// splitmix64: small, fast, and the same sequence on every platform.
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Random::Range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(max_exclusive) - min);
    // Reject the top sliver so every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<long long>(r % span));
}

}  // namespace platform
