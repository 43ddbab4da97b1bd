#include "SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <new>

#include "PlainBlit.h"
#include "RotozoomBlit.h"

namespace {

// A float compared by its bits: exactly one pattern is 1.0f, and +0.0f and
// -0.0f differ only in the sign bit. On the console each float comparison
// is a library call; these are two integer instructions.
const unsigned int ONE_BITS = 0x3F800000u;
const unsigned int SIGN_BIT = 0x80000000u;

typedef char FloatIsFourBytes[sizeof(float) == sizeof(unsigned int) ? 1 : -1];

unsigned int bitsOf(float f)
{
    unsigned int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// scaleX != 1.0f || scaleY != 1.0f || angle != 0.0f, NaN included.
bool turnedOrScaled(const SpriteEntry* entry)
{
    return bitsOf(entry->scaleX) != ONE_BITS || bitsOf(entry->scaleY) != ONE_BITS ||
           (bitsOf(entry->angle) & ~SIGN_BIT) != 0;
}

}  // namespace

SpriteRenderer* createRenderer(int width, int height, int depth)
{
    SpriteRenderer* renderer = new (std::nothrow) SpriteRenderer;
    if (renderer == 0) {
        return 0;
    }
    renderer->screen = SDL_SetVideoMode(width, height, depth, 0);
    if (renderer->screen != 0) {
        // SDL 1.2 handed out a black screen; sdl12-compat leaves it as it
        // finds it, and the first frame would show that memory.
        SDL_FillRect(renderer->screen, 0, 0);
    }
    renderer->textures = new (std::nothrow) TextureBank;
    renderer->width = width;
    renderer->height = height;
    renderer->depth = depth;
    SDL_ShowCursor(SDL_DISABLE);
    bool complete = renderer->textures != 0;
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        renderer->entries[i] = new (std::nothrow) SpriteEntry;
        complete = complete && renderer->entries[i] != 0;
    }
    renderer->claimCount = 0;
    // A renderer with a missing record or texture bank would fail later in
    // the middle of an update; refuse it whole instead.
    if (!complete) {
        destroyRenderer(renderer);
        return 0;
    }
    return renderer;
}

void destroyRenderer(SpriteRenderer* renderer)
{
    if (renderer == 0) {
        return;
    }
    delete renderer->textures;
    // The screen surface belongs to SDL; SDL_Quit releases it.
    renderer->screen = 0;
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        delete renderer->entries[i];
    }
    delete renderer;
}

void setCaption(SpriteRenderer* /*renderer*/, const char* text)
{
    SDL_WM_SetCaption(text, text);
}

void loadTexture(SpriteRenderer* renderer, int slot, const char* path)
{
    if (renderer == 0 || renderer->textures == 0 || slot < 0 || slot >= TEXTURE_SLOTS) {
        return;
    }
    renderer->textures->release(slot);
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == 0 || renderer->screen == 0) {
        if (loaded != 0) {
            SDL_FreeSurface(loaded);
        }
        return;
    }
    SDL_Surface* converted = SDL_ConvertSurface(loaded, renderer->screen->format, SDL_SRCALPHA);
    renderer->textures->slots[slot] = converted;
    if (converted != loaded) {
        SDL_FreeSurface(loaded);
    }
}

SDL_Surface* textureSurface(SpriteRenderer* renderer, int slot)
{
    if (renderer == 0 || renderer->textures == 0 || slot < 0 || slot >= TEXTURE_SLOTS) {
        return 0;
    }
    return renderer->textures->slots[slot];
}

SpriteEntry* claimEntry(SpriteRenderer* renderer)
{
    // Once the table is full every further claim shares the last record.
    if (renderer->claimCount < RENDERER_ENTRIES) {
        ++renderer->claimCount;
    }
    return renderer->entries[renderer->claimCount - 1];
}

void resetEntries(SpriteRenderer* renderer)
{
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        renderer->entries[i]->inUse = 0;
    }
    renderer->claimCount = 0;
}

void paintEntries(SpriteRenderer* renderer)
{
    if (renderer->screen == 0) {
        return;
    }
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        const SpriteEntry* entry = renderer->entries[i];
        if (entry->inUse != 1 || entry->texture == 0) {
            continue;
        }
        if (turnedOrScaled(entry)) {
            blitRotozoom(renderer, entry);
        } else {
            blitPlain(renderer->screen, entry);
        }
    }
}

void showScreen(SpriteRenderer* renderer)
{
    if (renderer->screen == 0) {
        return;
    }
    SDL_UpdateRect(renderer->screen, 0, 0, renderer->width, renderer->height);
    SDL_FillRect(renderer->screen, 0, 0);
}

void present(SpriteRenderer* renderer)
{
    paintEntries(renderer);
    showScreen(renderer);
}
