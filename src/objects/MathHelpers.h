#ifndef ORVANDELLE_MATH_HELPERS_H
#define ORVANDELLE_MATH_HELPERS_H

#include "FloatBits.h"

// Angles: 65536 units per turn; 0 points right (+x), 16384 down (+y),
// 32768 left, 49152 up. Sines and cosines come from whole-degree tables.

const int ANGLE_UNITS = 65536;
const int ANGLE_DOWN = 16384;
const int ANGLE_LEFT = 32768;
const int ANGLE_UP = 49152;

// The sine and cosine of the whole degree that contains the angle.
float tableSin(int angle);
float tableCos(int angle);

// The angle of the vector (x = b, y = a), in -32768..32768, truncated.
int angleOf(int a, int b);

// Restarts the game's generator (RandomGenerator, glibc's rand sequence on
// every platform): with 1 at start-up and with the update count at every
// game start.
void seedRandom(unsigned int seed);
// lo..hi inclusive from the game's generator, one draw; hi >= lo.
int randomRange(int lo, int hi);
// 0.0..1.0 inclusive in steps of 1/4096.
float randomUnit();

#endif
