/*
 * Picks an invader's picture for marching or dying, offset by its type's row, and keeps its score
 * and dying flag.
 */
#include "EnemyObject.h"

#include "SheetRect.h"

EnemyObject::EnemyObject() : dying(0), type(0), points(0)
{
}

EnemyObject::~EnemyObject()
{
}

void EnemyObject::setFrame(int frame)
{
    // The remainder keeps non-negative frames on the two march pictures, so 3 shows the second.
    setPicture(SHEET_INVADER_MARCH_0 + frame % 2);
    srcY += SHEET_ROW_HEIGHT * type;
}

void EnemyObject::setType(int newType)
{
    type = newType;
}

void EnemyObject::setPoints(int value)
{
    points = value;
}

int EnemyObject::getPoints() const
{
    return points;
}

void EnemyObject::startDeath()
{
    hitEnabled = 0;
    dying = 1;
}

void EnemyObject::deathStep()
{
    if (dying == 1) {
        setPicture(SHEET_INVADER_DEATH);
        srcY += SHEET_ROW_HEIGHT * type;
    }
}
