#include "MathHelpers.h"

#include <cmath>

#include "MathTables.h"
#include "RandomGenerator.h"

namespace {

typedef char FloatIsFourBytes[sizeof(float) == sizeof(unsigned int) ? 1 : -1];

// The one generator every random number of the game comes from.
RandomGenerator generator;

int degreeOf(int angle)
{
    // Into 0..65535 (a negative angle counts back from a full turn), then
    // down to the degree that contains it: about 182 units per degree.
    const int reduced = ((angle % ANGLE_UNITS) + ANGLE_UNITS) % ANGLE_UNITS;
    return reduced * 360 / ANGLE_UNITS;
}

}  // namespace

float tableSin(int angle)
{
    return FLOAT_SIN_TABLE[degreeOf(angle)];
}

float tableCos(int angle)
{
    return FLOAT_COS_TABLE[degreeOf(angle)];
}

int angleOf(int a, int b)
{
    // Each step keeps its precision: float atan2, then the ten-digit 2 pi.
    const double ad = static_cast<double>(static_cast<float>(a));
    const double bd = static_cast<double>(static_cast<float>(b));
    const float r = static_cast<float>(std::atan2(ad, bd));
    const float units = static_cast<float>(static_cast<double>(r) * 65536.0 / 6.283185307);
    return static_cast<int>(units);
}

void seedRandom(unsigned int seed)
{
    generator.seed(seed);
}

int randomRange(int lo, int hi)
{
    return lo + generator.next() % (hi - lo + 1);
}

float randomUnit()
{
    return static_cast<float>(randomRange(0, 4096)) * (1.0f / 4096.0f);
}
