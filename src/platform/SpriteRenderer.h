#ifndef ORVANDELLE_SPRITE_RENDERER_H
#define ORVANDELLE_SPRITE_RENDERER_H

#include "SpriteEntry.h"
#include "TextureBank.h"

struct SDL_Surface;

// Draw records in the table: the most one frame can show.
const int RENDERER_ENTRIES = 1024;

// The screen, the texture slots and the table of draw records.
struct SpriteRenderer {
    SDL_Surface* screen;                    // openScreen's; null when no mode was set
    TextureBank* textures;                  // owned
    SpriteEntry* entries[RENDERER_ENTRIES]; // each owned
    int width, height, depth;               // the mode asked for: pixels, bits per pixel
    int claimCount;                         // records claimed since the last reset, 0..RENDERER_ENTRIES
};

// Sets the video mode and makes the texture bank and every record. Null
// when memory runs short; a mode SDL refuses still gives a renderer, with
// a null screen, that paints and shows nothing.
SpriteRenderer* createRenderer(int width, int height, int depth);
// Frees the renderer, its textures and records; null is allowed. The screen
// stays SDL's.
void destroyRenderer(SpriteRenderer* renderer);
// The window's title, and its icon's.
void setCaption(SpriteRenderer* renderer, const char* text);
// Switches the window between fullscreen and windowed; the screen surface
// and everything drawn on it stay as they are.
void toggleFullscreen(SpriteRenderer* renderer);
// What became of a picture: loaded, or why not in a few words ("No such
// file or directory", "Permission denied", "not a regular file", "not a
// PNG", "a PNG of 4096 x 4096 pixels, larger than 2048 x 2048", "a PNG of
// 16 x 16 pixels, its slot needs at least 512 x 512", the decoder's
// complaint), and whether the file is simply not there.
struct TextureLoad {
    bool loaded;
    bool missing;
    char reason[128];
};

// Loads a PNG picture into slot 0..TEXTURE_SLOTS-1, in the screen's pixel
// format, in place of the one there. Only a regular file is read, without
// waiting on whatever else has the name, and its declared size is checked
// before it is decoded (PictureFileCheck.h): at least leastWidth x
// leastHeight pixels, the part of it the slot's draws reach, and at most
// PICTURE_MAX_SIDE a side. A file that does not load leaves the slot empty;
// a slot out of range is ignored.
TextureLoad loadTexture(SpriteRenderer* renderer, int slot, const char* path, int leastWidth, int leastHeight);
// Makes the colour (red, green, blue) of the picture in a slot transparent
// in every blit; an empty slot or one out of range is ignored.
void keyTexture(SpriteRenderer* renderer, int slot, unsigned char red, unsigned char green, unsigned char blue);
// The picture in a slot, or null (empty slot, slot out of range).
SDL_Surface* textureSurface(SpriteRenderer* renderer, int slot);
// The next free draw record, as its last user left it: the caller sets
// every field and inUse = 1. Once all RENDERER_ENTRIES are claimed in an
// update, every further claim hands out the last record again, so only the
// latest of those is drawn.
SpriteEntry* claimEntry(SpriteRenderer* renderer);
// Frees every record (inUse = 0), to be claimed anew from the first.
void resetEntries(SpriteRenderer* renderer);
// Paints every claimed record in claim order, shows the screen, clears it.
void present(SpriteRenderer* renderer);
// The two halves of present, for a caller that reads the painted screen
// before it is shown and cleared.
void paintEntries(SpriteRenderer* renderer);
void showScreen(SpriteRenderer* renderer);

#endif
