#ifndef ORVANDELLE_WEB_SURFACE_H
#define ORVANDELLE_WEB_SURFACE_H

#include <SDL.h>

// A surface of our own in a web page, where SDL's surfaces are canvases:
// SDL's surface record (which the blits read: size, pitch, pixels, format,
// clip rectangle), its 5-6-5 pixel format and its colour key, in one block.
// The record comes first, so a pointer to it is a pointer to the whole.
struct WebSurface {
    SDL_Surface surface;
    SDL_PixelFormat format;
    bool keyed;
    Uint32 key;  // a 5-6-5 pixel value; 0 (black) until keyed, as in SDL
};

inline const WebSurface* webSurfaceOf(const SDL_Surface* surface)
{
    return reinterpret_cast<const WebSurface*>(surface);
}

inline WebSurface* webSurfaceOf(SDL_Surface* surface)
{
    return reinterpret_cast<WebSurface*>(surface);
}

#endif
