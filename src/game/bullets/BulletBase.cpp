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
    const double hw = static_cast<double>(width) * 0.5;
    const double hh = static_cast<double>(height) * 0.5;
    const double px = x;
    const double py = y;
    if (px + hw <= 0.0 || px - hw >= FIELD_WIDTH || py + hh <= 0.0 || py - hh >= FIELD_HEIGHT) {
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
