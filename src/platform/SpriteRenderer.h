#ifndef ORVANDELLE_SPRITE_RENDERER_H
#define ORVANDELLE_SPRITE_RENDERER_H

#include "SpriteEntry.h"
#include "TextureBank.h"

struct SDL_Surface;

const int RENDERER_ENTRIES = 1024;

// The screen, the texture slots and the table of draw records.
struct SpriteRenderer {
    SDL_Surface* screen;                    // owned by SDL
    TextureBank* textures;                  // owned
    SpriteEntry* entries[RENDERER_ENTRIES]; // each owned
    int width, height, depth;
    int claimCount;
};

SpriteRenderer* createRenderer(int width, int height, int depth);
void destroyRenderer(SpriteRenderer* renderer);
void setCaption(SpriteRenderer* renderer, const char* text);
// Switches the window between fullscreen and windowed; the screen surface
// and everything drawn on it stay as they are.
void toggleFullscreen(SpriteRenderer* renderer);
void loadTexture(SpriteRenderer* renderer, int slot, const char* path);
SDL_Surface* textureSurface(SpriteRenderer* renderer, int slot);
SpriteEntry* claimEntry(SpriteRenderer* renderer);
void resetEntries(SpriteRenderer* renderer);
// Paints every claimed record in claim order, shows the screen, clears it.
void present(SpriteRenderer* renderer);
// The two halves of present, for a caller that reads the painted screen
// before it is shown and cleared.
void paintEntries(SpriteRenderer* renderer);
void showScreen(SpriteRenderer* renderer);

#endif
