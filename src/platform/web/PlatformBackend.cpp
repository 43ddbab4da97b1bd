// The screen and the pictures in a web page. The page's SDL emulation keeps
// every surface as a 32-bit canvas and paints only its own, so the screen
// and the pictures are 5-6-5 memory of our own (WebSurface), painted by the
// same blits as everywhere else; once per frame the finished screen is
// widened to 8 bits a channel and handed to the canvas. Pictures are decoded
// here (stb_image), so that a page and node read the same pixels.

#include "PlatformBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten/emscripten.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ScreenColours.h"
#include "SoundBank.h"
#include "WebPage.h"
#include "WebSurface.h"

namespace {

const int BYTES_565 = 2;
const int CANVAS_BYTES = 4;  // red, green, blue, alpha
const int RGB_BYTES = 3;

// The frame as the canvas takes it, and each channel's 5-6-5 value widened
// into its place in a canvas pixel (little-endian: red in the low byte,
// alpha opaque). One screen per page.
Uint32* canvasPixels = 0;
Uint32 redWord[32];
Uint32 greenWord[64];
Uint32 blueWord[32];

// Sounds asked for while the page's sound wakes (webSoundWaking): the
// latest effect of each channel and the latest music, played once it runs.
// The first key of a page both wakes the sound and starts a game, whose
// start sound would be lost otherwise.
Mix_Chunk* heldEffects[SOUND_CHANNELS];
_Mix_Music* heldMusic = 0;

Uint16 pack565(unsigned int red, unsigned int green, unsigned int blue)
{
    return static_cast<Uint16>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// Zeroed pixels (black) in the 5-6-5 layout; null when memory runs short.
SDL_Surface* createSurface(int width, int height)
{
    WebSurface* web = new (std::nothrow) WebSurface;
    if (web == 0) {
        return 0;
    }
    std::memset(web, 0, sizeof *web);
    SDL_PixelFormat& f = web->format;
    f.BitsPerPixel = 16;
    f.BytesPerPixel = BYTES_565;
    f.Rmask = RED_MASK_565;
    f.Gmask = GREEN_MASK_565;
    f.Bmask = BLUE_MASK_565;
    f.Rloss = 3;
    f.Gloss = 2;
    f.Bloss = 3;
    f.Aloss = 8;
    f.Rshift = 11;
    f.Gshift = 5;
    SDL_Surface& s = web->surface;
    s.format = &f;
    s.w = width;
    s.h = height;
    s.pitch = width * BYTES_565;
    s.pixels = std::calloc(static_cast<size_t>(width) * height, BYTES_565);
    s.clip_rect.w = static_cast<Uint16>(width);
    s.clip_rect.h = static_cast<Uint16>(height);
    s.refcount = 1;
    if (s.pixels == 0) {
        delete web;
        return 0;
    }
    return &web->surface;
}

void destroySurface(SDL_Surface* surface)
{
    if (surface != 0) {
        std::free(surface->pixels);
        delete webSurfaceOf(surface);
    }
}

// SDL's read-write stream over a stdio file, for the sound checks: the
// page's SDL hands out numbers in place of streams.
long seekFile(SDL_RWops* source, long offset, int whence)
{
    std::FILE* file = static_cast<std::FILE*>(source->hidden.unknown.data1);
    if (std::fseek(file, offset, whence) != 0) {
        return -1;
    }
    return std::ftell(file);
}

size_t readFile(SDL_RWops* source, void* bytes, size_t size, size_t count)
{
    return std::fread(bytes, size, count, static_cast<std::FILE*>(source->hidden.unknown.data1));
}

size_t writeNothing(SDL_RWops* /*source*/, const void* /*bytes*/, size_t /*size*/, size_t /*count*/)
{
    return 0;
}

int closeFile(SDL_RWops* source)
{
    const int status = std::fclose(static_cast<std::FILE*>(source->hidden.unknown.data1));
    delete source;
    return status;
}

}  // namespace

SDL_Surface* openScreen(int width, int height, int depth)
{
    if (depth != 16) {
        return 0;
    }
    SDL_Surface* screen = createSurface(width, height);
    if (screen == 0) {
        return 0;
    }
    std::free(canvasPixels);
    canvasPixels = static_cast<Uint32*>(std::malloc(static_cast<size_t>(width) * height * CANVAS_BYTES));
    if (canvasPixels == 0) {
        destroySurface(screen);
        return 0;
    }
    for (unsigned int v = 0; v < 32; ++v) {
        redWord[v] = red565(v << 11) | 0xFF000000u;
        blueWord[v] = static_cast<Uint32>(blue565(v)) << 16;
    }
    for (unsigned int v = 0; v < 64; ++v) {
        greenWord[v] = static_cast<Uint32>(green565(v << 5)) << 8;
    }
    webCanvasOpen(width, height);
    return screen;
}

void closeScreen(SDL_Surface* screen)
{
    destroySurface(screen);
    std::free(canvasPixels);
    canvasPixels = 0;
}

void showPainted(SDL_Surface* screen)
{
    const int count = screen->w * screen->h;
    const Uint16* from = static_cast<const Uint16*>(screen->pixels);
    for (int i = 0; i < count; ++i) {
        const unsigned int p = from[i];
        canvasPixels[i] = redWord[p >> 11] | greenWord[(p >> 5) & 0x3F] | blueWord[p & 0x1F];
    }
    webCanvasShow(canvasPixels, count * CANVAS_BYTES);
}

void setWindowCaption(const char* text)
{
    SDL_WM_SetCaption(text, text);
}

void switchFullscreen(SDL_Surface* /*screen*/)
{
    webToggleFullscreen();
}

SDL_Surface* loadPicture(SDL_RWops* source, const SDL_Surface* /*screen*/, const char*& why)
{
    // The whole file from where the source stands, decoded in memory. Its
    // size is bounded: the header check before this call refuses pictures
    // larger than the textures may be.
    const int start = SDL_RWseek(source, 0, RW_SEEK_CUR);
    const int end = SDL_RWseek(source, 0, RW_SEEK_END);
    if (start < 0 || end < start || SDL_RWseek(source, start, RW_SEEK_SET) != start) {
        why = "cannot read it";
        return 0;
    }
    const size_t size = static_cast<size_t>(end - start);
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (bytes == 0) {
        why = "out of memory";
        return 0;
    }
    if (SDL_RWread(source, bytes, 1, size) != size) {
        std::free(bytes);
        why = "cannot read it";
        return 0;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Any alpha channel is dropped, as SDL's conversion to the screen's
    // format drops it.
    unsigned char* rgb = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, RGB_BYTES);
    std::free(bytes);
    if (rgb == 0) {
        why = stbi_failure_reason();
        return 0;
    }
    SDL_Surface* picture = createSurface(width, height);
    if (picture != 0) {
        Uint16* to = static_cast<Uint16*>(picture->pixels);
        const int count = width * height;
        for (int i = 0; i < count; ++i) {
            const unsigned char* from = rgb + i * RGB_BYTES;
            to[i] = pack565(from[0], from[1], from[2]);
        }
    } else {
        why = "out of memory";
    }
    stbi_image_free(rgb);
    return picture;
}

void freePicture(SDL_Surface* picture)
{
    destroySurface(picture);
}

void keyPicture(SDL_Surface* picture, unsigned char red, unsigned char green, unsigned char blue)
{
    WebSurface* web = webSurfaceOf(picture);
    web->keyed = true;
    web->key = pack565(red, green, blue);
}

void blitThroughSdl(SDL_Surface* /*screen*/, const SpriteEntry* /*entry*/)
{
    // Every picture here is in the screen's 5-6-5 format: nothing comes
    // this way.
}

SDL_RWops* fileSource(std::FILE* file)
{
    SDL_RWops* source = new (std::nothrow) SDL_RWops;
    if (source == 0) {
        std::fclose(file);
        return 0;
    }
    std::memset(source, 0, sizeof *source);
    source->seek = seekFile;
    source->read = readFile;
    source->write = writeNothing;
    source->close = closeFile;
    source->hidden.unknown.data1 = file;
    return source;
}

SDL_RWops* plainPcmSource(SDL_RWops* source, int /*tagAt*/)
{
    // The sound is loaded again by its name, below, by a reader that knows
    // WAVE_FORMAT_EXTENSIBLE.
    return source;
}

// The page's SDL_mixer reads only streams of its own making (numbers, not
// our structures): the checked file is loaded again by its name, from the
// page's own file system, which holds nothing but the files it was built
// with.
Mix_Chunk* loadEffect(SDL_RWops* source, const char* path)
{
    SDL_RWclose(source);
    return Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
}

_Mix_Music* loadMusic(SDL_RWops*& source, const char* path)
{
    SDL_RWclose(source);
    source = 0;
    return Mix_LoadMUS(path);
}

void playOnChannel(int channel, Mix_Chunk* effect)
{
    if (!webSoundRunning()) {
        if (webSoundWaking() && channel >= 0 && channel < SOUND_CHANNELS) {
            heldEffects[channel] = effect;
        }
        return;
    }
    // The page's SDL_mixer starts the new sound beside the one the channel
    // plays; halted first, it replaces it as SDL_mixer does.
    Mix_HaltChannel(channel);
    Mix_PlayChannelTimed(channel, effect, 0, -1);
}

void playLooped(_Mix_Music* music)
{
    if (webSoundRunning()) {
        Mix_PlayMusic(music, -1);
    } else if (webSoundWaking()) {
        heldMusic = music;
    }
}

// The page calls this once its sound runs (WebPage.js, webWakeSound), to
// play the sounds held meanwhile, or with `play` false to drop them when it
// did not wake after all.
extern "C" EMSCRIPTEN_KEEPALIVE void webPlayHeldSounds(int play)
{
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        if (play && heldEffects[channel] != 0) {
            playOnChannel(channel, heldEffects[channel]);
        }
        heldEffects[channel] = 0;
    }
    // Music changed meanwhile is freed: only the bank's own is played.
    if (play && heldMusic != 0 && heldMusic == soundBank.currentMusic) {
        playLooped(heldMusic);
    }
    heldMusic = 0;
}

void stopSdl()
{
    // Nothing to stop: the page's SDL_Quit only closes the audio, which the
    // sound bank has closed, and says so on standard output.
}
