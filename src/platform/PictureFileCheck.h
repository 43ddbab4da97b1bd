#ifndef ORVANDELLE_PICTURE_FILE_CHECK_H
#define ORVANDELLE_PICTURE_FILE_CHECK_H

// What the renderer checks before a picture is decoded. A PNG's header
// declares its size, and a decoder trusts it: 16000 x 40000 pixels would take
// minutes and gigabytes before the first update. A picture too small for
// what its slot is drawn from would decode fine and then show nothing where
// the draws reach past it. Every platform's loader reads the header first
// and asks here.

// The most pixels a side a picture may declare: four times the sprite sheet.
const int PICTURE_MAX_SIDE = 2048;
// The header read: the 8-byte signature, then the IHDR chunk's length and
// name (4 bytes each) and the width and height (4 bytes each, big-endian).
const int PICTURE_HEADER_BYTES = 24;
// Room for the longest refusal pictureHeaderFits writes, with its zero.
const int PICTURE_REFUSAL_SIZE = 96;

// True when the first `length` bytes of a file begin a PNG whose width is
// leastWidth to PICTURE_MAX_SIDE pixels and whose height is leastHeight to
// PICTURE_MAX_SIDE (a least side under 1 counts as 1). Otherwise false, with
// why ("not a PNG", "a PNG of 16000 x 40000 pixels, larger than 2048 x 2048",
// "a PNG of 16 x 16 pixels, its slot needs at least 512 x 512") in `why`.
bool pictureHeaderFits(const unsigned char* head, int length, int leastWidth, int leastHeight,
                       char (&why)[PICTURE_REFUSAL_SIZE]);

#endif
