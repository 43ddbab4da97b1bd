/*
 * Lets tests write pictures as letters, read surfaces back the same way, build sound files in
 * memory and feed in joystick events. colourOf defines the letter colours, and letterOf searches
 * it in reverse, so both directions agree. The SDL_UpdateRect defined here copies each frame into
 * shown and counts it, which lastShownFrame and shownFrameCount then report.
 */
#include "SdlFixtures.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "stb_image_write.h"

namespace {

// A letter missing from this list can be drawn but reads back as '?'.
const char LETTERS[] = ".#kABCDEFGHIJKLMNOPQRSTUVWXYZ";

ShownFrame shown;
// Nothing here resets the count, so compare it before and after the step under test.
int shownCount = 0;

// Needs an exact match; a blended colour usually comes back as '?'.
char letterOf(Uint16 colour)
{
    for (const char* p = LETTERS; *p != '\0'; ++p) {
        if (colourOf(*p) == colour) {
            return *p;
        }
    }
    return '?';
}

}  // namespace

Uint16 colourOf(char letter)
{
    switch (letter) {
    case '.': return 0x0000;
    case '#': return 0xFFFF;
    case 'k': return 0x8410;  // grey 128, 128, 128 in 5-6-5
    // Only A to Z fit this formula: A is 0x0FFF and Z is 0xD7E6.
    default:
        // Distinct, bright and never grey or black: red and blue vary, green
        // stays at its top bit.
        return static_cast<Uint16>(((letter - 'A' + 1) << 11) | 0x07E0 | (31 - (letter - 'A')));
    }
}

// The caller owns the surface and frees it.
SDL_Surface* makePicture(const std::vector<std::string>& rows, bool keyed)
{
    const int h = static_cast<int>(rows.size());
    // The first row sets the width, so no later row may be shorter.
    const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (picture == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 2 bytes.
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = colourOf(rows[y][x]);
        }
    }
    if (keyed) {
        SDL_SetColorKey(picture, SDL_SRCCOLORKEY, colourOf('k'));
    }
    return picture;
}

bool savePng(SDL_Surface* surface, const std::string& path)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(surface->w) * surface->h * 3);
    if (SDL_LockSurface(surface) != 0) {
        return false;
    }
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            // Copying just the pixel's own bytes into a zeroed value serves several pixel depths
            // without unaligned reads.
            std::memcpy(&pixel, row + x * bytes, static_cast<size_t>(bytes));
            unsigned char* out = &rgb[(static_cast<size_t>(y) * surface->w + x) * 3];
            SDL_GetRGB(pixel, surface->format, &out[0], &out[1], &out[2]);
        }
    }
    SDL_UnlockSurface(surface);
    return stbi_write_png(path.c_str(), surface->w, surface->h, 3, rgb.data(), surface->w * 3) != 0;
}

// Expects a 16-bit surface and a position inside it; neither is checked.
Uint16 pixelAt(SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

std::vector<std::string> lettersAt(SDL_Surface* surface, int x, int y, int w, int h)
{
    std::vector<std::string> rows;
    for (int j = 0; j < h; ++j) {
        std::string row;
        for (int i = 0; i < w; ++i) {
            row += letterOf(pixelAt(surface, x + i, y + j));
        }
        rows.push_back(row);
    }
    return rows;
}

// 16-bit stereo at 44100 Hz, 4 bytes a frame. The RIFF size leaves out its own 8-byte header: 100
// frames make 400 data bytes, a size of 436 and a file of 444 bytes.
std::string wavFile(int frames)
{
    auto u32 = [](Uint32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](Uint16 v) { return std::string{char(v), char(v >> 8)}; };
    const Uint32 dataBytes = static_cast<Uint32>(frames) * 4;
    std::string out = "RIFF" + u32(36 + dataBytes) + "WAVE";
    out += "fmt " + u32(16) + u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    out += "data" + u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        // Different steps for left and right (frame 1 holds 37 and 53) make swapped channels show.
        out += u16(static_cast<Uint16>(i * 37)) + u16(static_cast<Uint16>(i * 53));
    }
    return out;
}

std::string wavOf(int tag, int channels, int rate, int bits, Uint32 dataBytes)
{
    auto u32 = [](Uint32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    const int frameBytes = channels * bits / 8;
    // Chunks are padded to an even length. With 5 data bytes, the data chunk still says 5, but six
    // bytes follow and the RIFF size is 42.
    std::string out = "RIFF" + u32(36 + dataBytes + (dataBytes & 1)) + "WAVE";
    out += "fmt " + u32(16) + u16(tag) + u16(channels) + u32(static_cast<Uint32>(rate)) +
           u32(static_cast<Uint32>(rate * frameBytes)) + u16(frameBytes) + u16(bits);
    out += "data" + u32(dataBytes) + std::string(dataBytes + (dataBytes & 1), '\x40');
    return out;
}

// The literal is split after \x1e because the A of AIFF would otherwise be read as another hex
// digit.
std::string aiffWithoutSoundData()
{
    // FORM, its size, AIFF; then COMM: 1 channel, 100 frames, 16 bits, the
    // rate 44100 as an 80-bit float.
    const char bytes[] = "FORM\0\0\0\x1e" "AIFF" "COMM\0\0\0\x12" "\0\x01\0\0\0\x64\0\x10"
                         "\x40\x0e\xac\x44\0\0\0\0\0\0";
    // The explicit length keeps the embedded zeros and drops only the literal's terminator.
    return std::string(bytes, sizeof bytes - 1);
}

bool mixerOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns how many times the device has been opened, so 0 means closed.
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

void pushButton(int pad, int button, bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.jbutton.which = static_cast<Uint8>(pad);
    e.jbutton.button = static_cast<Uint8>(button);
    // A failed push marks the test as failed but lets it run on.
    if (SDL_PushEvent(&e) != 0) {
        ADD_FAILURE() << "SDL_PushEvent failed: " << SDL_GetError();
    }
}

// Reads the saved copy, so it works after the renderer has cleared the screen.
std::vector<std::string> ShownFrame::letters(int x, int y, int w, int h) const
{
    std::vector<std::string> rows;
    for (int j = 0; j < h; ++j) {
        std::string row;
        for (int i = 0; i < w; ++i) {
            row += letterOf(at(x + i, y + j));
        }
        rows.push_back(row);
    }
    return rows;
}

// The reference is to the shared frame, so its contents change with the next update; copy it to
// compare two frames.
const ShownFrame& lastShownFrame()
{
    return shown;
}

int shownFrameCount()
{
    return shownCount;
}

// The renderer shows each frame with SDL_UpdateRect and clears the screen
// right after, so the picture is only visible inside this call. The test
// program defines the function itself, which the linker prefers to SDL's:
// it keeps a copy of the screen and hands the call on to SDL.
extern "C" void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    // The whole screen is kept, whatever rectangle the caller asked to update.
    shown.width = screen->w;
    shown.height = screen->h;
    shown.pixels.assign(static_cast<size_t>(screen->w) * screen->h, 0);
    SDL_LockSurface(screen);
    for (int row = 0; row < screen->h; ++row) {
        for (int col = 0; col < screen->w; ++col) {
            shown.pixels[static_cast<size_t>(row) * screen->w + col] = pixelAt(screen, col, row);
        }
    }
    SDL_UnlockSurface(screen);
    ++shownCount;

    typedef void (*UpdateRect)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    // RTLD_NEXT skips this definition and finds SDL's; a plain lookup could return this function
    // and recurse. The result is looked up once and kept.
    static UpdateRect sdlUpdateRect = reinterpret_cast<UpdateRect>(dlsym(RTLD_NEXT, "SDL_UpdateRect"));
    if (sdlUpdateRect != nullptr) {
        sdlUpdateRect(screen, x, y, w, h);
    }
}
