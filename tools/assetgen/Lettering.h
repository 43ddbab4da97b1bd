#ifndef ORVANDELLE_LETTERING_H
#define ORVANDELLE_LETTERING_H

#include <vector>

#include "Image.h"

// Colours every opaque pixel by its row, blending the stops from the top row
// of the picture to the bottom row.
Image verticalGradient(const Image& mask, const std::vector<Rgba>& stops);

// The picture over a copy of itself in one colour, shifted by (dx, dy); the
// result grows by dx and dy.
Image withShadow(const Image& picture, Rgba shadow, int dx, int dy);

// Ink thickened by one pixel to the right.
Image emboldened(const Image& mask);

#endif
