#ifndef ORVANDELLE_PALETTE_H
#define ORVANDELLE_PALETTE_H

#include "Image.h"

// The colours that pixel-art grids name by one character. '.' is transparent.
// No entry lies in the colour-key band (see SHEET_KEY_GREY in src/objects/SheetRect.h).
Rgba paletteColour(char c);

// A colour between two others, t from 0 (a) to 1 (b), opaque.
Rgba mix(Rgba a, Rgba b, double t);

#endif
