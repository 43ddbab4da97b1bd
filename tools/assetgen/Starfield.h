#ifndef ORVANDELLE_STARFIELD_H
#define ORVANDELLE_STARFIELD_H

#include "Image.h"

// The picture behind the play field: a dark, low-contrast nebula with dim
// stars, so that sprites and bullets read clearly over it.
Image starfield(int size);

#endif
