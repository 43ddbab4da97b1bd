#include "ShootingObject.h"

#include <cmath>

namespace {

// Circles that exactly touch collide. The box test comes first so that most
// pairs are turned away before any multiplication.
bool circlesMeet(float ax, float ay, float ar, float bx, float by, float br)
{
    const float sum = ar + br;
    const float dx = ax - bx;
    const float dy = ay - by;
    if (std::fabs(dx) > sum) {
        return false;
    }
    if (std::fabs(dy) > sum) {
        return false;
    }
    return sum * sum >= dx * dx + dy * dy;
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
    return circlesMeet(x, y, hitRadius, other.x, other.y, other.hitRadius);
}

bool ShootingObject::grazeTest(const ShootingObject& other) const
{
    if (grazeEnabled == 0 || other.grazeEnabled == 0) {
        return false;
    }
    return circlesMeet(x, y, grazeRadius, other.x, other.y, other.grazeRadius);
}
