#ifndef ORVANDELLE_BLOCK_LETTERS_H
#define ORVANDELLE_BLOCK_LETTERS_H

#include "Image.h"

// A bold capital, 7 x 11 with two-pixel strokes, white on transparent: the
// letters of the logo and of the game-over sign.
Image blockLetter(char c);

#endif
