// The costs of a frame's drawing: the rotated blit for the title backdrop and
// for debris, each beside SDL_gfx's rotozoomSurface and a blit of its result
// on the same picture at the same angle and scale, and present with many
// plain records.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_rotozoom.h>

#include <cstdlib>

#include "RotozoomBlit.h"
#include "SheetRect.h"
#include "SpriteRenderer.h"

namespace {

// A dummy screen (unless the caller picked a video driver) and the game's
// sprite sheet as the build generates it, keyed as the game keys it; without
// it, a 512 x 512 sheet of 8 x 8 tiles with grey corners.
struct Stage {
    SpriteRenderer* renderer = nullptr;
    SDL_Surface* sheet = nullptr;

    Stage()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        renderer = createRenderer(320, 240, 16);
        if (renderer == nullptr) {
            return;
        }
        loadTexture(renderer, TEXTURE_SPRITES, ORV_GAME_DIR "/texture1.png", SHEET_SIZE, SHEET_SIZE);
        sheet = textureSurface(renderer, TEXTURE_SPRITES);
        if (sheet != nullptr) {
            SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, SDL_MapRGB(sheet->format, 128, 128, 128));
            return;
        }
        const SDL_PixelFormat* f = renderer->screen->format;
        sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 512, 512, 16, f->Rmask, f->Gmask, f->Bmask, 0);
        const Uint32 grey = SDL_MapRGB(sheet->format, 128, 128, 128);
        for (int y = 0; y < 512; ++y) {
            Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch);
            for (int x = 0; x < 512; ++x) {
                const bool corner = (x % 8 == 0 || x % 8 == 7) && (y % 8 == 0 || y % 8 == 7);
                row[x] = corner ? static_cast<Uint16>(grey) : static_cast<Uint16>(x * 31 + y * 17);
            }
        }
        SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, grey);
    }
};

Stage& stage()
{
    static Stage s;
    return s;
}

SpriteEntry record(int x, int y, int size, int srcX, int srcY, float scale, float angle, unsigned char alpha)
{
    SpriteEntry e;
    e.inUse = 1;
    e.x = x;
    e.y = y;
    e.width = size;
    e.height = size;
    e.srcX = srcX;
    e.srcY = srcY;
    e.scaleX = scale;
    e.scaleY = scale;
    e.angle = angle;
    e.alpha = alpha;
    e.texture = stage().sheet;
    return e;
}

// The title backdrop: a 64 x 64 picture at 5.5 times, centred on the screen,
// drawn on every title update.
void BM_RotozoomTitleBackdrop(benchmark::State& state)
{
    if (stage().sheet == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    const SpriteEntry e = record(128, 88, 64, 0, 448, 5.5f, 0.0f, 255);
    for (auto _ : state) {
        blitRotozoom(stage().renderer, &e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RotozoomTitleBackdrop);

// One debris fragment: 8 x 8, half transparent, turned.
void BM_RotozoomDebris(benchmark::State& state)
{
    if (stage().sheet == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    SpriteEntry e = record(100, 100, 8, 128, 0, 1.0f, 0.0f, 127);
    int turn = 0;
    for (auto _ : state) {
        e.angle = static_cast<float>(turn);
        turn = (turn + 7) % 360;
        blitRotozoom(stage().renderer, &e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RotozoomDebris);

// The same pictures through SDL_gfx: rotozoomSurface makes a new surface of
// the turned and zoomed picture, which is blitted centred on the same point
// and freed. rotozoomSurface takes a whole surface, so the picture is cut
// out of the sheet first, outside the measured loop.
SDL_Surface* cutOut(int x, int y, int size)
{
    SDL_Surface* sheet = stage().sheet;
    const SDL_PixelFormat* f = sheet->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 16, f->Rmask, f->Gmask, f->Bmask, 0);
    SDL_Rect from = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(size),
                     static_cast<Uint16>(size)};
    SDL_SetColorKey(sheet, 0, 0);
    SDL_BlitSurface(sheet, &from, picture, nullptr);
    SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, f->colorkey);
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, f->colorkey);
    return picture;
}

void gfxBlit(SDL_Surface* picture, int centreX, int centreY, double angle, double zoom, unsigned char alpha)
{
    SDL_Surface* turned = rotozoomSurface(picture, angle, zoom, SMOOTHING_OFF);
    if (alpha != 255) {
        SDL_SetAlpha(turned, SDL_SRCALPHA, alpha);
    }
    SDL_Rect at = {static_cast<Sint16>(centreX - turned->w / 2), static_cast<Sint16>(centreY - turned->h / 2),
                   0, 0};
    SDL_BlitSurface(turned, nullptr, stage().renderer->screen, &at);
    SDL_FreeSurface(turned);
}

void BM_GfxTitleBackdrop(benchmark::State& state)
{
    if (stage().sheet == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    SDL_Surface* picture = cutOut(0, 448, 64);
    for (auto _ : state) {
        gfxBlit(picture, 128 + 32, 88 + 32, 0.0, 5.5, 255);
    }
    SDL_FreeSurface(picture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfxTitleBackdrop);

void BM_GfxDebris(benchmark::State& state)
{
    if (stage().sheet == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    SDL_Surface* picture = cutOut(128, 0, 8);
    int turn = 0;
    for (auto _ : state) {
        gfxBlit(picture, 100 + 4, 100 + 4, static_cast<double>(turn), 1.0, 127);
        turn = (turn + 7) % 360;
    }
    SDL_FreeSurface(picture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfxDebris);

// An update's worth of plain 8 x 8 records spread over the screen, claimed
// and presented.
void BM_PresentPlainRecords(benchmark::State& state)
{
    if (stage().sheet == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    SpriteRenderer* r = stage().renderer;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        resetEntries(r);
        for (int i = 0; i < count; ++i) {
            SpriteEntry* e = claimEntry(r);
            *e = record((i * 37) % 312, (i * 23) % 232, 8, (i % 64) * 8, 0, 1.0f, 0.0f, 255);
        }
        present(r);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PresentPlainRecords)->Arg(100)->Arg(300)->Arg(1024);

}  // namespace
