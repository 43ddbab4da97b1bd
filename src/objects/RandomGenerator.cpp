#include "RandomGenerator.h"

namespace {

// Park and Miller's minimal standard generator, 16807 x mod (2^31 - 1), by
// Schrage's method so that no product leaves 32 bits: 127773 and 2836 are
// the modulus's quotient and remainder by 16807.
const int MODULUS = 2147483647;
const int MULTIPLIER = 16807;
const int QUOTIENT = 127773;
const int REMAINDER = 2836;

// Draws thrown away after seeding, ten per word of state.
const int WARM_UP_DRAWS = 310;

}  // namespace

const int RandomGenerator::RANDOM_MAX;
const int RandomGenerator::DEGREE;
const int RandomGenerator::SEPARATION;

RandomGenerator::RandomGenerator(unsigned int seedValue)
    : front(0),
      rear(0)
{
    seed(seedValue);
}

void RandomGenerator::seed(unsigned int seedValue)
{
    if (seedValue == 0) {
        seedValue = 1;
    }
    // The seed is taken as a signed 32-bit word, as glibc stores it: seeds
    // of 2^31 and above start from a negative word.
    int word = static_cast<int>(seedValue);
    state[0] = seedValue;
    for (int i = 1; i < DEGREE; ++i) {
        const int hi = word / QUOTIENT;
        const int lo = word % QUOTIENT;
        word = MULTIPLIER * lo - REMAINDER * hi;
        if (word < 0) {
            word += MODULUS;
        }
        state[i] = static_cast<unsigned int>(word);
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < WARM_UP_DRAWS; ++i) {
        next();
    }
}

int RandomGenerator::next()
{
    // Unsigned sums wrap modulo 2^32; the lowest bit, the least random, is
    // dropped.
    state[front] += state[rear];
    const unsigned int value = state[front];
    front = front + 1 == DEGREE ? 0 : front + 1;
    rear = rear + 1 == DEGREE ? 0 : rear + 1;
    return static_cast<int>(value >> 1);
}
