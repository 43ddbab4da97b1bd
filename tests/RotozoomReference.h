#ifndef ORVANDELLE_ROTOZOOM_REFERENCE_H
#define ORVANDELLE_ROTOZOOM_REFERENCE_H

#include <SDL.h>

struct SpriteEntry;

// The rotated blit's square written the plain way, one pixel at a time with
// every test spelled out, for the tests to hold the blit against.
struct RotozoomReference {
    bool draws;      // false when a scale is 0 or less in fixed point
    int side;        // of the square
    int left, top;   // its top-left on the screen

    explicit RotozoomReference(const SpriteEntry& e);
    // Pixel (i, j) of the square: true with the texture's pixel when it
    // reads the picture, false where it holds the key.
    bool texel(int i, int j, Uint16& pixel) const;

private:
    const SpriteEntry& entry;
    int u0, v0, duCol, dvCol, duRow, dvRow;
};

#endif
