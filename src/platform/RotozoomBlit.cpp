#include "RotozoomBlit.h"

#include <SDL.h>

#include "MathTables.h"
#include "SpriteRenderer.h"

// 10-bit fixed point: v is held as v x 1024. Only integer work per pixel;
// the console has no floating-point unit.

void blitRotozoom(SpriteRenderer* renderer, const SpriteEntry* entry)
{
    SDL_Surface* texture = entry->texture;
    if (entry->inUse == 0 || texture == 0 || renderer->screen == 0) {
        return;
    }

    int d = static_cast<int>(entry->angle) % 360;
    if (d < 0) {
        d += 360;
    }
    const int sinD = INT_SIN_TABLE[d];
    const int cosD = INT_COS_TABLE[d];

    const int sxF = static_cast<int>(entry->scaleX * 1024.0f);
    const int syF = static_cast<int>(entry->scaleY * 1024.0f);
    if (sxF <= 0 || syF <= 0) {
        return;
    }
    const int invX = 1048576 / sxF;
    const int invY = 1048576 / syF;

    const int duCol = (invX * cosD) / 1024;
    const int dvCol = (invX * sinD) / 1024;
    const int duRow = (-(invY * sinD)) / 1024;
    const int dvRow = (invY * cosD) / 1024;

    // 1448 is 1024 x sqrt(2): room for the picture at any angle.
    int m;
    if (d == 0) {
        const int a = entry->width * sxF;
        const int b = entry->height * syF;
        m = a > b ? a : b;
    } else {
        const int a = entry->width * static_cast<int>(entry->scaleX * 1448.0f);
        const int b = entry->height * static_cast<int>(entry->scaleY * 1448.0f);
        m = a > b ? a : b;
    }
    const int side = m >> 10;

    const SDL_PixelFormat* format = texture->format;
    SDL_Surface* square = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCCOLORKEY, side, side, 16,
                                               format->Rmask, format->Gmask, format->Bmask,
                                               format->Amask);
    if (square == 0) {
        return;
    }
    SDL_SetColorKey(square, SDL_SRCCOLORKEY, format->colorkey);

    const int hx = (invX * -side) / 2;
    const int hy = (invY * -side) / 2;
    int uRow = (entry->width >> 1) * 1024 + (hx * cosD - hy * sinD) / 1024;
    int vRow = (entry->height >> 1) * 1024 + (hx * sinD + hy * cosD) / 1024;

    const Uint16 mask = static_cast<Uint16>(square->format->Rmask | square->format->Gmask |
                                            square->format->Bmask);
    const Uint16 key = static_cast<Uint16>(format->colorkey);
    const int uLimit = entry->width * 1024;
    const int vLimit = entry->height * 1024;
    // A record may name a rectangle reaching past the picture: such source
    // pixels read as transparent instead of outside the surface.
    const int texW = texture->w;
    const int texH = texture->h;
    const int texPitch = texture->pitch / 2;
    const int squarePitch = square->pitch / 2;

    SDL_LockSurface(texture);
    SDL_LockSurface(square);
    const Uint16* texPixels = static_cast<const Uint16*>(texture->pixels);
    Uint16* row = static_cast<Uint16*>(square->pixels);
    for (int j = 0; j < side; ++j) {
        int u = uRow;
        int v = vRow;
        for (int i = 0; i < side; ++i) {
            Uint16 pixel = key;
            if (u >= 0 && u < uLimit && v >= 0 && v < vLimit) {
                const int tx = entry->srcX + (u >> 10);
                const int ty = entry->srcY + (v >> 10);
                if (tx >= 0 && tx < texW && ty >= 0 && ty < texH) {
                    pixel = static_cast<Uint16>(texPixels[ty * texPitch + tx] & mask);
                }
            }
            row[i] = pixel;
            u += duCol;
            v += dvCol;
        }
        uRow += duRow;
        vRow += dvRow;
        row += squarePitch;
    }
    SDL_UnlockSurface(square);
    SDL_UnlockSurface(texture);

    SDL_Rect target;
    target.x = static_cast<Sint16>(entry->x + entry->width / 2 - side / 2);
    target.y = static_cast<Sint16>(entry->y + entry->height / 2 - side / 2);
    target.w = static_cast<Uint16>(side);
    target.h = static_cast<Uint16>(side);
    SDL_Rect source;
    source.x = 0;
    source.y = 0;
    source.w = static_cast<Uint16>(side);
    source.h = static_cast<Uint16>(side);
    if (entry->alpha == 255) {
        SDL_SetAlpha(square, 0, 0);
    } else {
        SDL_SetAlpha(square, SDL_SRCALPHA, entry->alpha);
    }
    SDL_BlitSurface(square, &source, renderer->screen, &target);
    SDL_FreeSurface(square);
}
