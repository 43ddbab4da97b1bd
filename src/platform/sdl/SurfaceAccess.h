#ifndef ORVANDELLE_SURFACE_ACCESS_H
#define ORVANDELLE_SURFACE_ACCESS_H

// A surface's colour key and its pixels, as our blits reach them on an SDL
// 1.2 (sdl12-compat or SDL 1.2.15), whose surfaces carry the key in their
// pixel format and may need locking.

#include <SDL.h>

inline bool surfaceKeyed(const SDL_Surface* surface)
{
    return (surface->flags & SDL_SRCCOLORKEY) != 0;
}

// The key as a pixel value of the surface's format.
inline Uint32 surfaceKey(const SDL_Surface* surface)
{
    return surface->format->colorkey;
}

// Makes the pixels reachable; false when they cannot be, and then nothing is
// to be painted or read.
inline bool lockPixels(SDL_Surface* surface)
{
    return !SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0;
}

inline void unlockPixels(SDL_Surface* surface)
{
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

#endif
