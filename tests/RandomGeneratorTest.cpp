// The game's generator against the C library's rand, where that library is
// glibc: the same numbers for every seed, draw for draw.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "MathHelpers.h"
#include "RandomGenerator.h"

namespace {

#ifdef __GLIBC__

// Compares `draws` numbers after seeding both generators with `seed`; stops
// at the first difference and names it.
void expectSameAsGlibc(unsigned int seed, int draws)
{
    std::srand(seed);
    RandomGenerator ours(seed);
    for (int i = 0; i < draws; ++i) {
        const int expected = std::rand();
        const int got = ours.next();
        if (got != expected) {
            ADD_FAILURE() << "seed " << seed << ", draw " << i << ": " << got << ", glibc " << expected;
            return;
        }
    }
}

TEST(RandomGenerator, EqualsGlibcRandForEverySeed)
{
    ASSERT_EQ(RandomGenerator::RANDOM_MAX, RAND_MAX);
    // Seeds at the edges: 0 (taken as 1), the largest positive word, the
    // seeds glibc stores as negative words, and the largest of all.
    const unsigned int edges[] = { 0u, 1u, 2u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                                   2147483649u, 3000000000u, 4294967294u, 4294967295u };
    for (unsigned int seed : edges) {
        expectSameAsGlibc(seed, 2000);
    }
    // The seeds a game start can take (its update count), and seeds spread
    // over the whole range by a multiplicative step.
    for (unsigned int seed = 3; seed < 3000; ++seed) {
        expectSameAsGlibc(seed, 400);
    }
    unsigned int spread = 12345u;
    for (int i = 0; i < 2000; ++i) {
        spread = spread * 2654435761u + 1u;
        expectSameAsGlibc(spread, 400);
    }
    // Long runs: millions of draws from a few seeds.
    expectSameAsGlibc(1u, 4000000);
    expectSameAsGlibc(2147483648u, 2000000);
}

#else

TEST(RandomGenerator, EqualsGlibcRandForEverySeed)
{
    GTEST_SKIP() << "the C library is not glibc; the game's numbers are compared with glibc's on a glibc build";
}

#endif

TEST(RandomGenerator, SeedingAgainRestartsTheSequence)
{
    RandomGenerator g(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(g.next());
    }
    g.seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(g.next(), first[i]) << "draw " << i;
    }
    // 0 is taken as 1, as srand takes it.
    RandomGenerator zero(0);
    RandomGenerator one(1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(zero.next(), one.next()) << "draw " << i;
    }
}

TEST(RandomGenerator, TheHelpersDrawFromTheGamesGenerator)
{
    // seedRandom restarts the helpers' generator; randomRange takes one
    // number from it, whatever the C library's rand is doing.
    RandomGenerator predicted(2718);
    seedRandom(2718);
    std::srand(99);
    EXPECT_EQ(randomRange(0, 999), predicted.next() % 1000);
    std::rand();
    EXPECT_EQ(randomRange(-50, 50), -50 + predicted.next() % 101);
}

}  // namespace
