#include "SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <new>

#include "RotozoomBlit.h"

namespace {

// Draws one record as it is: per-surface alpha is switched only when the
// record's alpha differs from the texture's, and put back afterwards.
void blitPlain(SDL_Surface* screen, const SpriteEntry* entry)
{
    SDL_Surface* texture = entry->texture;
    SDL_Rect source;
    source.x = static_cast<Sint16>(entry->srcX);
    source.y = static_cast<Sint16>(entry->srcY);
    source.w = static_cast<Uint16>(entry->width);
    source.h = static_cast<Uint16>(entry->height);
    SDL_Rect target;
    target.x = static_cast<Sint16>(entry->x);
    target.y = static_cast<Sint16>(entry->y);
    target.w = static_cast<Uint16>(entry->width);
    target.h = static_cast<Uint16>(entry->height);

    const Uint8 saved = texture->format->alpha;
    const bool changed = entry->alpha != saved;
    if (changed) {
        if (entry->alpha == 255) {
            SDL_SetAlpha(texture, 0, 0);
        } else {
            SDL_SetAlpha(texture, SDL_SRCALPHA, entry->alpha);
        }
    }
    SDL_BlitSurface(texture, &source, screen, &target);
    if (changed) {
        SDL_SetAlpha(texture, SDL_SRCALPHA, saved);
    }
}

}  // namespace

SpriteRenderer* createRenderer(int width, int height, int depth)
{
    SpriteRenderer* renderer = new (std::nothrow) SpriteRenderer;
    if (renderer == 0) {
        return 0;
    }
    // Whatever SDL reports after a failure is then this call's own reason.
    SDL_ClearError();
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

void toggleFullscreen(SpriteRenderer* renderer)
{
    if (renderer != 0 && renderer->screen != 0) {
        SDL_WM_ToggleFullScreen(renderer->screen);
    }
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
        if (entry->scaleX != 1.0f || entry->scaleY != 1.0f || entry->angle != 0.0f) {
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
