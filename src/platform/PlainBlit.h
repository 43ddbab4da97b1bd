#ifndef ORVANDELLE_PLAIN_BLIT_H
#define ORVANDELLE_PLAIN_BLIT_H

struct SDL_Surface;
struct SpriteEntry;

// True for a surface that our own blits read and write: 16 bits per pixel in
// the 5-6-5 layout, no alpha channel, not run-length encoded. The screen is
// one, and every texture is converted to the screen's format when loaded.
bool isDirect565(const SDL_Surface* surface);

// What the plain blit needs to know of a texture, looked up once for all the
// records of a frame that draw from it one after the other.
struct TextureView {
    const SDL_Surface* texture;  // null: nothing looked up yet
    bool direct;                 // it and the screen are both 5-6-5
    bool keyed;
    unsigned int key;

    TextureView();
    void look(const SDL_Surface* surface, const SDL_Surface* screen);
};

// Draws a record that is neither turned nor zoomed: its source rectangle
// copied or blended onto the screen, clipped and coloured as SDL 1.2.15's
// blit would (see PixelBlend.h). The record's alpha stands in for the
// texture's per-surface alpha; the texture itself is left as it is. Pictures
// in another format go through SDL's own blit. The view is of the record's
// texture; the first form looks it up itself.
void blitPlain(SDL_Surface* screen, const SpriteEntry* entry);
void blitPlain(SDL_Surface* screen, const SpriteEntry* entry, const TextureView& view);

#endif
