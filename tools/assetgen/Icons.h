#ifndef ORVANDELLE_ICONS_H
#define ORVANDELLE_ICONS_H

#include <array>

#include "Image.h"

// The sizes, in pixels square, that the game's icon is drawn at: 32 for the
// console's menu, 48 and 256 for desktop menus and software centres.
constexpr std::array<int, 3> ICON_SIZES = {{32, 48, 256}};

// The game's icon: the convoy's invader over a dark, starry field with
// rounded corners (transparent outside them). Size 32 is drawn pixel for
// pixel, 48 is a 24-pixel drawing enlarged twice and 256 the 32-pixel
// drawing enlarged eight times, so every size keeps sharp square pixels.
// Any other size throws.
Image icon(int size);

#endif
