#ifndef ORVANDELLE_PIXEL_BLEND_H
#define ORVANDELLE_PIXEL_BLEND_H

#include "ScreenColours.h"

// How the pixels of one record land on the 16-bit 5-6-5 screen. The results
// are those of SDL 1.2.15's software blitters for a source in the screen's
// own 5-6-5 format, bit for bit, so that the picture is the same whatever
// SDL the game runs on (the console has SDL 1.2.15; sdl12-compat on a
// desktop blends differently):
//  - opaque, no key: copied;
//  - opaque, colour-keyed: every pixel but the key copied;
//  - faded, no key: SDL's 5-6-5 blend, which uses only the top five bits of
//    the alpha, d + (s - d) x (alpha / 8) / 32 on all three channels at
//    once (at alpha 128 SDL averages the two pixels by a shortcut of its
//    own, which gives the same pixels for every pair);
//  - faded, colour-keyed: each channel widened to 8 bits (shifted, not
//    scaled), blended at the full alpha with 255/256 added before rounding
//    down, then cut back; alpha 0 paints nothing.
const int BLEND_NOTHING = 0;
const int BLEND_COPY = 1;
const int BLEND_KEYED_COPY = 2;
const int BLEND_FADE = 3;
const int BLEND_KEYED_FADE = 4;

// A stretch of target pixels that all show one source pixel: the pixel at
// `source` in a source line, or, when source is negative, a fill value.
struct PixelRun {
    int source;
    int count;
};

struct PixelBlend {
    int mode;            // BLEND_NOTHING .. BLEND_KEYED_FADE
    unsigned int key;    // the colour key, compared with the whole pixel
    unsigned int alpha;  // 0..255

    // The blend of a record drawn from a keyed or unkeyed source at an
    // opacity of alpha (255: opaque).
    static PixelBlend choose(bool keyed, unsigned int key, unsigned int alpha);

    // Paints a rectangle of rows x count source pixels over as many target
    // pixels; rows lie fromPitch and toPitch bytes apart.
    void paintRect(unsigned short* to, int toPitch, const unsigned short* from, int fromPitch, int count,
                   int rows) const;
    // Paints the runs one after the other from the target pixel `to` on,
    // reading their pixels from `line` (or `fill`).
    void paintRuns(unsigned short* to, const unsigned short* line, const PixelRun* runs, int runCount,
                   unsigned short fill) const;
    // False for a source pixel that leaves the target as it is whatever
    // lies there: the key, or anything at a blend that paints nothing.
    bool paints(unsigned short value) const;

private:
    void paintRun(unsigned short* to, unsigned short value, int count) const;
};

// One pixel of each blend.

// The unkeyed blend at a 5-bit alpha (alpha / 8). The three channels are
// spread over 32 bits, green moved up 16, so that one multiply cannot carry
// from one channel into the next.
inline unsigned short fadePixel5(unsigned int s, unsigned int d, unsigned int alpha5)
{
    const unsigned int spread = 0x07E0F81Fu;
    s = (s | s << 16) & spread;
    d = (d | d << 16) & spread;
    d += (s - d) * alpha5 >> 5;
    d &= spread;
    return static_cast<unsigned short>(d | d >> 16);
}

// The keyed blend. SDL widens each channel to 8 bits by a shift (a 5-bit c
// becomes c x 8), blends d8 + ((s8 - d8) x alpha + 255) / 256 rounding
// down, and keeps the top 5 or 6 bits. For a 5-bit channel that is
// (d x (256 - alpha) + s x alpha + 31) / 256, and + 63 for the 6-bit green
// (the 255 / 256 shrinks to 31.875 / 256 and 63.75 / 256, and the sums are
// whole numbers). Both terms are never negative, so red and blue, moved 16
// bits apart, share one multiply without carries.
inline unsigned short keyedFadePixel(unsigned int s, unsigned int d, unsigned int alpha)
{
    const unsigned int red = RED_MASK_565;
    const unsigned int green = GREEN_MASK_565;
    const unsigned int blue = BLUE_MASK_565;
    const unsigned int rest = 256 - alpha;
    const unsigned int sRedBlue = (s & blue) | ((s & red) << 5);
    const unsigned int dRedBlue = (d & blue) | ((d & red) << 5);
    const unsigned int rb = dRedBlue * rest + sRedBlue * alpha + ((blue << 16) | blue);
    const unsigned int g = (d & green) * rest + (s & green) * alpha + green;
    return static_cast<unsigned short>(((rb >> 8) & blue) | ((rb >> 13) & red) | ((g >> 8) & green));
}

#endif
