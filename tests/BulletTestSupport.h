#ifndef ORVANDELLE_BULLET_TEST_SUPPORT_H
#define ORVANDELLE_BULLET_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "BulletMaker.h"
#include "BulletManage.h"
#include "ShootingObject.h"

// A plain bullet standing still at (x, y) in the field: no behaviour, able to
// hit and graze like an ordinary enemy bullet (radii 4 and 11).
inline BulletMaker* standingBullet(float x, float y, int life = 1000)
{
    BulletMaker* bullet = new BulletMaker();
    bullet->x = x;
    bullet->y = y;
    bullet->width = 6;
    bullet->height = 6;
    bullet->centred = 1;
    bullet->alive = 1;
    bullet->visible = 1;
    bullet->speed = 0.0f;
    bullet->speedLimit = 0.0f;
    bullet->life = life;
    bullet->hitEnabled = 1;
    bullet->grazeEnabled = 1;
    bullet->hitRadius = 4.0f;
    bullet->grazeRadius = 11.0f;
    return bullet;
}

// The player's ship as the bullet list sees it: hit radius 1, graze radius 4.
inline ShootingObject playerShipAt(float x, float y)
{
    ShootingObject ship;
    ship.x = x;
    ship.y = y;
    ship.hitEnabled = 1;
    ship.grazeEnabled = 1;
    ship.hitRadius = 1.0f;
    ship.grazeRadius = 4.0f;
    return ship;
}

// The members head to tail, after checking that both directions of links,
// head, tail and count agree.
inline std::vector<BulletMaker*> membersOf(const BulletManage& list)
{
    std::vector<BulletMaker*> members;
    const BulletBase* previous = nullptr;
    for (BulletMaker* m = list.head; m != nullptr; m = static_cast<BulletMaker*>(m->next)) {
        EXPECT_EQ(previous, m->prev);
        members.push_back(m);
        previous = m;
        if (members.size() > static_cast<size_t>(BULLET_CAPACITY)) {
            ADD_FAILURE() << "the list does not end";
            break;
        }
    }
    EXPECT_EQ(previous, list.tail);
    EXPECT_EQ(static_cast<int>(members.size()), list.count);
    return members;
}

// The members added since the list held `before` of them.
inline std::vector<BulletMaker*> membersAfter(const BulletManage& list, size_t before)
{
    std::vector<BulletMaker*> members = membersOf(list);
    if (members.size() < before) {
        return {};
    }
    return std::vector<BulletMaker*>(members.begin() + static_cast<long>(before), members.end());
}

#endif
