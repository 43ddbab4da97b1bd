#ifndef ORVANDELLE_SPRITE_SHEET_H
#define ORVANDELLE_SPRITE_SHEET_H

#include "Image.h"

// texture1.png: every picture at its rectangle, transparent everywhere else.
Image spriteSheet();

// The sheet enlarged for review, with every rectangle outlined and numbered
// and a legend of the numbers beside it.
Image contactSheet(const Image& sheet);

#endif
