#ifndef ORVANDELLE_SURFACE_ACCESS_H
#define ORVANDELLE_SURFACE_ACCESS_H

// A surface's colour key and its pixels, as our blits reach them in a web
// page: every surface there is a WebSurface, plain memory that needs no
// locking.

#include "WebSurface.h"

inline bool surfaceKeyed(const SDL_Surface* surface)
{
    return webSurfaceOf(surface)->keyed;
}

inline Uint32 surfaceKey(const SDL_Surface* surface)
{
    return webSurfaceOf(surface)->key;
}

inline bool lockPixels(SDL_Surface* /*surface*/)
{
    return true;
}

inline void unlockPixels(SDL_Surface* /*surface*/)
{
}

#endif
