#ifndef ORVANDELLE_SCREEN_COLOURS_H
#define ORVANDELLE_SCREEN_COLOURS_H

// A 5-6-5 screen pixel's channels as 8-bit values, each scaled to 0..255
// and rounded down: how the screen leaves the game as a picture (the replay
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
