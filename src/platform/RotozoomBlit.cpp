#include "RotozoomBlit.h"

#include <SDL.h>

#include "BlitClip.h"
#include "MathTables.h"
#include "PixelBlend.h"
#include "PlainBlit.h"
#include "SpriteRenderer.h"

namespace {

// Fixed point with 10 fractional bits: v is held as v x 1024. The console
// has no floating-point unit, so the mapping works in integers only.
const int FIXED_SHIFT = 10;
const int FIXED_ONE = 1 << FIXED_SHIFT;
// 1 / s in fixed point is FIXED_ONE_SQUARED / (s in fixed point).
const int FIXED_ONE_SQUARED = FIXED_ONE * FIXED_ONE;
// 1024 x sqrt(2), rounded: the square's side for a turned picture, so that
// it holds the picture at any angle.
const float DIAGONAL_SCALE = 1448.0f;
const float FIXED_SCALE = 1024.0f;
const int DEGREES = 360;

// The pixels of one square row are worked out this many at a time.
const int ROW_CHUNK = 256;
// Columns of an upright square are grouped in runs, this many columns of
// the screen at a time.
const int RUN_CHUNK = 512;

int minimum(int a, int b)
{
    return a < b ? a : b;
}

int maximum(int a, int b)
{
    return a > b ? a : b;
}

// Wrapping addition and multiplication, for positions far from the square's
// first pixel that are worked out directly rather than step by step.
int wrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<unsigned int>(a) + static_cast<unsigned int>(b));
}

int wrapTimes(int a, int b)
{
    return static_cast<int>(static_cast<unsigned int>(a) * static_cast<unsigned int>(b));
}

// Where each pixel of the square reads the source: (u, v) in fixed point,
// (0, 0) being the top-left of the record's source rectangle, at the
// square's pixel (i, j) is (uStart + i duCol + j duRow, vStart + i dvCol +
// j dvRow). Only (u, v) inside the window reads the picture.
struct Mapping {
    int side;             // of the square, pixels
    int left, top;        // the square's top-left on the screen
    int duCol, dvCol;     // per square column
    int duRow, dvRow;     // per square row
    int uStart, vStart;   // at the square's top-left pixel
    int uLow, vLow;       // the window: uLow <= u < uLow + uSpan, same for v
    unsigned int uSpan, vSpan;
};

// Step 1: the mapping of a record, or false when it draws nothing (a scale
// that is 0 or less in fixed point).
bool mapRecord(const SpriteEntry* e, Mapping& m)
{
    int d = static_cast<int>(e->angle) % DEGREES;
    if (d < 0) {
        d += DEGREES;
    }
    const int sinD = INT_SIN_TABLE[d];
    const int cosD = INT_COS_TABLE[d];

    const int sxF = static_cast<int>(e->scaleX * FIXED_SCALE);
    const int syF = static_cast<int>(e->scaleY * FIXED_SCALE);
    if (sxF <= 0 || syF <= 0) {
        return false;
    }
    const int invX = FIXED_ONE_SQUARED / sxF;
    const int invY = FIXED_ONE_SQUARED / syF;

    m.duCol = (invX * cosD) / FIXED_ONE;
    m.dvCol = (invX * sinD) / FIXED_ONE;
    m.duRow = (-(invY * sinD)) / FIXED_ONE;
    m.dvRow = (invY * cosD) / FIXED_ONE;

    int extent;
    if (d == 0) {
        extent = maximum(e->width * sxF, e->height * syF);
    } else {
        extent = maximum(e->width * static_cast<int>(e->scaleX * DIAGONAL_SCALE),
                         e->height * static_cast<int>(e->scaleY * DIAGONAL_SCALE));
    }
    m.side = extent >> FIXED_SHIFT;

    const int hx = (invX * -m.side) / 2;
    const int hy = (invY * -m.side) / 2;
    m.uStart = (e->width >> 1) * FIXED_ONE + (hx * cosD - hy * sinD) / FIXED_ONE;
    m.vStart = (e->height >> 1) * FIXED_ONE + (hx * sinD + hy * cosD) / FIXED_ONE;

    // Inside the record's rectangle and, since a record may name a rectangle
    // that reaches past the picture, inside the picture too: source pixels
    // beyond it read as the key.
    const SDL_Surface* texture = e->texture;
    m.uLow = e->srcX < 0 ? -e->srcX * FIXED_ONE : 0;
    m.vLow = e->srcY < 0 ? -e->srcY * FIXED_ONE : 0;
    const int uHigh = minimum(e->width, texture->w - e->srcX) * FIXED_ONE;
    const int vHigh = minimum(e->height, texture->h - e->srcY) * FIXED_ONE;
    m.uSpan = uHigh > m.uLow ? static_cast<unsigned int>(uHigh - m.uLow) : 0;
    m.vSpan = vHigh > m.vLow ? static_cast<unsigned int>(vHigh - m.vLow) : 0;

    m.left = e->x + e->width / 2 - m.side / 2;
    m.top = e->y + e->height / 2 - m.side / 2;
    return true;
}

// What the square's pixels are read from and painted with.
struct Painting {
    const Uint8* pixels;  // the texture's
    int pitch;            // the texture's, bytes
    int srcX, srcY;       // the record's source rectangle
    Uint16 fill;          // the key, as the square's uncovered pixels hold it
    PixelBlend blend;
};

bool inside(int position, int low, unsigned int span)
{
    return static_cast<unsigned int>(position - low) < span;
}

// The texture line that v reads, and the column within it that u reads.
const Uint16* sourceLine(const Painting& p, int v)
{
    return reinterpret_cast<const Uint16*>(p.pixels + (p.srcY + (v >> FIXED_SHIFT)) * p.pitch);
}

int sourceColumn(const Painting& p, int u)
{
    return p.srcX + (u >> FIXED_SHIFT);
}

// Step 3, turned squares: every pixel reads its own source position.
void paintTurned(const Mapping& m, const Painting& p, const BlitClip& c, Uint8* screenRow, int screenPitch)
{
    Uint16 values[ROW_CHUNK];
    for (int j = 0; j < c.height; ++j) {
        const int row = c.srcY + j;
        int u = wrapAdd(wrapAdd(m.uStart, wrapTimes(row, m.duRow)), wrapTimes(c.srcX, m.duCol));
        int v = wrapAdd(wrapAdd(m.vStart, wrapTimes(row, m.dvRow)), wrapTimes(c.srcX, m.dvCol));
        Uint16* to = reinterpret_cast<Uint16*>(screenRow);
        for (int done = 0; done < c.width; done += ROW_CHUNK) {
            const int count = minimum(ROW_CHUNK, c.width - done);
            for (int i = 0; i < count; ++i) {
                values[i] = inside(u, m.uLow, m.uSpan) && inside(v, m.vLow, m.vSpan)
                                ? sourceLine(p, v)[sourceColumn(p, u)]
                                : p.fill;
                u += m.duCol;
                v += m.dvCol;
            }
            p.blend.paintRow(to + done, values, count);
        }
        screenRow += screenPitch;
    }
}

// Step 3, upright squares (turned by 0 or 180 degrees): u depends on the
// column only and v on the row only, so the columns are grouped once into
// runs that read the same source column, and each row reads one source line
// or none.
void paintUpright(const Mapping& m, const Painting& p, const BlitClip& c, Uint8* screenRow, int screenPitch)
{
    PixelRun runs[RUN_CHUNK];
    for (int done = 0; done < c.width; done += RUN_CHUNK) {
        const int count = minimum(RUN_CHUNK, c.width - done);
        int u = wrapAdd(m.uStart, wrapTimes(c.srcX + done, m.duCol));
        int runCount = 0;
        for (int i = 0; i < count; ++i) {
            const int source = inside(u, m.uLow, m.uSpan) ? sourceColumn(p, u) : -1;
            if (runCount > 0 && runs[runCount - 1].source == source) {
                ++runs[runCount - 1].count;
            } else {
                runs[runCount].source = source;
                runs[runCount].count = 1;
                ++runCount;
            }
            u += m.duCol;
        }
        // A row outside the window is all fill; it shows only if the fill
        // does (a key value wider than 16 bits).
        PixelRun allFill;
        allFill.source = -1;
        allFill.count = count;
        const bool fillShows = p.blend.paints(p.fill);

        Uint8* rowStart = screenRow + done * 2;
        int v = wrapAdd(m.vStart, wrapTimes(c.srcY, m.dvRow));
        for (int j = 0; j < c.height; ++j) {
            Uint16* to = reinterpret_cast<Uint16*>(rowStart);
            if (inside(v, m.vLow, m.vSpan)) {
                p.blend.paintRuns(to, sourceLine(p, v), runs, runCount, p.fill);
            } else if (fillShows) {
                p.blend.paintRuns(to, 0, &allFill, 1, p.fill);
            }
            v += m.dvRow;
            rowStart += screenPitch;
        }
    }
}

}  // namespace

void blitRotozoom(SpriteRenderer* renderer, const SpriteEntry* entry)
{
    SDL_Surface* texture = entry->texture;
    SDL_Surface* screen = renderer->screen;
    if (entry->inUse == 0 || texture == 0 || screen == 0) {
        return;
    }
    if (!isDirect565(texture) || !isDirect565(screen)) {
        return;
    }
    Mapping m;
    if (!mapRecord(entry, m)) {
        return;
    }

    // Step 2: the part of the square that lands on the screen, clipped as
    // SDL clips a blit of the whole square.
    const SDL_Rect& bounds = screen->clip_rect;
    BlitClip c;
    if (!c.clip(m.side, m.side, 0, 0, static_cast<Uint16>(m.side), static_cast<Uint16>(m.side),
                static_cast<Sint16>(m.left), static_cast<Sint16>(m.top), bounds.x, bounds.y, bounds.w,
                bounds.h)) {
        return;
    }

    // The square carries the texture's key whether the texture is keyed or
    // not (0, black, for an unkeyed one), and the record's opacity.
    Painting p;
    p.pixels = static_cast<const Uint8*>(texture->pixels);
    p.pitch = texture->pitch;
    p.srcX = entry->srcX;
    p.srcY = entry->srcY;
    p.fill = static_cast<Uint16>(texture->format->colorkey);
    p.blend = PixelBlend::choose(true, texture->format->colorkey, entry->alpha);
    if (p.blend.mode == BLEND_NOTHING) {
        return;
    }

    const bool lock = SDL_MUSTLOCK(screen);
    if (lock && SDL_LockSurface(screen) != 0) {
        return;
    }
    Uint8* screenRow = static_cast<Uint8*>(screen->pixels) + c.dstY * screen->pitch + c.dstX * 2;
    if (m.dvCol == 0 && m.duRow == 0) {
        paintUpright(m, p, c, screenRow, screen->pitch);
    } else {
        paintTurned(m, p, c, screenRow, screen->pitch);
    }
    if (lock) {
        SDL_UnlockSurface(screen);
    }
}
