/*
 * Works out, for one record, the square the rotated blit covers and which texture pixel each of
 * its positions reads. The constructor does the fixed-point setup once; texel then steps from the
 * square's top-left corner back into the record's rectangle. The record is held by reference and
 * must outlive this object.
 */
#include "RotozoomReference.h"

#include <algorithm>

#include "MathTables.h"
#include "SdlFixtures.h"
#include "SpriteEntry.h"

namespace {

// The blit's fixed point, written out apart from it: 10 fractional bits.
const int SHIFT = 10;
const int ONE = 1 << SHIFT;
// 1 / s in fixed point is ONE_SQUARED / (s in fixed point).
const int ONE_SQUARED = ONE * ONE;
const float FLOAT_ONE = 1024.0f;
// sqrt(2) in fixed point, rounded.
const float FLOAT_DIAGONAL = 1448.0f;

}  // namespace

RotozoomReference::RotozoomReference(const SpriteEntry& e)
    : draws(false), side(0), left(0), top(0), entry(e), u0(0), v0(0), duCol(0), dvCol(0), duRow(0), dvRow(0)
{
    // Truncates towards zero, so 0.999 gives 0 and -90 becomes 270, inside the tables' 0 to 359.
    int d = static_cast<int>(e.angle) % 360;
    if (d < 0) {
        d += 360;
    }
    const int sinD = INT_SIN_TABLE[d];
    const int cosD = INT_COS_TABLE[d];
    const int sxF = static_cast<int>(e.scaleX * FLOAT_ONE);
    const int syF = static_cast<int>(e.scaleY * FLOAT_ONE);
    // Returning here keeps side at 0 and avoids dividing by zero below.
    if (sxF <= 0 || syF <= 0) {
        return;
    }
    draws = true;
    const int invX = ONE_SQUARED / sxF;
    const int invY = ONE_SQUARED / syF;
    duCol = (invX * cosD) / ONE;
    dvCol = (invX * sinD) / ONE;
    duRow = (-(invY * sinD)) / ONE;
    dvRow = (invY * cosD) / ONE;
    // A turned picture needs room for its diagonal: 4 wide at scale 1 gives 4 * 1448 >> 10 = 5.
    const int m = d == 0 ? std::max(e.width * sxF, e.height * syF)
                         : std::max(e.width * static_cast<int>(e.scaleX * FLOAT_DIAGONAL),
                                    e.height * static_cast<int>(e.scaleY * FLOAT_DIAGONAL));
    side = m >> SHIFT;
    // Half a side back from the centre, so the square's middle lands on the record's middle.
    const int hx = (invX * -side) / 2;
    const int hy = (invY * -side) / 2;
    u0 = (e.width >> 1) * ONE + (hx * cosD - hy * sinD) / ONE;
    v0 = (e.height >> 1) * ONE + (hx * sinD + hy * cosD) / ONE;
    left = e.x + e.width / 2 - side / 2;
    top = e.y + e.height / 2 - side / 2;
}

bool RotozoomReference::texel(int i, int j, Uint16& pixel) const
{
    const int u = u0 + j * duRow + i * duCol;
    const int v = v0 + j * dvRow + i * dvCol;
    if (u < 0 || u >= entry.width * ONE || v < 0 || v >= entry.height * ONE) {
        return false;
    }
    const int tx = entry.srcX + (u >> SHIFT);
    const int ty = entry.srcY + (v >> SHIFT);
    // The record's rectangle may reach past the sheet, so being inside it is not enough.
    if (tx < 0 || tx >= entry.texture->w || ty < 0 || ty >= entry.texture->h) {
        return false;
    }
    pixel = pixelAt(entry.texture, tx, ty);
    return true;
}
