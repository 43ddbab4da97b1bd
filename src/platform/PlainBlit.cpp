#include "PlainBlit.h"

#include <SDL.h>

#include "BlitClip.h"
#include "PixelBlend.h"
#include "PlatformBackend.h"
#include "SpriteEntry.h"
#include "SurfaceAccess.h"

namespace {


// Most records need no clipping: their source rectangle lies inside the
// texture and their target inside the clip rectangle, and every number fits
// its 16-bit rectangle field. Then SDL's clipping changes nothing.
// (Written so that no sum can overflow, whatever a record holds.)
bool wholeAndInside(const SpriteEntry* e, const SDL_Surface* texture, const SDL_Rect& bounds)
{
    const int SHORT_MAX = 32767;
    return e->width > 0 && e->height > 0 && e->srcX >= 0 && e->srcY >= 0 &&
           e->width <= texture->w - e->srcX && e->height <= texture->h - e->srcY && texture->w <= SHORT_MAX &&
           texture->h <= SHORT_MAX && e->x >= bounds.x && e->y >= bounds.y &&
           e->width <= bounds.x + bounds.w - e->x && e->height <= bounds.y + bounds.h - e->y &&
           e->width <= SHORT_MAX - e->x && e->height <= SHORT_MAX - e->y;
}

}  // namespace

bool isDirect565(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 2 && f->Rmask == RED_MASK_565 && f->Gmask == GREEN_MASK_565 &&
           f->Bmask == BLUE_MASK_565 && f->Amask == 0 && (surface->flags & SDL_RLEACCEL) == 0;
}

TextureView::TextureView() : texture(0), direct(false), keyed(false), key(0)
{
}

void TextureView::look(const SDL_Surface* surface, const SDL_Surface* screen)
{
    texture = surface;
    direct = isDirect565(surface) && isDirect565(screen);
    keyed = surfaceKeyed(surface);
    key = surfaceKey(surface);
}

void blitPlain(SDL_Surface* screen, const SpriteEntry* entry)
{
    TextureView view;
    view.look(entry->texture, screen);
    blitPlain(screen, entry, view);
}

void blitPlain(SDL_Surface* screen, const SpriteEntry* entry, const TextureView& view)
{
    if (!view.direct) {
        blitThroughSdl(screen, entry);
        return;
    }
    const SDL_Surface* texture = view.texture;
    const SDL_Rect& bounds = screen->clip_rect;
    BlitClip c;
    if (wholeAndInside(entry, texture, bounds)) {
        c.srcX = entry->srcX;
        c.srcY = entry->srcY;
        c.dstX = entry->x;
        c.dstY = entry->y;
        c.width = entry->width;
        c.height = entry->height;
    } else if (!c.clip(texture->w, texture->h, static_cast<Sint16>(entry->srcX),
                       static_cast<Sint16>(entry->srcY), static_cast<Uint16>(entry->width),
                       static_cast<Uint16>(entry->height), static_cast<Sint16>(entry->x),
                       static_cast<Sint16>(entry->y), bounds.x, bounds.y, bounds.w, bounds.h)) {
        return;
    }
    // SDL blitted with the texture's per-surface alpha, set to the record's
    // when they differed. When they were equal SDL used the texture's own
    // setting, which is the same number: SDL keeps the value at 255 while
    // per-surface alpha is off.
    const PixelBlend blend = PixelBlend::choose(view.keyed, view.key, entry->alpha);
    if (blend.mode == BLEND_NOTHING) {
        return;
    }
    if (!lockPixels(screen)) {
        return;
    }
    const Uint8* from = static_cast<const Uint8*>(texture->pixels) + c.srcY * texture->pitch + c.srcX * 2;
    Uint8* to = static_cast<Uint8*>(screen->pixels) + c.dstY * screen->pitch + c.dstX * 2;
    blend.paintRect(reinterpret_cast<Uint16*>(to), screen->pitch, reinterpret_cast<const Uint16*>(from),
                    texture->pitch, c.width, c.height);
    unlockPixels(screen);
}
