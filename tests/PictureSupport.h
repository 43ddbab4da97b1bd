#ifndef ORVANDELLE_PICTURE_SUPPORT_H
#define ORVANDELLE_PICTURE_SUPPORT_H

#include <SDL.h>

#include <string>
#include <vector>

// Small 16-bit pictures written as rows of letters, and a copy of every frame
// the renderer shows.

// The 5-6-5 colour a letter stands for: '.' is black, '#' white, 'k' the grey
// sprite-sheet key (128, 128, 128), any other letter a colour of its own.
Uint16 colourOf(char letter);

// A software surface in the screen's 5-6-5 format holding the rows; the caller
// frees it. With keyed set, grey is its colour key.
SDL_Surface* makePicture(const std::vector<std::string>& rows, bool keyed);

Uint16 pixelAt(SDL_Surface* surface, int x, int y);

// The rectangle (x, y, w, h) of a surface as rows of letters, each pixel
// written as the letter whose colour it holds, or '?' for any other colour.
std::vector<std::string> lettersAt(SDL_Surface* surface, int x, int y, int w, int h);

// The screen as it was handed to SDL_UpdateRect the last time, before the
// renderer cleared it.
struct ShownFrame {
    int width;
    int height;
    std::vector<Uint16> pixels;

    Uint16 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::vector<std::string> letters(int x, int y, int w, int h) const;
};

const ShownFrame& lastShownFrame();
int shownFrameCount();

#endif
