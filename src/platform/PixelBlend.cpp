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
    if (alpha == OPAQUE) {
        b.mode = keyed ? BLEND_KEYED_COPY : BLEND_COPY;
    } else if (keyed) {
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
    default:
        return true;
    }
}

namespace {

unsigned short* nextRow(unsigned short* row, int pitch)
{
    return reinterpret_cast<unsigned short*>(reinterpret_cast<unsigned char*>(row) + pitch);
}

const unsigned short* nextRow(const unsigned short* row, int pitch)
{
    return reinterpret_cast<const unsigned short*>(reinterpret_cast<const unsigned char*>(row) + pitch);
}

// The keyed copy is most of a busy frame (hundreds of small bullets), so its
// loop takes four pixels a turn.
void keyedCopy(unsigned short* to, int toPitch, const unsigned short* from, int fromPitch, int count,
               int rows, unsigned int key)
{
    const int quads = count >> 2;
    const int rest = count & 3;
    for (int row = 0; row < rows; ++row) {
        const unsigned short* s = from;
        unsigned short* d = to;
        for (int q = quads; q != 0; --q) {
            const unsigned int a = s[0];
            const unsigned int b = s[1];
            const unsigned int c = s[2];
            const unsigned int e = s[3];
            if (a != key) {
                d[0] = static_cast<unsigned short>(a);
            }
            if (b != key) {
                d[1] = static_cast<unsigned short>(b);
            }
            if (c != key) {
                d[2] = static_cast<unsigned short>(c);
            }
            if (e != key) {
                d[3] = static_cast<unsigned short>(e);
            }
            s += 4;
            d += 4;
        }
        for (int r = rest; r != 0; --r) {
            const unsigned int a = *s++;
            if (a != key) {
                *d = static_cast<unsigned short>(a);
            }
            ++d;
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
            std::memcpy(to, from, static_cast<size_t>(count) * sizeof *to);
            to = nextRow(to, toPitch);
            from = nextRow(from, fromPitch);
        }
        break;
    case BLEND_KEYED_COPY:
        keyedCopy(to, toPitch, from, fromPitch, count, rows, k);
        break;
    case BLEND_FADE: {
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

void PixelBlend::paintRow(unsigned short* to, const unsigned short* from, int count) const
{
    paintRect(to, 0, from, 0, count, 1);
}

void PixelBlend::paintRun(unsigned short* to, unsigned short value, int count) const
{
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
            const unsigned int value = runs[r].source < 0 ? fill : line[runs[r].source];
            if (value != key) {
                for (int i = 0; i < count; ++i) {
                    to[i] = static_cast<unsigned short>(value);
                }
            }
            to += count;
        }
        return;
    }
    for (int r = 0; r < runCount; ++r) {
        paintRun(to, runs[r].source < 0 ? fill : line[runs[r].source], runs[r].count);
        to += runs[r].count;
    }
}
