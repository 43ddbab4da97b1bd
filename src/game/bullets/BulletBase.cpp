#include "BulletBase.h"

#include "MathHelpers.h"

namespace {

// An object dies once its centre is half its picture beyond the field: the
// half width (or height) in pixels, used as logical units. The margins are
// half-integers, so comparing the position with them in float gives exactly
// the answer of the same test in double (x + hw <= 0 and so on), without the
// console's software double arithmetic. For sizes below MARGIN_SIZES they
// come from a table made at start-up, with the same float arithmetic.
const int MARGIN_SIZES = 64;

struct Margin {
    float low;     // -half
    float right;   // FIELD_WIDTH + half
    float bottom;  // FIELD_HEIGHT + half
};

Margin marginOf(int size)
{
    const float half = static_cast<float>(size) * 0.5f;
    const Margin m = {-half, FIELD_WIDTH + half, FIELD_HEIGHT + half};
    return m;
}

struct MarginTable {
    Margin sizes[MARGIN_SIZES];

    MarginTable()
    {
        for (int i = 0; i < MARGIN_SIZES; ++i) {
            sizes[i] = marginOf(i);
        }
    }
};

const MarginTable MARGINS;

Margin margin(int size)
{
    return size >= 0 && size < MARGIN_SIZES ? MARGINS.sizes[size] : marginOf(size);
}

}  // namespace

BulletBase::BulletBase()
    : heading(0.0f), headingOffset(0.0f), speed(1.0f), acceleration(0.0f), spin(0.0f),
      speedLimit(0.0f), life(0), prev(0), next(0)
{
}

BulletBase::~BulletBase()
{
}

bool BulletBase::move()
{
    bool alive = true;

    // The limit only stops acceleration; it never pulls the speed down. Most
    // bullets have no acceleration: adding +0 gives the speed itself, -0
    // turned into +0.
    if (floatLess(speed, speedLimit)) {
        const float s = floatBits(acceleration) != 0 ? speed + acceleration
                        : floatBits(speed) == FLOAT_SIGN_BIT ? 0.0f
                                                             : speed;
        speed = floatLess(s, 0.0f) ? 0.0f : s;
    }

    // Most objects neither turn nor sit turned: +0 plus +0 gives +0 again, so
    // the float work is skipped for them (tested on the bits, so that a -0
    // angle still becomes +0).
    if ((floatBits(angle) | floatBits(spin)) != 0) {
        angle = static_cast<float>(static_cast<int>(angle + spin) % ANGLE_UNITS);
    }

    // Adding an offset of +0 changes no heading but -0, which truncates to
    // the same 0.
    const float travel = floatBits(headingOffset) == 0 ? heading : heading + headingOffset;
    int direction = static_cast<int>(travel) % ANGLE_UNITS;
    if (direction < 0) {
        direction += ANGLE_UNITS;
    }
    x += tableCos(direction) * speed;
    y += tableSin(direction) * speed;

    const Margin across = margin(width);
    const Margin down = margin(height);
    if (floatLessEqual(x, across.low) || floatLessEqual(across.right, x) || floatLessEqual(y, down.low) ||
        floatLessEqual(down.bottom, y)) {
        alive = false;
    }

    if (life <= 0) {
        life = 0;
        alive = false;
    } else {
        --life;
    }
    return alive;
}
