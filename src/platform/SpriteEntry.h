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
    float scaleX, scaleY;
    float angle;        // degrees
    unsigned char alpha;
    SDL_Surface* texture;  // not owned; null draws nothing

    SpriteEntry();
};

#endif
