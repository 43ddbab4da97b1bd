#include "RotozoomReference.h"

#include <algorithm>

#include "MathTables.h"
#include "SdlFixtures.h"
#include "SpriteEntry.h"

RotozoomReference::RotozoomReference(const SpriteEntry& e)
    : draws(false), side(0), left(0), top(0), entry(e), u0(0), v0(0), duCol(0), dvCol(0), duRow(0), dvRow(0)
{
    int d = static_cast<int>(e.angle) % 360;
    if (d < 0) {
        d += 360;
    }
    const int sinD = INT_SIN_TABLE[d];
    const int cosD = INT_COS_TABLE[d];
    const int sxF = static_cast<int>(e.scaleX * 1024.0f);
    const int syF = static_cast<int>(e.scaleY * 1024.0f);
    if (sxF <= 0 || syF <= 0) {
        return;
    }
    draws = true;
    const int invX = 1048576 / sxF;
    const int invY = 1048576 / syF;
    duCol = (invX * cosD) / 1024;
    dvCol = (invX * sinD) / 1024;
    duRow = (-(invY * sinD)) / 1024;
    dvRow = (invY * cosD) / 1024;
    const int m = d == 0 ? std::max(e.width * sxF, e.height * syF)
                         : std::max(e.width * static_cast<int>(e.scaleX * 1448.0f),
                                    e.height * static_cast<int>(e.scaleY * 1448.0f));
    side = m >> 10;
    const int hx = (invX * -side) / 2;
    const int hy = (invY * -side) / 2;
    u0 = (e.width >> 1) * 1024 + (hx * cosD - hy * sinD) / 1024;
    v0 = (e.height >> 1) * 1024 + (hx * sinD + hy * cosD) / 1024;
    left = e.x + e.width / 2 - side / 2;
    top = e.y + e.height / 2 - side / 2;
}

bool RotozoomReference::texel(int i, int j, Uint16& pixel) const
{
    const int u = u0 + j * duRow + i * duCol;
    const int v = v0 + j * dvRow + i * dvCol;
    if (u < 0 || u >= entry.width * 1024 || v < 0 || v >= entry.height * 1024) {
        return false;
    }
    const int tx = entry.srcX + (u >> 10);
    const int ty = entry.srcY + (v >> 10);
    if (tx < 0 || tx >= entry.texture->w || ty < 0 || ty >= entry.texture->h) {
        return false;
    }
    pixel = pixelAt(entry.texture, tx, ty);
    return true;
}
