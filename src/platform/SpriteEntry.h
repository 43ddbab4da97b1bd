#ifndef ORVANDELLE_SPRITE_ENTRY_H
#define ORVANDELLE_SPRITE_ENTRY_H

struct SDL_Surface;

// One draw record: claimed and filled by a game object during an update,
// painted by the renderer when the frame is presented.
struct SpriteEntry {
    int inUse;          // 1: claimed this update and to be drawn
    int x, y;           // screen position of the unscaled, unrotated picture
    int width, height;  // size of the source rectangle
    int srcX, srcY;     // top-left of the source rectangle in the texture
    // 1 draws the picture at its size; a turned or zoomed one is centred on
    // the centre of the rectangle at (x, y). A scale that comes to 0 or less
    // draws nothing.
    float scaleX, scaleY;
    float angle;        // degrees, any sign; turned by the whole part (truncated toward 0)
    unsigned char alpha;   // opacity: 255 opaque, 0 draws nothing
    SDL_Surface* texture;  // not owned; null draws nothing

    // A free record: opaque, upright, unscaled, no texture.
    SpriteEntry();
};

#endif
