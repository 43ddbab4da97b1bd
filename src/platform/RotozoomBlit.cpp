#include "RotozoomBlit.h"

#include <SDL.h>

#include <cstring>

#include "BlitClip.h"
#include "FloatBits.h"
#include "MathTables.h"
#include "PixelBlend.h"
#include "PlainBlit.h"
#include "SpriteRenderer.h"
#include "SurfaceAccess.h"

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

// A scale in fixed point, and the same at 1024 x sqrt(2). An unzoomed
// record (scale exactly 1, as every turning piece of debris) gives 1024 and
// 1448 without the console's software float multiply.
int fixedScale(float scale)
{
    return floatBits(scale) == FLOAT_ONE_BITS ? FIXED_ONE : static_cast<int>(scale * FIXED_SCALE);
}

int diagonalScale(float scale)
{
    return floatBits(scale) == FLOAT_ONE_BITS ? static_cast<int>(DIAGONAL_SCALE)
                                              : static_cast<int>(scale * DIAGONAL_SCALE);
}

// The record's angle in whole degrees, 0..359; the division only for
// angles outside them.
int wholeDegrees(float angle)
{
    int d = static_cast<int>(angle);
    if (static_cast<unsigned int>(d) >= static_cast<unsigned int>(DEGREES)) {
        d %= DEGREES;
        if (d < 0) {
            d += DEGREES;
        }
    }
    return d;
}

// 1 / scale in fixed point, from the scale in fixed point (above 0).
int inverseScale(int scaleF)
{
    return scaleF == FIXED_ONE ? FIXED_ONE : FIXED_ONE_SQUARED / scaleF;
}

// The square's side in pixels: the zoomed picture's longer side when upright,
// else its longer side times sqrt(2), so that it holds the picture at any
// angle.
int squareSide(const SpriteEntry* e, int degrees, int sxF, int syF)
{
    int extent;
    if (degrees == 0) {
        extent = maximum(e->width * sxF, e->height * syF);
    } else {
        extent = maximum(e->width * diagonalScale(e->scaleX), e->height * diagonalScale(e->scaleY));
    }
    return extent >> FIXED_SHIFT;
}

// The window: inside the record's rectangle and, since a record may name a
// rectangle that reaches past the picture, inside the picture too: source
// pixels beyond it read as the key.
void setWindow(const SpriteEntry* e, Mapping& m)
{
    const SDL_Surface* texture = e->texture;
    m.uLow = e->srcX < 0 ? -e->srcX * FIXED_ONE : 0;
    m.vLow = e->srcY < 0 ? -e->srcY * FIXED_ONE : 0;
    const int uHigh = minimum(e->width, texture->w - e->srcX) * FIXED_ONE;
    const int vHigh = minimum(e->height, texture->h - e->srcY) * FIXED_ONE;
    m.uSpan = uHigh > m.uLow ? static_cast<unsigned int>(uHigh - m.uLow) : 0;
    m.vSpan = vHigh > m.vLow ? static_cast<unsigned int>(vHigh - m.vLow) : 0;
}

// Step 1: the mapping of a record, or false when it draws nothing (a scale
// that is 0 or less in fixed point). The steps turn back by the angle and
// shrink by the scale; the start is the source position of the square's
// top-left pixel, half a side up and left of the picture's centre.
bool mapRecord(const SpriteEntry* e, Mapping& m)
{
    const int d = wholeDegrees(e->angle);
    const int sinD = INT_SIN_TABLE[d];
    const int cosD = INT_COS_TABLE[d];

    const int sxF = fixedScale(e->scaleX);
    const int syF = fixedScale(e->scaleY);
    if (sxF <= 0 || syF <= 0) {
        return false;
    }
    const int invX = inverseScale(sxF);
    const int invY = inverseScale(syF);

    m.duCol = (invX * cosD) / FIXED_ONE;
    m.dvCol = (invX * sinD) / FIXED_ONE;
    m.duRow = (-(invY * sinD)) / FIXED_ONE;
    m.dvRow = (invY * cosD) / FIXED_ONE;
    m.side = squareSide(e, d, sxF, syF);

    const int hx = (invX * -m.side) / 2;
    const int hy = (invY * -m.side) / 2;
    m.uStart = (e->width >> 1) * FIXED_ONE + (hx * cosD - hy * sinD) / FIXED_ONE;
    m.vStart = (e->height >> 1) * FIXED_ONE + (hx * sinD + hy * cosD) / FIXED_ONE;
    setWindow(e, m);

    m.left = e->x + e->width / 2 - m.side / 2;
    m.top = e->y + e->height / 2 - m.side / 2;
    return true;
}

// What the square's pixels are read from and painted with. The painting
// steps measure (u, v) from the window's corner: (u - uLow, v - vLow), as
// unsigned numbers, so that one comparison with the span tells inside from
// outside. uLow and vLow are whole pixels, so the texture pixel of such a
// position is the one whole pixels (u >> 10, v >> 10) from the window's
// corner.
struct Painting {
    const Uint8* corner;  // the texture pixel at the window's top-left
    int pitch;            // the texture's, bytes
    Uint16 fill;          // the key, as the square's uncovered pixels hold it
    PixelBlend blend;
};

const Uint16* windowLine(const Painting& p, unsigned int v)
{
    return reinterpret_cast<const Uint16*>(p.corner + static_cast<int>(v >> FIXED_SHIFT) * p.pitch);
}

// How one source pixel lands on one screen pixel: every square is keyed, so
// its blend is one of these two (or paints nothing).
struct KeyedCopy {
    unsigned int key;

    void operator()(Uint16& target, unsigned int value) const
    {
        if (value != key) {
            target = static_cast<Uint16>(value);
        }
    }
};

struct KeyedFade {
    unsigned int key;
    unsigned int alpha;

    void operator()(Uint16& target, unsigned int value) const
    {
        if (value != key) {
            target = keyedFadePixel(value, target, alpha);
        }
    }
};

// Step 3, turned squares: every pixel reads its own source position.
// Outside the window the square holds the fill, which shows only for a key
// wider than 16 bits (FillShows). Over a row u and v move by about the
// square's side times the step, that is by at most some 1448 x the record's
// width or height: well inside an int.
template <class Paint, bool FillShows>
void paintTurnedWith(const Paint& paint, const Mapping& m, const Painting& p, const BlitClip& c,
                     Uint8* screenRow, int screenPitch)
{
    const unsigned int uSpan = m.uSpan;
    const unsigned int vSpan = m.vSpan;
    const unsigned int du = static_cast<unsigned int>(m.duCol);
    const unsigned int dv = static_cast<unsigned int>(m.dvCol);
    for (int j = 0; j < c.height; ++j) {
        const int row = c.srcY + j;
        const int uFirst = wrapAdd(wrapAdd(m.uStart, wrapTimes(row, m.duRow)), wrapTimes(c.srcX, m.duCol));
        const int vFirst = wrapAdd(wrapAdd(m.vStart, wrapTimes(row, m.dvRow)), wrapTimes(c.srcX, m.dvCol));
        unsigned int u = static_cast<unsigned int>(uFirst) - static_cast<unsigned int>(m.uLow);
        unsigned int v = static_cast<unsigned int>(vFirst) - static_cast<unsigned int>(m.vLow);
        Uint16* to = reinterpret_cast<Uint16*>(screenRow);
        if (FillShows) {
            for (int i = 0; i < c.width; ++i) {
                paint(to[i], u < uSpan && v < vSpan ? windowLine(p, v)[u >> FIXED_SHIFT] : p.fill);
                u += du;
                v += dv;
            }
        } else {
            // u and v change steadily along the row, so the pixels inside
            // the window are one stretch of it: past it, the row is done.
            int i = 0;
            while (i < c.width && !(u < uSpan && v < vSpan)) {
                u += du;
                v += dv;
                ++i;
            }
            while (i < c.width && u < uSpan && v < vSpan) {
                paint(to[i], windowLine(p, v)[u >> FIXED_SHIFT]);
                u += du;
                v += dv;
                ++i;
            }
        }
        screenRow += screenPitch;
    }
}

template <class Paint>
void paintTurnedWith(const Paint& paint, const Mapping& m, const Painting& p, const BlitClip& c,
                     Uint8* screenRow, int screenPitch)
{
    if (p.blend.paints(p.fill)) {
        paintTurnedWith<Paint, true>(paint, m, p, c, screenRow, screenPitch);
    } else {
        paintTurnedWith<Paint, false>(paint, m, p, c, screenRow, screenPitch);
    }
}

void paintTurned(const Mapping& m, const Painting& p, const BlitClip& c, Uint8* screenRow, int screenPitch)
{
    if (p.blend.mode == BLEND_KEYED_COPY) {
        const KeyedCopy paint = {p.blend.key};
        paintTurnedWith(paint, m, p, c, screenRow, screenPitch);
    } else {
        const KeyedFade paint = {p.blend.key, p.blend.alpha};
        paintTurnedWith(paint, m, p, c, screenRow, screenPitch);
    }
}

// The columns of an upright square grouped into runs that read the same
// column of the window (or none: the fill).
int columnRuns(const Mapping& m, int firstColumn, int count, PixelRun* runs)
{
    unsigned int u = static_cast<unsigned int>(wrapAdd(m.uStart, wrapTimes(firstColumn, m.duCol))) -
                     static_cast<unsigned int>(m.uLow);
    int runCount = 0;
    for (int i = 0; i < count; ++i) {
        const int source = u < m.uSpan ? static_cast<int>(u >> FIXED_SHIFT) : -1;
        if (runCount > 0 && runs[runCount - 1].source == source) {
            ++runs[runCount - 1].count;
        } else {
            runs[runCount].source = source;
            runs[runCount].count = 1;
            ++runCount;
        }
        u += static_cast<unsigned int>(m.duCol);
    }
    return runCount;
}

// A row of an opaque keyed square laid out once for all the screen rows
// that read the same source line: false when some of it is transparent.
bool layOutRow(const PixelRun* runs, int runCount, const Uint16* line, const Painting& p, Uint16* row)
{
    bool solid = true;
    for (int r = 0; r < runCount; ++r) {
        const unsigned int value = runs[r].source < 0 ? p.fill : line[runs[r].source];
        solid = solid && value != p.blend.key;
        for (int i = 0; i < runs[r].count; ++i) {
            *row++ = static_cast<Uint16>(value);
        }
    }
    return solid;
}

// Step 3, upright squares (turned by 0 or 180 degrees): u depends on the
// column only and v on the row only, so the columns are grouped once into
// runs, and each row reads one source line or none. A zoomed square repeats
// each source line over several rows: an opaque row with no transparent
// pixel is laid out once and copied to each of them.
void paintUpright(const Mapping& m, const Painting& p, const BlitClip& c, Uint8* screenRow, int screenPitch)
{
    PixelRun runs[RUN_CHUNK];
    Uint16 laidOut[RUN_CHUNK];
    const bool fillShows = p.blend.paints(p.fill);
    const bool opaque = p.blend.mode == BLEND_KEYED_COPY;
    for (int done = 0; done < c.width; done += RUN_CHUNK) {
        const int count = minimum(RUN_CHUNK, c.width - done);
        const int runCount = columnRuns(m, c.srcX + done, count, runs);
        // A row outside the window is all fill.
        PixelRun allFill;
        allFill.source = -1;
        allFill.count = count;

        Uint8* rowStart = screenRow + done * 2;
        unsigned int v = static_cast<unsigned int>(wrapAdd(m.vStart, wrapTimes(c.srcY, m.dvRow))) -
                         static_cast<unsigned int>(m.vLow);
        const Uint16* laidOutLine = 0;
        bool solid = false;
        for (int j = 0; j < c.height; ++j) {
            Uint16* to = reinterpret_cast<Uint16*>(rowStart);
            if (v < m.vSpan) {
                const Uint16* line = windowLine(p, v);
                if (opaque && line != laidOutLine) {
                    solid = layOutRow(runs, runCount, line, p, laidOut);
                    laidOutLine = line;
                }
                if (opaque && solid) {
                    std::memcpy(to, laidOut, static_cast<size_t>(count) * sizeof *to);
                } else {
                    p.blend.paintRuns(to, line, runs, runCount, p.fill);
                }
            } else if (fillShows) {
                p.blend.paintRuns(to, 0, &allFill, 1, p.fill);
            }
            v += static_cast<unsigned int>(m.dvRow);
            rowStart += screenPitch;
        }
    }
}

// Step 2: the part of the square that lands on the screen, clipped as SDL
// clips a blit of the whole square; false when none does.
bool clipSquare(const Mapping& m, const SDL_Surface* screen, BlitClip& c)
{
    const SDL_Rect& bounds = screen->clip_rect;
    return c.clip(m.side, m.side, 0, 0, static_cast<Uint16>(m.side), static_cast<Uint16>(m.side),
                  static_cast<Sint16>(m.left), static_cast<Sint16>(m.top), bounds.x, bounds.y, bounds.w,
                  bounds.h);
}

// What the square is read from and painted with: it carries the texture's
// key whether the texture is keyed or not (0, black, for an unkeyed one),
// and the record's opacity. False when that paints nothing.
bool choosePainting(const SpriteEntry* entry, const Mapping& m, Painting& p)
{
    const SDL_Surface* texture = entry->texture;
    const int windowX = entry->srcX + (m.uLow >> FIXED_SHIFT);
    const int windowY = entry->srcY + (m.vLow >> FIXED_SHIFT);
    p.corner = static_cast<const Uint8*>(texture->pixels);
    if (m.uSpan != 0 && m.vSpan != 0) {
        // Only then is the corner a pixel of the texture.
        p.corner += windowY * texture->pitch + windowX * 2;
    }
    p.pitch = texture->pitch;
    p.fill = static_cast<Uint16>(surfaceKey(texture));
    p.blend = PixelBlend::choose(true, surfaceKey(texture), entry->alpha);
    return p.blend.mode != BLEND_NOTHING;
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
    BlitClip c;
    Painting p;
    if (!mapRecord(entry, m) || !clipSquare(m, screen, c) || !choosePainting(entry, m, p)) {
        return;
    }

    if (!lockPixels(screen)) {
        return;
    }
    // Step 3: paint.
    Uint8* screenRow = static_cast<Uint8*>(screen->pixels) + c.dstY * screen->pitch + c.dstX * 2;
    if (m.dvCol == 0 && m.duRow == 0) {
        paintUpright(m, p, c, screenRow, screen->pitch);
    } else {
        paintTurned(m, p, c, screenRow, screen->pitch);
    }
    unlockPixels(screen);
}
