#ifndef ORVANDELLE_ROTOZOOM_BLIT_H
#define ORVANDELLE_ROTOZOOM_BLIT_H

struct SpriteRenderer;
struct SpriteEntry;

// Draws a record that is turned or zoomed: resamples its source rectangle
// into a temporary square in 10-bit fixed point and blits that, centred on the
// record's unrotated rectangle.
void blitRotozoom(SpriteRenderer* renderer, const SpriteEntry* entry);

#endif
