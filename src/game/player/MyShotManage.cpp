#include "MyShotManage.h"

#include "MathHelpers.h"
#include "MyShipManage.h"
#include "SheetRect.h"

MyShotManage::MyShotManage() : inFlight(0), hitHold(0)
{
}

MyShotManage::~MyShotManage()
{
}

bool MyShotManage::fire(const MyShipManage& ship)
{
    if (inFlight != 0) {
        return false;
    }
    x = ship.x;
    y = ship.y - SHOT_START_ABOVE_SHIP;
    setPicture(SHEET_SHOT);
    alpha = 1.0f;
    scale = 1.0f;
    angle = 0.0f;
    centred = 1;
    alive = 1;
    visible = 1;
    setHitRadius(SHOT_HIT_RADIUS);
    // The graze circle is sized but never enabled: the shot grazes nothing.
    setGrazeRadius(SHOT_GRAZE_RADIUS);
    hitEnabled = 1;
    heading = static_cast<float>(ANGLE_UP);
    headingOffset = 0.0f;
    speed = SHOT_START_SPEED;
    acceleration = SHOT_ACCELERATION;
    speedLimit = SHOT_SPEED_LIMIT;
    spin = 0.0f;
    life = SHOT_LIFE;
    prev = 0;
    next = 0;
    inFlight = 1;
    return true;
}

bool MyShotManage::update()
{
    if (hitHold != 0) {
        // Frozen in place; the update that ends the hold ends the shot.
        --hitHold;
        if (hitHold <= 0) {
            hitEnabled = 0;
            inFlight = 0;
            alive = 0;
            visible = 0;
        }
        return hitHold > 0;
    }
    // Also runs when nothing is under way: the idle shot is outside the field
    // or out of life, so the step keeps it switched off. A shot whose hold has
    // just ended resumes climbing here, invisible, unless a new one was fired.
    const bool moving = move();
    inFlight = moving ? 1 : 0;
    if (!moving) {
        hitEnabled = 0;
        alive = 0;
        visible = 0;
    }
    return moving;
}

void MyShotManage::holdAfterHit(int ticks)
{
    visible = 0;
    hitHold = ticks;
}
