#include "BonusShipManage.h"

#include "MathHelpers.h"
#include "PlayField.h"
#include "SheetRect.h"

namespace {

// Two animation frames, SHEET_BONUS_SHIP_0 and _1, each shown this many updates.
const int FRAME_UPDATES = 4;
const float BONUS_SHIP_RADIUS = 16.0f;  // logical units
// Logical units: just inside either edge of the field (1 and 446).
const float RIGHT_START_X = FIELD_WIDTH - 2.0f;
const float LEFT_START_X = 1.0f;
// Half a unit short of straight left: the motion step truncates it to 32767,
// degree 179, so a ship from the right sinks about 8 units on its way across.
const float LEFTWARD_HEADING = 32767.5f;
const float BONUS_SHIP_SPEED = 2.0f;  // logical units per update: 3.6 s to cross
const float BONUS_SHIP_SPEED_LIMIT = 5.0f;
const int BONUS_SHIP_LIFE = 3600;  // never reached: the ship leaves the field first

}  // namespace

BonusShipManage::BonusShipManage() : active(false), animCounter(0), row(0), value(0)
{
}

BonusShipManage::~BonusShipManage()
{
}

void BonusShipManage::reset(int pictureRow)
{
    row = pictureRow;
    hitEnabled = 0;
    active = false;
    alive = 0;
    visible = 0;
}

void BonusShipManage::setValue(int points)
{
    value = points;
}

bool BonusShipManage::isActive() const
{
    return active;
}

bool BonusShipManage::launch()
{
    if (active) {
        return false;
    }
    const int side = randomRange(0, 1);

    setPicture(SHEET_BONUS_SHIP_0);
    srcY += SHEET_ROW_HEIGHT * row;
    alpha = 1.0f;
    scale = 1.0f;
    angle = 0.0f;
    centred = 1;
    alive = 1;
    visible = 1;

    // grazeEnabled stays clear: the ship is shot at, it never grazes.
    hitRadius = BONUS_SHIP_RADIUS;
    grazeRadius = BONUS_SHIP_RADIUS;
    hitEnabled = 1;

    if (side == 0) {
        x = RIGHT_START_X;
        heading = LEFTWARD_HEADING;
    } else {
        x = LEFT_START_X;
        heading = 0.0f;
    }
    y = BONUS_SHIP_Y;

    speed = BONUS_SHIP_SPEED;
    speedLimit = BONUS_SHIP_SPEED_LIMIT;
    acceleration = 0.0f;
    headingOffset = 0.0f;
    spin = 0.0f;
    life = BONUS_SHIP_LIFE;

    animCounter = 0;
    active = true;
    return true;
}

bool BonusShipManage::update()
{
    const bool living = move();
    active = living;
    if (!living) {
        hitEnabled = 0;
        alive = 0;
        visible = 0;
        return false;
    }
    ++animCounter;
    setPicture(SHEET_BONUS_SHIP_0 + (animCounter / FRAME_UPDATES) % 2);
    srcY += SHEET_ROW_HEIGHT * row;
    return true;
}

bool BonusShipManage::hitBy(ShootingObject& shot)
{
    const bool hit = hitTest(shot);
    if (hit) {
        active = false;
        hitEnabled = 0;
        alive = 0;
        visible = 0;
        shot.alive = 0;
        shot.hitEnabled = 0;
        shot.visible = 0;
    }
    return hit;
}
