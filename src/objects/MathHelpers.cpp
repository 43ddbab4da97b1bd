#include "MathHelpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MathTables.h"

namespace {

typedef char FloatIsFourBytes[sizeof(float) == sizeof(unsigned int) ? 1 : -1];

const unsigned int FLOAT_MAGNITUDE = ~FLOAT_SIGN_BIT;
const unsigned int FLOAT_INFINITY_BITS = 0x7F800000u;

bool isNan(unsigned int bits)
{
    return (bits & FLOAT_MAGNITUDE) > FLOAT_INFINITY_BITS;
}

// Floats other than NaN in the order of ints: the magnitude bits grow with
// the magnitude, so a negative float takes its magnitude's negative (both
// zeros become 0).
int orderOf(unsigned int bits)
{
    const int magnitude = static_cast<int>(bits & FLOAT_MAGNITUDE);
    return (bits & FLOAT_SIGN_BIT) != 0 ? -magnitude : magnitude;
}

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

int randomRange(int lo, int hi)
{
    return lo + std::rand() % (hi - lo + 1);
}

float randomUnit()
{
    return static_cast<float>(randomRange(0, 4096)) * (1.0f / 4096.0f);
}

unsigned int floatBits(float f)
{
    unsigned int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool floatLess(float a, float b)
{
    const unsigned int x = floatBits(a);
    const unsigned int y = floatBits(b);
    return !isNan(x) && !isNan(y) && orderOf(x) < orderOf(y);
}

bool floatLessEqual(float a, float b)
{
    const unsigned int x = floatBits(a);
    const unsigned int y = floatBits(b);
    return !isNan(x) && !isNan(y) && orderOf(x) <= orderOf(y);
}
