#ifndef ORVANDELLE_ROTOZOOM_BLIT_H
#define ORVANDELLE_ROTOZOOM_BLIT_H

struct SpriteRenderer;
struct SpriteEntry;

// Draws a record that is turned or zoomed. The record's source rectangle is
// resampled by inverse mapping, in 10-bit fixed point with whole-degree
// sines and cosines, into a square whose side leaves room for any angle,
// centred on the centre of the record's unrotated rectangle; the square's
// pixels that the picture does not cover hold the texture's colour key and
// so stay transparent. The square is never made: each of its pixels that
// lands on the screen is worked out and painted straight onto it, keyed and
// at the record's opacity as SDL 1.2.15 would blit such a square (see
// PixelBlend.h). Textures in another format than the screen's 5-6-5 are not
// drawn this way (every loaded texture is in the screen's format).
void blitRotozoom(SpriteRenderer* renderer, const SpriteEntry* entry);

#endif
