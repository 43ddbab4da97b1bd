// The screen and the pictures in SDL 1.2's own surfaces: sdl12-compat on a
// desktop, SDL 1.2.15 on the console.

#include "PlatformBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "SpriteEntry.h"

SDL_Surface* openScreen(int width, int height, int depth)
{
    // Whatever SDL reports after a failure is then this call's own reason.
    SDL_ClearError();
    SDL_Surface* screen = SDL_SetVideoMode(width, height, depth, 0);
    if (screen != 0) {
        // SDL 1.2 handed out a black screen; sdl12-compat leaves it as it
        // finds it, and the first frame would show that memory.
        SDL_FillRect(screen, 0, 0);
    }
    SDL_ShowCursor(SDL_DISABLE);
    return screen;
}

void closeScreen(SDL_Surface* /*screen*/)
{
    // The screen surface belongs to SDL; SDL_Quit releases it.
}

void showPainted(SDL_Surface* screen)
{
    SDL_UpdateRect(screen, 0, 0, screen->w, screen->h);
}

void setWindowCaption(const char* text)
{
    SDL_WM_SetCaption(text, text);
}

void switchFullscreen(SDL_Surface* screen)
{
    SDL_WM_ToggleFullScreen(screen);
}

SDL_Surface* loadPicture(SDL_RWops* source, const SDL_Surface* screen, const char*& why)
{
    // PNG only: IMG_Load would take any format SDL_image knows.
    SDL_Surface* loaded = IMG_LoadPNG_RW(source);
    if (loaded == 0) {
        why = IMG_GetError();
        return 0;
    }
    SDL_Surface* converted = SDL_ConvertSurface(loaded, screen->format, SDL_SRCALPHA);
    if (converted != loaded) {
        SDL_FreeSurface(loaded);
    }
    if (converted == 0) {
        why = SDL_GetError();
    }
    return converted;
}

void freePicture(SDL_Surface* picture)
{
    if (picture != 0) {
        SDL_FreeSurface(picture);
    }
}

void keyPicture(SDL_Surface* picture, unsigned char red, unsigned char green, unsigned char blue)
{
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, red, green, blue));
}

void blitThroughSdl(SDL_Surface* screen, const SpriteEntry* entry)
{
    // Per-surface alpha is switched only when the record's alpha differs
    // from the texture's, and put back afterwards.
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
        if (entry->alpha == SDL_ALPHA_OPAQUE) {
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

SDL_RWops* fileSource(std::FILE* file)
{
    SDL_RWops* source = SDL_RWFromFP(file, 1);
    if (source == 0) {
        std::fclose(file);
    }
    return source;
}

Mix_Chunk* loadEffect(SDL_RWops* source, const char* /*path*/)
{
    return Mix_LoadWAV_RW(source, 1);
}

_Mix_Music* loadMusic(SDL_RWops*& source, const char* /*path*/)
{
    // SDL_mixer streams the music from the source and leaves it to us.
    return Mix_LoadMUS_RW(source);
}

void playOnChannel(int channel, Mix_Chunk* effect)
{
    // SDL_mixer replaces what the channel plays.
    Mix_PlayChannelTimed(channel, effect, 0, -1);
}

void playLooped(_Mix_Music* music)
{
    Mix_PlayMusic(music, -1);
}

void stopSdl()
{
    SDL_Quit();
}
