#include "RotozoomBlit.h"

#include <SDL.h>

#include "MathTables.h"
#include "SpriteRenderer.h"

// 10-bit fixed point: v is held as v x 1024. Only integer work per pixel;
// the console has no floating-point unit.

namespace {

int minimum(int a, int b)
{
    return a < b ? a : b;
}

}  // namespace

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
    // The source window in fixed point: inside the record's rectangle and,
    // since a record may name a rectangle reaching past the picture, inside
    // the picture too (such source pixels read as transparent). One unsigned
    // comparison per axis tests a position against it.
    const int uLow = entry->srcX < 0 ? -entry->srcX * 1024 : 0;
    const int vLow = entry->srcY < 0 ? -entry->srcY * 1024 : 0;
    const int uHigh = minimum(entry->width, texture->w - entry->srcX) * 1024;
    const int vHigh = minimum(entry->height, texture->h - entry->srcY) * 1024;
    const unsigned int uSpan = uHigh > uLow ? static_cast<unsigned int>(uHigh - uLow) : 0;
    const unsigned int vSpan = vHigh > vLow ? static_cast<unsigned int>(vHigh - vLow) : 0;
    const int texPitch = texture->pitch / 2;
    const int squarePitch = square->pitch / 2;

    SDL_LockSurface(texture);
    SDL_LockSurface(square);
    const Uint16* texPixels = static_cast<const Uint16*>(texture->pixels);
    Uint16* row = static_cast<Uint16*>(square->pixels);
    for (int j = 0; j < side; ++j) {
        int u = uRow;
        int v = vRow;
        if (dvCol == 0) {
            // Upright or upside down: the whole row reads one source line.
            if (static_cast<unsigned int>(v - vLow) >= vSpan) {
                for (int i = 0; i < side; ++i) {
                    row[i] = key;
                }
            } else {
                const Uint16* line = texPixels + (entry->srcY + (v >> 10)) * texPitch;
                for (int i = 0; i < side; ++i) {
                    row[i] = static_cast<unsigned int>(u - uLow) < uSpan
                                 ? static_cast<Uint16>(line[entry->srcX + (u >> 10)] & mask)
                                 : key;
                    u += duCol;
                }
            }
        } else {
            for (int i = 0; i < side; ++i) {
                if (static_cast<unsigned int>(u - uLow) < uSpan &&
                    static_cast<unsigned int>(v - vLow) < vSpan) {
                    const int tx = entry->srcX + (u >> 10);
                    const int ty = entry->srcY + (v >> 10);
                    row[i] = static_cast<Uint16>(texPixels[ty * texPitch + tx] & mask);
                } else {
                    row[i] = key;
                }
                u += duCol;
                v += dvCol;
            }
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
