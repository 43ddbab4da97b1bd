#include "SpriteRenderer.h"

#include <SDL.h>

#include <cstring>
#include <new>

#include "FloatBits.h"
#include "PictureFileCheck.h"
#include "PlainBlit.h"
#include "PlatformBackend.h"
#include "RegularFile.h"
#include "RotozoomBlit.h"
#include "SurfaceAccess.h"

namespace {

// scaleX != 1.0f || scaleY != 1.0f || angle != 0.0f, NaN included, by the
// bits: +0.0f and -0.0f differ only in the sign bit.
bool turnedOrScaled(const SpriteEntry* entry)
{
    return floatBits(entry->scaleX) != FLOAT_ONE_BITS || floatBits(entry->scaleY) != FLOAT_ONE_BITS ||
           (floatBits(entry->angle) & ~FLOAT_SIGN_BIT) != 0;
}

// Black over the screen's clip rectangle, as SDL_FillRect with colour 0
// would paint it: every byte 0 whatever the pixel format. SDL 1.2.15 fills
// a 16-bit screen one 32-bit word at a time; memset stores several.
void clearScreen(SDL_Surface* screen)
{
    if (!lockPixels(screen)) {
        return;
    }
    const SDL_Rect& r = screen->clip_rect;
    const int bytes = screen->format->BytesPerPixel;
    Uint8* row = static_cast<Uint8*>(screen->pixels) + r.y * screen->pitch + r.x * bytes;
    for (int y = 0; y < r.h; ++y) {
        std::memset(row, 0, static_cast<size_t>(r.w) * bytes);
        row += screen->pitch;
    }
    unlockPixels(screen);
}

}  // namespace

SpriteRenderer* createRenderer(int width, int height, int depth)
{
    SpriteRenderer* renderer = new (std::nothrow) SpriteRenderer;
    if (renderer == 0) {
        return 0;
    }
    renderer->screen = openScreen(width, height, depth);
    renderer->textures = new (std::nothrow) TextureBank;
    renderer->width = width;
    renderer->height = height;
    renderer->depth = depth;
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
    closeScreen(renderer->screen);
    renderer->screen = 0;
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        delete renderer->entries[i];
    }
    delete renderer;
}

void setCaption(SpriteRenderer* /*renderer*/, const char* text)
{
    setWindowCaption(text);
}

void toggleFullscreen(SpriteRenderer* renderer)
{
    if (renderer != 0 && renderer->screen != 0) {
        switchFullscreen(renderer->screen);
    }
}

namespace {

void setReason(TextureLoad& result, const char* reason)
{
    std::strncpy(result.reason, reason, sizeof result.reason - 1);
    result.reason[sizeof result.reason - 1] = '\0';
}

// The picture as a PNG in the screen's format, or null with the reason set.
// Only a regular file is opened, and its header is read before anything is
// decoded, from the same open file: a picture declaring more than
// PICTURE_MAX_SIDE a side or less than the least asked, or that is no PNG at
// all, never reaches the decoder.
SDL_Surface* decodePicture(const char* path, int leastWidth, int leastHeight, const SDL_Surface* screen,
                           TextureLoad& result)
{
    FileProblem problem;
    SDL_RWops* source = openRegularSource(path, problem);
    if (source == 0) {
        setReason(result, problem.reason);
        result.missing = problem.missing;
        return 0;
    }
    unsigned char head[PICTURE_HEADER_BYTES];
    // SDL 1.2 answers an int, a web page's SDL a size_t.
    const int length = static_cast<int>(SDL_RWread(source, head, 1, PICTURE_HEADER_BYTES));
    char why[PICTURE_REFUSAL_SIZE];
    if (!pictureHeaderFits(head, length < 0 ? 0 : length, leastWidth, leastHeight, why) ||
        SDL_RWseek(source, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(source);
        setReason(result, why[0] != '\0' ? why : "cannot read it");
        return 0;
    }
    const char* failure = "";
    SDL_Surface* picture = loadPicture(source, screen, failure);
    SDL_RWclose(source);
    if (picture == 0) {
        setReason(result, failure);
    }
    return picture;
}

}  // namespace

TextureLoad loadTexture(SpriteRenderer* renderer, int slot, const char* path, int leastWidth, int leastHeight)
{
    TextureLoad result;
    result.loaded = false;
    result.missing = false;
    result.reason[0] = '\0';
    if (renderer == 0 || renderer->textures == 0 || slot < 0 || slot >= TEXTURE_SLOTS) {
        setReason(result, "no such texture slot");
        return result;
    }
    renderer->textures->release(slot);
    if (renderer->screen == 0) {
        setReason(result, "no screen");
        return result;
    }
    renderer->textures->slots[slot] = decodePicture(path, leastWidth, leastHeight, renderer->screen, result);
    result.loaded = renderer->textures->slots[slot] != 0;
    return result;
}

void keyTexture(SpriteRenderer* renderer, int slot, unsigned char red, unsigned char green, unsigned char blue)
{
    SDL_Surface* picture = textureSurface(renderer, slot);
    if (picture != 0) {
        keyPicture(picture, red, green, blue);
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
    // Records drawn from the same texture follow one another (a bullet list,
    // the panel's digits): the texture is looked at once for each such run.
    TextureView view;
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        const SpriteEntry* entry = renderer->entries[i];
        if (entry->inUse != 1 || entry->texture == 0) {
            continue;
        }
        if (turnedOrScaled(entry)) {
            blitRotozoom(renderer, entry);
            continue;
        }
        if (entry->texture != view.texture) {
            view.look(entry->texture, renderer->screen);
        }
        blitPlain(renderer->screen, entry, view);
    }
}

void showScreen(SpriteRenderer* renderer)
{
    if (renderer->screen == 0) {
        return;
    }
    showPainted(renderer->screen);
    clearScreen(renderer->screen);
}

void present(SpriteRenderer* renderer)
{
    paintEntries(renderer);
    showScreen(renderer);
}
