#ifndef ORVANDELLE_RANDOM_H
#define ORVANDELLE_RANDOM_H

#include <cstdint>

// A small fixed generator, so that every run draws the same stars and noise
// on every machine (the standard distributions differ between libraries).
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}

    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 <= value < 1
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    // lo <= value <= hi
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint32_t state;
};

#endif
