#include "BulletBase.h"

#include "MathHelpers.h"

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

    // The limit only stops acceleration; it never pulls the speed down.
    if (speed < speedLimit) {
        const float s = speed + acceleration;
        speed = s < 0.0f ? 0.0f : s;
    }

    angle = static_cast<float>(static_cast<int>(angle + spin) % ANGLE_UNITS);

    int direction = static_cast<int>(heading + headingOffset) % ANGLE_UNITS;
    if (direction < 0) {
        direction += ANGLE_UNITS;
    }
    x += tableCos(direction) * speed;
    y += tableSin(direction) * speed;

    // The picture's half size in pixels serves as the margin in logical units.
    // The margins are half-integers, so comparing x with -hw in float gives
    // exactly the answer of x + hw <= 0 in double, without the console's
    // software double arithmetic.
    const float hw = static_cast<float>(width) * 0.5f;
    const float hh = static_cast<float>(height) * 0.5f;
    if (x <= -hw || x >= FIELD_WIDTH + hw || y <= -hh || y >= FIELD_HEIGHT + hh) {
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
