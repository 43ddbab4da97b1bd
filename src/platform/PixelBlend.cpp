/*
 * Paints 5-6-5 pixels over a 5-6-5 target. PixelBlend::choose settles the mode once from key and
 * alpha; paintRect, for rectangles, and paintRuns, for one line of stretched pixels, then branch
 * on it outside their pixel loops. Nothing here clips: the caller passes positions and counts that
 * already lie inside both pictures. Pitches are in bytes, counts in pixels.
 */
#include "PixelBlend.h"

#include <cstring>

namespace {

const unsigned int OPAQUE = 255;

}  // namespace

PixelBlend PixelBlend::choose(bool keyed, unsigned int key, unsigned int alpha)
{
    PixelBlend b;
    b.key = key;
    b.alpha = alpha;
    // Opaque has to be caught before the fades: unkeyed, 255 >> 3 is 31, and a channel going from
    // 0 to 31 would stop at 31 x 31 / 32 = 30 instead of being copied.
    if (alpha == OPAQUE) {
        b.mode = keyed ? BLEND_KEYED_COPY : BLEND_COPY;
    } else if (keyed) {
        // The keyed fade uses all eight bits of alpha, so only 0 drops out. At alpha 7 a black
        // source still takes a red of 31 down to (31 x 249 + 31) / 256 = 30.
        b.mode = alpha == 0 ? BLEND_NOTHING : BLEND_KEYED_FADE;
    } else {
        // Below 8 the 5-bit alpha is 0: the target stays as it is.
        b.mode = (alpha >> 3) == 0 ? BLEND_NOTHING : BLEND_FADE;
    }
    return b;
}

bool PixelBlend::paints(unsigned short value) const
{
    switch (mode) {
    case BLEND_NOTHING:
        return false;
    case BLEND_KEYED_COPY:
    case BLEND_KEYED_FADE:
        return value != key;
    // The unkeyed modes ignore the key field, whatever it holds.
    default:
        return true;
    }
}

namespace {

// Steps through a byte pointer because the pitch is in bytes: a pitch of 640 moves 320 pixels,
// where adding it to the short pointer would move 640.
unsigned short* nextRow(unsigned short* row, int pitch)
{
    return reinterpret_cast<unsigned short*>(reinterpret_cast<unsigned char*>(row) + pitch);
}

const unsigned short* nextRow(const unsigned short* row, int pitch)
{
    return reinterpret_cast<const unsigned short*>(reinterpret_cast<const unsigned char*>(row) + pitch);
}

void keyedPixel(unsigned short* to, unsigned int value, unsigned int key)
{
    if (value != key) {
        *to = static_cast<unsigned short>(value);
    }
}

// Count keyed pixels written out one after the other, no loop.
template <int Count>
struct KeyedPixels {
    static void copy(unsigned short* to, const unsigned short* from, unsigned int key)
    {
        keyedPixel(to, from[0], key);
        KeyedPixels<Count - 1>::copy(to + 1, from + 1, key);
    }
};

// Ends the recursion: KeyedPixels<4> handles one pixel and hands on to 3, 2, 1 and then this empty
// copy. Without it the count would run on below zero and not compile.
template <>
struct KeyedPixels<0> {
    static void copy(unsigned short*, const unsigned short*, unsigned int)
    {
    }
};

// The keyed copy is most of a busy frame: hundreds of bullets 4, 6 or 8
// pixels wide, whose rows go without a loop; other widths four pixels a turn.
template <int Width>
void keyedCopyRows(unsigned short* to, int toPitch, const unsigned short* from, int fromPitch, int rows,
                   unsigned int key)
{
    for (int row = 0; row < rows; ++row) {
        KeyedPixels<Width>::copy(to, from, key);
        to = nextRow(to, toPitch);
        from = nextRow(from, fromPitch);
    }
}

void keyedCopy(unsigned short* to, int toPitch, const unsigned short* from, int fromPitch, int count,
               int rows, unsigned int key)
{
    // The width must be a compile-time constant to unroll a row, so each special width names its
    // own instance.
    switch (count) {
    case 4:
        keyedCopyRows<4>(to, toPitch, from, fromPitch, rows, key);
        return;
    case 6:
        keyedCopyRows<6>(to, toPitch, from, fromPitch, rows, key);
        return;
    case 8:
        keyedCopyRows<8>(to, toPitch, from, fromPitch, rows, key);
        return;
    default:
        break;
    }
    // A width of 13 makes 3 turns of four and 1 single pixel; a width of 3 makes no turn and 3
    // singles.
    const int quads = count >> 2;
    const int rest = count & 3;
    for (int row = 0; row < rows; ++row) {
        // Separate pointers walk the row, since the pitch is counted from the row's start, which
        // `from` and `to` must still hold afterwards.
        const unsigned short* s = from;
        unsigned short* d = to;
        for (int q = quads; q != 0; --q) {
            KeyedPixels<4>::copy(d, s, key);
            s += 4;
            d += 4;
        }
        for (int r = rest; r != 0; --r) {
            keyedPixel(d++, *s++, key);
        }
        to = nextRow(to, toPitch);
        from = nextRow(from, fromPitch);
    }
}

}  // namespace

void PixelBlend::paintRect(unsigned short* to, int toPitch, const unsigned short* from, int fromPitch,
                           int count, int rows) const
{
    // The fields are copied first: a store through `to` could otherwise be
    // taken to change them, and they would be read again for every pixel.
    const unsigned int k = key;
    const unsigned int a = alpha;
    switch (mode) {
    case BLEND_COPY:
        for (int row = 0; row < rows; ++row) {
            // Row by row, because either pitch may exceed count x 2 bytes and what lies between
            // rows must stay untouched. Source and target must not overlap, as memcpy requires.
            std::memcpy(to, from, static_cast<size_t>(count) * sizeof *to);
            to = nextRow(to, toPitch);
            from = nextRow(from, fromPitch);
        }
        break;
    case BLEND_KEYED_COPY:
        keyedCopy(to, toPitch, from, fromPitch, count, rows, k);
        break;
    case BLEND_FADE: {
        // fadePixel5 takes the alpha in 32nds: 128 >> 3 is 16, so a channel of 10 under a source
        // of 20 becomes 15.
        const unsigned int a5 = a >> 3;
        for (int row = 0; row < rows; ++row) {
            for (int i = 0; i < count; ++i) {
                to[i] = fadePixel5(from[i], to[i], a5);
            }
            to = nextRow(to, toPitch);
            from = nextRow(from, fromPitch);
        }
        break;
    }
    case BLEND_KEYED_FADE:
        for (int row = 0; row < rows; ++row) {
            for (int i = 0; i < count; ++i) {
                const unsigned int s = from[i];
                if (s != k) {
                    // Takes the full 8-bit alpha, not the 5-bit one of the case above.
                    to[i] = keyedFadePixel(s, to[i], a);
                }
            }
            to = nextRow(to, toPitch);
            from = nextRow(from, fromPitch);
        }
        break;
    default:
        break;
    }
}

void PixelBlend::paintRun(unsigned short* to, unsigned short value, int count) const
{
    // One value fills the whole run, so a single key test covers it, and a keyed copy can then
    // share the plain copy's loop. The fades still work pixel by pixel, because the target differs
    // under each.
    if (!paints(value)) {
        return;
    }
    switch (mode) {
    case BLEND_COPY:
    case BLEND_KEYED_COPY:
        for (int i = 0; i < count; ++i) {
            to[i] = value;
        }
        break;
    case BLEND_FADE: {
        const unsigned int alpha5 = alpha >> 3;
        for (int i = 0; i < count; ++i) {
            to[i] = fadePixel5(value, to[i], alpha5);
        }
        break;
    }
    case BLEND_KEYED_FADE:
        for (int i = 0; i < count; ++i) {
            to[i] = keyedFadePixel(value, to[i], alpha);
        }
        break;
    default:
        break;
    }
}

void PixelBlend::paintRuns(unsigned short* to, const unsigned short* line, const PixelRun* runs,
                           int runCount, unsigned short fill) const
{
    if (mode == BLEND_KEYED_COPY) {
        // The title backdrop's case: a few pixels per run, so the run loop
        // is written out here rather than through paintRun.
        for (int r = 0; r < runCount; ++r) {
            const int count = runs[r].count;
            // A negative source must never index the line. The fill passes the same key test as a
            // line pixel, so a fill equal to the key paints nothing.
            const unsigned int value = runs[r].source < 0 ? fill : line[runs[r].source];
            if (value != key) {
                for (int i = 0; i < count; ++i) {
                    to[i] = static_cast<unsigned short>(value);
                }
            }
            // Moves on even when the run was not painted, or later runs would land too far left.
            // Runs of 3, 2 and 4 pixels start at 0, 3 and 5, whichever of them show the key.
            to += count;
        }
        return;
    }
    for (int r = 0; r < runCount; ++r) {
        paintRun(to, runs[r].source < 0 ? fill : line[runs[r].source], runs[r].count);
        to += runs[r].count;
    }
}
