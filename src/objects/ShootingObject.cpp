#include "ShootingObject.h"

#include <cmath>

#include "MathHelpers.h"

namespace {

// Circles that exactly touch collide. The box test comes first so that most
// pairs are turned away before any multiplication. dx and dy are the
// difference of the centres; the comparisons go by the bits (floatLess),
// which answers as the float comparison does.
bool circlesMeet(float dx, float dy, float sum)
{
    if (floatLess(sum, std::fabs(dx))) {
        return false;
    }
    if (floatLess(sum, std::fabs(dy))) {
        return false;
    }
    return floatLessEqual(dx * dx + dy * dy, sum * sum);
}

}  // namespace

ShootingObject::ShootingObject()
    : behaviour(0), grazeEnabled(0), hitEnabled(0), hitRadius(0.0f), grazeRadius(0.0f)
{
}

ShootingObject::~ShootingObject()
{
}

void ShootingObject::setHitRadius(float radius)
{
    hitRadius = radius;
}

void ShootingObject::setGrazeRadius(float radius)
{
    grazeRadius = radius;
}

bool ShootingObject::hitTest(const ShootingObject& other) const
{
    if (hitEnabled == 0 || other.hitEnabled == 0) {
        return false;
    }
    return circlesMeet(x - other.x, y - other.y, hitRadius + other.hitRadius);
}

bool ShootingObject::grazeTest(const ShootingObject& other) const
{
    if (grazeEnabled == 0 || other.grazeEnabled == 0) {
        return false;
    }
    return circlesMeet(x - other.x, y - other.y, grazeRadius + other.grazeRadius);
}

int ShootingObject::contactWith(const ShootingObject& other) const
{
    const bool hitting = hitEnabled != 0 && other.hitEnabled != 0;
    const bool grazing = grazeEnabled != 0 && other.grazeEnabled != 0;
    if (!hitting && !grazing) {
        return CONTACT_NONE;
    }
    const float dx = x - other.x;
    const float dy = y - other.y;
    if (hitting && circlesMeet(dx, dy, hitRadius + other.hitRadius)) {
        return CONTACT_HIT;
    }
    if (grazing && circlesMeet(dx, dy, grazeRadius + other.grazeRadius)) {
        return CONTACT_GRAZE;
    }
    return CONTACT_NONE;
}
