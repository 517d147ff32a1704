// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tavo {

// xoshiro256** with its own bounded draw, so that a seed gives the same deal
// with every compiler and standard library.
class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    // Uniform integer in 0 .. bound-1 (bound >= 1), unbiased by rejection.
    int bounded(int bound);

private:
    std::uint64_t s_[4] = {};
};

// Where deals and reshuffles draw their cards from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called at the start of every deal and reshuffle.
    virtual void seedFromClock() = 0;
    // Uniform integer in 0 .. bound-1.
    virtual int bounded(int bound) = 0;
};

// The game's default: reseeded from the clock at every deal.
class ClockRandom : public RandomSource {
public:
    void seedFromClock() override;
    int bounded(int bound) override { return gen_.bounded(bound); }

private:
    Xoshiro256 gen_;
};

// Fixed seed for tests, demos and benchmarks: one seed gives a whole sequence
// of deals; the clock is ignored.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
    void seedFromClock() override {}
    int bounded(int bound) override { return gen_.bounded(bound); }

private:
    Xoshiro256 gen_;
};

} // namespace tavo
