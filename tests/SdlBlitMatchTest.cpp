// Our own blits against SDL's. Random records (partly off the screen,
// reaching past the sheet, every alpha from 0 to 255, keyed and unkeyed
// sheets, turned and zoomed) are painted over a screen of random pixels once
// by the renderer and once by SDL, the way the renderer drew them before it
// painted for itself, and the two screens are compared pixel for pixel.
//
// With SDL 1.2.15, the console's SDL (the ARM build links Debian's), the
// records have every alpha. Later SDLs (sdl12-compat on a desktop) blend
// differently, so there the same records are drawn opaque: the clipping, the
// key and the turned squares' pixels are still compared.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "PlainBlit.h"
#include "RotozoomBlit.h"
#include "RotozoomReference.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

const Uint16 KEY = 0x8410;  // the sheet's grey

// The rotated blit as it was: the record resampled into a temporary keyed
// square, which SDL blits at the record's alpha.
void sdlRotozoom(SDL_Surface* screen, const SpriteEntry& e)
{
    const RotozoomReference reference(e);
    if (!reference.draws) {
        return;
    }
    const int side = reference.side;
    const SDL_PixelFormat* f = e.texture->format;
    SDL_Surface* square = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCCOLORKEY, side, side, 16, f->Rmask,
                                               f->Gmask, f->Bmask, f->Amask);
    ASSERT_NE(square, nullptr);
    SDL_SetColorKey(square, SDL_SRCCOLORKEY, f->colorkey);
    for (int j = 0; j < side; ++j) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(square->pixels) + j * square->pitch);
        for (int i = 0; i < side; ++i) {
            Uint16 pixel = 0;
            row[i] = reference.texel(i, j, pixel) ? pixel : static_cast<Uint16>(f->colorkey);
        }
    }
    SDL_Rect target = {static_cast<Sint16>(reference.left), static_cast<Sint16>(reference.top),
                       static_cast<Uint16>(side), static_cast<Uint16>(side)};
    SDL_Rect source = {0, 0, static_cast<Uint16>(side), static_cast<Uint16>(side)};
    if (e.alpha == 255) {
        SDL_SetAlpha(square, 0, 0);
    } else {
        SDL_SetAlpha(square, SDL_SRCALPHA, e.alpha);
    }
    SDL_BlitSurface(square, &source, screen, &target);
    SDL_FreeSurface(square);
}

// The plain blit as it was: the record's alpha set on the texture for the
// blit, then put back.
void sdlPlain(SDL_Surface* screen, const SpriteEntry& e)
{
    SDL_Rect source = {static_cast<Sint16>(e.srcX), static_cast<Sint16>(e.srcY),
                       static_cast<Uint16>(e.width), static_cast<Uint16>(e.height)};
    SDL_Rect target = {static_cast<Sint16>(e.x), static_cast<Sint16>(e.y), static_cast<Uint16>(e.width),
                       static_cast<Uint16>(e.height)};
    const Uint8 saved = e.texture->format->alpha;
    const bool changed = e.alpha != saved;
    if (changed) {
        if (e.alpha == 255) {
            SDL_SetAlpha(e.texture, 0, 0);
        } else {
            SDL_SetAlpha(e.texture, SDL_SRCALPHA, e.alpha);
        }
    }
    SDL_BlitSurface(e.texture, &source, screen, &target);
    if (changed) {
        SDL_SetAlpha(e.texture, SDL_SRCALPHA, saved);
    }
}

bool turned(const SpriteEntry& e)
{
    return e.scaleX != 1.0f || e.scaleY != 1.0f || e.angle != 0.0f;
}

std::string describe(const SpriteEntry& e, bool keyed)
{
    std::ostringstream out;
    out << (keyed ? "keyed" : "unkeyed") << " record at (" << e.x << ", " << e.y << ") " << e.width << " x "
        << e.height << " from (" << e.srcX << ", " << e.srcY << ") scale " << e.scaleX << " / " << e.scaleY
        << " angle " << e.angle << " alpha " << int(e.alpha);
    return out.str();
}

class SdlBlitMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SDL_version* v = SDL_Linked_Version();
        everyRecord = v->major == 1 && v->minor == 2 && v->patch <= 15;
    }

    void TearDown() override
    {
        for (SDL_Surface* s : sheets) {
            SDL_FreeSurface(s);
        }
    }

    // A 48 x 40 sheet of random colours, about one pixel in five the key.
    SDL_Surface* sheet(std::mt19937& random, bool keyed)
    {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 40, 16, 0xF800, 0x07E0, 0x001F, 0);
        for (int y = 0; y < s->h; ++y) {
            Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                row[x] = random() % 5 == 0 ? KEY : static_cast<Uint16>(random());
            }
        }
        if (keyed) {
            SDL_SetColorKey(s, SDL_SRCCOLORKEY, KEY);
        }
        sheets.push_back(s);
        return s;
    }

    RendererSession session;
    std::vector<SDL_Surface*> sheets;
    bool everyRecord = false;
};

TEST_F(SdlBlitMatchTest, RandomRecordsPaintAsSdlPaintsThem)
{
    SDL_Surface* screen = session.renderer->screen;
    ASSERT_TRUE(isDirect565(screen));
    ASSERT_EQ(screen->pitch, screen->w * 2);
    std::mt19937 random(1215);
    SDL_Surface* keyedSheet = sheet(random, true);
    SDL_Surface* plainSheet = sheet(random, false);
    const size_t pixels = static_cast<size_t>(screen->w) * screen->h;
    std::vector<Uint16> background(pixels);
    for (Uint16& p : background) {
        p = static_cast<Uint16>(random());
    }
    auto between = [&random](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };

    std::vector<Uint16> ours(pixels);
    int compared = 0;
    // Every alpha from 0 to 255 four times over: plain and turned, keyed
    // and unkeyed.
    for (int n = 0; n < 4 * 256; ++n) {
        const bool keyed = n % 2 == 0;
        SpriteEntry e;
        e.inUse = 1;
        e.texture = keyed ? keyedSheet : plainSheet;
        e.alpha = static_cast<unsigned char>(n / 4);
        e.width = between(1, 40);
        e.height = between(1, 40);
        e.x = between(-40, screen->w);
        e.y = between(-40, screen->h);
        e.srcX = between(-6, 44);
        e.srcY = between(-6, 36);
        if (n % 4 >= 2) {
            e.scaleX = between(20, 600) / 100.0f;
            e.scaleY = n % 8 == 3 ? between(20, 600) / 100.0f : e.scaleX;
            // One turned record in eight zoomed across so far that a turn of
            // a degree or two moves no source row along a square row, while
            // it still moves the source column down the square's rows.
            if (n % 32 == 6) {
                e.scaleX = between(1700, 2400) / 100.0f;
            }
            e.angle = n % 32 == 6   ? static_cast<float>(between(-3, 3))
                      : n % 16 < 4 ? static_cast<float>(between(0, 1) * 180)
                                   : static_cast<float>(between(-400, 400));
        }
        if (!everyRecord) {
            e.alpha = 255;
        }
        // The sheet's own per-surface alpha: off, on at 255, or on at the
        // record's alpha (then the record changes nothing on it).
        switch (n % 3) {
        case 0: SDL_SetAlpha(e.texture, 0, 0); break;
        case 1: SDL_SetAlpha(e.texture, SDL_SRCALPHA, 255); break;
        default: SDL_SetAlpha(e.texture, SDL_SRCALPHA, e.alpha); break;
        }
        SCOPED_TRACE(describe(e, keyed));

        std::memcpy(screen->pixels, background.data(), pixels * 2);
        if (turned(e)) {
            blitRotozoom(session.renderer, &e);
        } else {
            blitPlain(screen, &e);
        }
        std::memcpy(ours.data(), screen->pixels, pixels * 2);

        std::memcpy(screen->pixels, background.data(), pixels * 2);
        if (turned(e)) {
            sdlRotozoom(screen, e);
        } else {
            sdlPlain(screen, e);
        }
        const Uint16* sdl = static_cast<const Uint16*>(screen->pixels);
        ++compared;
        if (std::memcmp(ours.data(), sdl, pixels * 2) == 0) {
            continue;
        }
        int differ = 0;
        size_t first = 0;
        for (size_t k = 0; k < pixels; ++k) {
            if (ours[k] != sdl[k]) {
                first = differ == 0 ? k : first;
                ++differ;
            }
        }
        FAIL() << differ << " pixels differ; the first at (" << first % screen->w << ", " << first / screen->w
               << "): ours " << std::hex << ours[first] << ", SDL's " << sdl[first] << ", under it "
               << background[first];
    }
    EXPECT_EQ(compared, 4 * 256);
    const SDL_version* v = SDL_Linked_Version();
    std::printf("compared %d records (%s) with SDL %d.%d.%d\n", compared,
                everyRecord ? "every alpha" : "all opaque", v->major, v->minor, v->patch);
}

}  // namespace
