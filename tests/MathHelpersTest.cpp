// The per-degree tables, their lookups, angleOf and the random helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "MathHelpers.h"
#include "MathTables.h"
#include "RandomGenerator.h"

namespace {

// The float tables hold each value rounded to six decimals, written as a
// float literal: print it with six decimals and read that text as a float.
float sixDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return std::strtof(text, nullptr);
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const double SHORT_PI = 3.14159265;

TEST(MathTables, EveryEntryFollowsItsRule)
{
    for (int d = 0; d < TABLE_ENTRIES; ++d) {
        const double radians = d * M_PI / 180.0;
        const float sinF = sixDecimals(std::sin(radians));
        const float cosF = sixDecimals(std::cos(radians));
        // Bit for bit, so that the sign of a zero counts too.
        EXPECT_TRUE(sameBits(FLOAT_SIN_TABLE[d], sinF)) << "float sine " << d << ": " << FLOAT_SIN_TABLE[d];
        EXPECT_TRUE(sameBits(FLOAT_COS_TABLE[d], cosF)) << "float cosine " << d << ": " << FLOAT_COS_TABLE[d];
        EXPECT_EQ(INT_SIN_TABLE[d], static_cast<int>(std::sin(d * SHORT_PI / 180.0) * 1024.0)) << "int sine " << d;
        EXPECT_EQ(INT_COS_TABLE[d], static_cast<int>(std::cos(d * SHORT_PI / 180.0) * 1024.0)) << "int cosine " << d;
    }
}

TEST(MathTables, TellingEntries)
{
    struct Entry {
        const int* table;
        int degree;
        int value;
    };
    // The short pi decides the first three; full precision would give 511,
    // -512 and 512.
    const Entry entries[] = {
        {INT_SIN_TABLE, 150, 512}, {INT_SIN_TABLE, 210, -511}, {INT_COS_TABLE, 300, 511},
        {INT_SIN_TABLE, 1, 17},    {INT_SIN_TABLE, 30, 511},   {INT_SIN_TABLE, 45, 724},
        {INT_SIN_TABLE, 60, 886},  {INT_SIN_TABLE, 90, 1024},  {INT_SIN_TABLE, 330, -512},
        {INT_SIN_TABLE, 359, -17}, {INT_COS_TABLE, 60, 512},   {INT_COS_TABLE, 120, -511},
        {INT_COS_TABLE, 240, -512}, {INT_COS_TABLE, 0, 1024},  {INT_COS_TABLE, 90, 0},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(e.table[e.degree], e.value) << (e.table == INT_SIN_TABLE ? "sine " : "cosine ") << e.degree;
    }
    EXPECT_EQ(static_cast<int>(std::sin(150 * M_PI / 180.0) * 1024.0), 511);

    EXPECT_EQ(FLOAT_SIN_TABLE[1], 0.017452f);
    EXPECT_EQ(static_cast<double>(FLOAT_SIN_TABLE[1]), static_cast<double>(0.017451999709010124f));
    EXPECT_EQ(FLOAT_SIN_TABLE[30], 0.5f);
    EXPECT_EQ(FLOAT_SIN_TABLE[89], 0.999848f);
    EXPECT_EQ(FLOAT_SIN_TABLE[90], 1.0f);
    EXPECT_TRUE(std::signbit(FLOAT_COS_TABLE[270]));
    EXPECT_TRUE(std::signbit(FLOAT_SIN_TABLE[360]));
    EXPECT_FALSE(std::signbit(FLOAT_SIN_TABLE[180]));
    for (const float* table : {FLOAT_SIN_TABLE, FLOAT_COS_TABLE}) {
        EXPECT_EQ(table[360], table[0]);
    }
    EXPECT_EQ(INT_SIN_TABLE[360], INT_SIN_TABLE[0]);
    EXPECT_EQ(INT_COS_TABLE[360], INT_COS_TABLE[0]);
}

TEST(MathHelpers, TableLookupsRoundDownToTheirDegree)
{
    struct Lookup {
        float (*fn)(int);
        int angle;
        float value;
    };
    const Lookup lookups[] = {
        {tableSin, 16384, 1.0f},     {tableSin, 16383, 0.999848f}, {tableCos, 32768, -1.0f},
        {tableCos, 182, 1.0f},       {tableCos, 183, 0.999848f},   {tableSin, -16384, -1.0f},
        {tableCos, -16384, -0.0f},   {tableSin, 65536, 0.0f},      {tableCos, 65536, 1.0f},
        {tableSin, 0, 0.0f},         {tableSin, 65535, -0.017452f}, {tableSin, -1, -0.017452f},
        {tableSin, 49152, -1.0f},    {tableSin, 65536 * 3 + 16384, 1.0f},
        {tableCos, -65536 * 5 - 32768, -1.0f},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(l.fn(l.angle), l.value) << (l.fn == tableSin ? "tableSin " : "tableCos ") << l.angle;
    }
    // -16384 is 49152, degree 270, whose cosine is the negative zero.
    EXPECT_TRUE(std::signbit(tableCos(-16384)));
}

TEST(MathHelpers, AngleOfTruncatesTowardZero)
{
    struct Case {
        int a, b, angle;
    };
    const Case cases[] = {
        {1, 0, 16384},   {0, 1, 0},        {0, -1, 32768},  {-1, 0, -16384},
        {1, 1, 8192},    {-1, -1, -24576}, {0, 0, 0},       {1, -1, 24576},
        {-1, 1, -8192},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(angleOf(c.a, c.b), c.angle) << "angleOf(" << c.a << ", " << c.b << ")";
    }
    // A little past a quarter turn and a little short of a half turn back:
    // both come out truncated toward zero.
    const int nearDown = angleOf(100, -3);
    EXPECT_GT(nearDown, 16384);
    EXPECT_LT(nearDown, 16384 + 400);
    const int nearLeft = angleOf(-5, -1000);
    EXPECT_GT(nearLeft, -32768);
    EXPECT_LT(nearLeft, -32768 + 100);
    const double exactLeft = std::atan2(-5.0, -1000.0) * 65536.0 / (2.0 * M_PI);
    EXPECT_EQ(nearLeft, static_cast<int>(exactLeft));
}

TEST(MathHelpers, RandomRangeStaysInsideItsBounds)
{
    seedRandom(1);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(randomRange(5, 5), 5);
    }
    std::set<int> bits;
    std::set<int> dice;
    for (int i = 0; i < 2000; ++i) {
        bits.insert(randomRange(0, 1));
        dice.insert(randomRange(-3, 3));
    }
    EXPECT_EQ(bits, (std::set<int>{0, 1}));
    EXPECT_EQ(dice, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST(MathHelpers, RandomHelpersDrawOnceFromTheGamesGenerator)
{
    // Replays depend on each helper taking exactly one number from the generator.
    RandomGenerator predicted(1234);
    const int first = predicted.next();
    const int second = predicted.next();
    seedRandom(1234);
    EXPECT_EQ(randomRange(10, 109), 10 + first % 100);
    EXPECT_EQ(randomUnit(), static_cast<float>(second % 4097) / 4096.0f);
}

TEST(MathHelpers, RandomUnitReachesBothEnds)
{
    // Find seeds whose first number gives the two ends of 0..4096.
    unsigned int zeroSeed = 0;
    unsigned int oneSeed = 0;
    for (unsigned int seed = 1; seed < 200000 && (zeroSeed == 0 || oneSeed == 0); ++seed) {
        const int n = RandomGenerator(seed).next() % 4097;
        if (n == 0 && zeroSeed == 0) zeroSeed = seed;
        if (n == 4096 && oneSeed == 0) oneSeed = seed;
    }
    ASSERT_NE(zeroSeed, 0u);
    ASSERT_NE(oneSeed, 0u);
    seedRandom(zeroSeed);
    EXPECT_EQ(randomUnit(), 0.0f);
    seedRandom(oneSeed);
    EXPECT_EQ(randomUnit(), 1.0f);

    seedRandom(1);
    for (int i = 0; i < 5000; ++i) {
        const float u = randomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const float steps = u * 4096.0f;
        ASSERT_EQ(steps, std::floor(steps)) << u << " is not a step of 1/4096";
    }
}

}  // namespace

namespace {

float fromBits(unsigned int bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(FloatBits, ComparisonsAnswerAsTheFloatComparison)
{
    // The zeros, the smallest and largest subnormals and normals, one,
    // the infinities and NaNs of both signs, then random bit patterns (the
    // high bits spread, so that every sign and exponent comes up) and pairs
    // a bit apart.
    std::vector<unsigned int> bits = {0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007FFFFF,
                                      0x807FFFFF, 0x00800000, 0x80800000, 0x3F800000, 0xBF800000,
                                      0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000, 0x7F800001,
                                      0xFFC00000, 0x7FFFFFFF};
    std::srand(77);
    for (int i = 0; i < 1000; ++i) {
        const unsigned int r = (static_cast<unsigned int>(std::rand()) << 16) ^ static_cast<unsigned int>(std::rand());
        bits.push_back(r);
        bits.push_back(r + 1);
        bits.push_back(r ^ FLOAT_SIGN_BIT);
    }
    for (unsigned int x : bits) {
        for (unsigned int y : bits) {
            const float a = fromBits(x);
            const float b = fromBits(y);
            ASSERT_EQ(floatLess(a, b), a < b) << std::hex << x << " < " << y;
            ASSERT_EQ(floatLessEqual(a, b), a <= b) << std::hex << x << " <= " << y;
        }
    }
    EXPECT_EQ(floatBits(1.0f), FLOAT_ONE_BITS);
    EXPECT_EQ(floatBits(-0.0f), FLOAT_SIGN_BIT);
}

}  // namespace
