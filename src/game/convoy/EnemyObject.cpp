#include "EnemyObject.h"

EnemyObject::EnemyObject() : dying(0), type(0), points(0)
{
}

EnemyObject::~EnemyObject()
{
}

void EnemyObject::setFrame(int frame)
{
    srcX = INVADER_FRAME_SRC_X + INVADER_FRAME_STEP * (frame % 2);
    srcY = INVADER_ROW_HEIGHT * type;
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
        srcX = INVADER_DEATH_SRC_X;
        srcY = INVADER_ROW_HEIGHT * type;
    }
}
