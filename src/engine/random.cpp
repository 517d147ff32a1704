// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>
#include <limits>

namespace tavo {

namespace {
// Each call advances the caller's `x`, so successive calls give different words.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    // Valid only for k from 1 to 63; the calls use 7 and 45.
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Xoshiro256::reseed(std::uint64_t seed) {
    // The seed is passed by reference and advanced, so the four state words come from four
    // successive draws.
    for (auto& word : s_)
        word = splitmix64(seed);
}

std::uint64_t Xoshiro256::next() {
    // The output is taken from the state before it is updated.
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Xoshiro256::bounded(int bound) {
    // A bound of 0 or 1 leaves a single possible answer.
    if (bound <= 1)
        return 0;
    const auto n = static_cast<std::uint64_t>(bound);
    // Accept only draws below the largest multiple of n, so every residue is equally likely.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t x = next();
    while (x >= limit)
        x = next();
    return static_cast<int>(x % n);
}

void ClockRandom::seedFromClock() {
    // Nanoseconds since the epoch, cast to unsigned, become the seed; two deals reseeded at the
    // same clock tick get the same seed.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    gen_.reseed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

} // namespace tavo
