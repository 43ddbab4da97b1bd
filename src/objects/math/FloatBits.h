#ifndef ORVANDELLE_FLOAT_BITS_H
#define ORVANDELLE_FLOAT_BITS_H

#include <cstring>

// The bits of a float. On the console every float operation, a comparison
// included, is a library call; a test of the bits is an instruction or two.
// Exactly one pattern is +0.0f (0) and one is 1.0f (FLOAT_ONE_BITS). Inline:
// they serve the per-bullet steps of other source files.
const unsigned int FLOAT_ONE_BITS = 0x3F800000u;
const unsigned int FLOAT_SIGN_BIT = 0x80000000u;
const unsigned int FLOAT_INFINITY_BITS = 0x7F800000u;

inline unsigned int floatBits(float f)
{
    unsigned int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Floats other than NaN in the order of ints: the magnitude bits grow with
// the magnitude, so a negative float takes its magnitude's negative (both
// zeros become 0).
inline bool floatIsNan(unsigned int bits)
{
    return (bits & ~FLOAT_SIGN_BIT) > FLOAT_INFINITY_BITS;
}

inline int floatOrder(unsigned int bits)
{
    const int magnitude = static_cast<int>(bits & ~FLOAT_SIGN_BIT);
    return (bits & FLOAT_SIGN_BIT) != 0 ? -magnitude : magnitude;
}

// a < b and a <= b, worked out from the bits with the answers of the float
// comparison itself: false when either is NaN, -0 equal to +0.
inline bool floatLess(float a, float b)
{
    const unsigned int x = floatBits(a);
    const unsigned int y = floatBits(b);
    return !floatIsNan(x) && !floatIsNan(y) && floatOrder(x) < floatOrder(y);
}

inline bool floatLessEqual(float a, float b)
{
    const unsigned int x = floatBits(a);
    const unsigned int y = floatBits(b);
    return !floatIsNan(x) && !floatIsNan(y) && floatOrder(x) <= floatOrder(y);
}

#endif
