// The screen and the pictures in SDL 1.2's own surfaces: sdl12-compat on a
// desktop, SDL 1.2.15 on the console.

#include "PlatformBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <new>

#include "SpriteEntry.h"

namespace {

// plainPcmSource's stream: the file's own, and where its format tag lies.
struct PlainTag {
    SDL_RWops* file;
    int tagAt;
};

// The tag as plain PCM stores it: 1, little-endian.
const Uint8 PLAIN_PCM_TAG[2] = {1, 0};

PlainTag* plainTagOf(SDL_RWops* context)
{
    return static_cast<PlainTag*>(context->hidden.unknown.data1);
}

int SDLCALL seekPlainTag(SDL_RWops* context, int offset, int whence)
{
    return SDL_RWseek(plainTagOf(context)->file, offset, whence);
}

int SDLCALL readPlainTag(SDL_RWops* context, void* bytes, int size, int count)
{
    const PlainTag* plain = plainTagOf(context);
    const int at = SDL_RWtell(plain->file);
    if (at < 0) {
        return -1;
    }
    const int read = SDL_RWread(plain->file, bytes, size, count);
    if (read <= 0 || size <= 0) {
        return read;
    }
    // Only whole objects count as read. In longs: size x read may pass an
    // int only when the file did, which SDL 1.2's int offsets rule out.
    const long end = static_cast<long>(at) + static_cast<long>(size) * read;
    for (int i = 0; i < 2; ++i) {
        const long tagByte = static_cast<long>(plain->tagAt) + i;
        if (tagByte >= at && tagByte < end) {
            static_cast<Uint8*>(bytes)[tagByte - at] = PLAIN_PCM_TAG[i];
        }
    }
    return read;
}

int SDLCALL writeNoPlainTag(SDL_RWops* /*context*/, const void* /*bytes*/, int /*size*/, int /*count*/)
{
    SDL_SetError("a sound is read only");
    return -1;
}

int SDLCALL closePlainTag(SDL_RWops* context)
{
    PlainTag* plain = plainTagOf(context);
    const int status = SDL_RWclose(plain->file);
    delete plain;
    SDL_FreeRW(context);
    return status;
}

}  // namespace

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

SDL_RWops* plainPcmSource(SDL_RWops* source, int tagAt)
{
    PlainTag* plain = new (std::nothrow) PlainTag;
    SDL_RWops* stream = plain != 0 ? SDL_AllocRW() : 0;
    if (stream == 0) {
        delete plain;
        SDL_RWclose(source);
        return 0;
    }
    plain->file = source;
    plain->tagAt = tagAt;
    stream->seek = seekPlainTag;
    stream->read = readPlainTag;
    stream->write = writeNoPlainTag;
    stream->close = closePlainTag;
    stream->hidden.unknown.data1 = plain;
    return stream;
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
