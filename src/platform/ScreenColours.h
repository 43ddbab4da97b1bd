#ifndef ORVANDELLE_SCREEN_COLOURS_H
#define ORVANDELLE_SCREEN_COLOURS_H

// The screen's pixels are 16 bits, 5-6-5: red in the top five bits, green
// in the six below, blue in the low five.
const unsigned int RED_MASK_565 = 0xF800u;
const unsigned int GREEN_MASK_565 = 0x07E0u;
const unsigned int BLUE_MASK_565 = 0x001Fu;

// A 5-6-5 screen pixel's channels as 8-bit values, each scaled to 0..255
// and rounded down: how the screen leaves the game as a picture (the trace
// tool's PNG files, a web page's canvas). SDL_GetRGB would round differently
// on SDL 1.2.15 and on sdl12-compat; this gives the same picture everywhere.

inline unsigned char red565(unsigned int pixel)
{
    return static_cast<unsigned char>(((pixel >> 11) & 0x1F) * 255 / 31);
}

inline unsigned char green565(unsigned int pixel)
{
    return static_cast<unsigned char>(((pixel >> 5) & 0x3F) * 255 / 63);
}

inline unsigned char blue565(unsigned int pixel)
{
    return static_cast<unsigned char>((pixel & 0x1F) * 255 / 31);
}

#endif
