#pragma once
// Coin sums. Every place that adds coins to the balance (or takes them) goes through AddCoins, so a
// balance near the int limit saturates there instead of overflowing into a negative one.

#include <algorithm>
#include <limits>

// balance + amount, held within the int range: the largest int at most, the smallest at least.
inline int AddCoins(int balance, long long amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
