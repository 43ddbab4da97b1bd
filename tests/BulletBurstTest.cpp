/*
 * Checks the debris that a BulletMaker burst scatters into a BulletManage list. The fixture hands
 * its maker the list and the renderer before each test; a burst then appends fragments, and the
 * tests read them back in list order. The list owns what it accepts, so a saved fragment pointer
 * is good only until the list is cleared or an update lets that fragment expire. Besides the
 * starting values, the tests cover flight, ageing, contact with the ship, a nearly full list and a
 * failed allocation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <new>
#include <vector>

#include "AllocationFailure.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "BulletTestSupport.h"
#include "MathHelpers.h"
#include "SheetRect.h"
#include "ShootingObject.h"
#include "SpriteRenderer.h"

namespace {

class BulletBurstTest : public testing::Test {
protected:
    BulletManage list;
    SpriteRenderer renderer{};  // only handed on, never drawn into
    BulletMaker maker;

    void SetUp() override
    {
        maker.setBulletList(&list);
        maker.setRenderer(&renderer);
        // The same seed before each test makes the draws repeatable. The scatter test leans on
        // this, since it needs every picture and every quarter turn to come up among its random
        // fragments.
        seedRandom(1);
    }
};

TEST_F(BulletBurstTest, FragmentsByKind)
{
    const struct {
        int kind, fragments, life;
        float slowest, fastest;
    } cases[] = {
        {BURST_INVADER, 20, 20, 1.0f, 3.0f},
        {BURST_BONUS_SHIP, 80, 30, 2.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // Without this the second round would count the first kind's 20 fragments along with its
        // own 80.
        list.clear();
        maker.burst(c.kind, 123.0f, 77.0f);
        const std::vector<BulletMaker*> fragments = membersOf(list);
        ASSERT_EQ(static_cast<size_t>(c.fragments), fragments.size());
        for (BulletMaker* f : fragments) {
            EXPECT_EQ(123.0f, f->x);
            EXPECT_EQ(77.0f, f->y);
            EXPECT_EQ(BEHAVIOUR_NONE, f->behaviour);
            EXPECT_EQ(c.life, f->life);
            EXPECT_GE(f->speed, c.slowest);
            EXPECT_LE(f->speed, c.fastest);
            bool debris = false;
            // All four fields have to match the same rectangle, so the corner of one debris
            // picture with the size of another does not pass.
            for (int p = SHEET_DEBRIS_0; p <= SHEET_DEBRIS_2; ++p) {
                const SheetRect& r = SHEET_RECTS[p];
                debris = debris || (f->srcX == r.x && f->srcY == r.y && f->width == r.w && f->height == r.h);
            }
            EXPECT_TRUE(debris) << f->srcX << ", " << f->srcY;
            EXPECT_EQ(0.5f, f->alpha);
            EXPECT_EQ(0.0f, f->angle);
            EXPECT_GE(f->heading, 0.0f);
            EXPECT_LE(f->heading, 65535.0f);
            EXPECT_GE(f->spin, 3000.0f);
            EXPECT_LE(f->spin, 4000.0f);
            EXPECT_GE(f->acceleration, -0.03f);
            EXPECT_LE(f->acceleration, -0.02f);
            EXPECT_EQ(5.0f, f->speedLimit);
            EXPECT_EQ(0, f->hitEnabled);
            EXPECT_EQ(0, f->grazeEnabled);
            EXPECT_EQ(1, f->centred);
            EXPECT_EQ(1, f->alive);
            EXPECT_EQ(1, f->visible);
            EXPECT_EQ(&renderer, f->renderer);
        }
    }
}

// A burst scatters every way, in all three debris pictures, and every
// fragment flies away from the burst point for all its life. (The exact
// draws are pinned by the golden traces.)
TEST_F(BulletBurstTest, FragmentsScatterEveryWayAndFlyOutward)
{
    const float cx = 224.0f, cy = 240.0f;
    maker.burst(BURST_BONUS_SHIP, cx, cy);
    const std::vector<BulletMaker*> fragments = membersOf(list);
    ASSERT_FALSE(fragments.empty());
    std::set<int> pictures;
    std::set<int> quadrants;
    for (BulletMaker* f : fragments) {
        for (int p = SHEET_DEBRIS_0; p <= SHEET_DEBRIS_2; ++p) {
            if (f->srcX == SHEET_RECTS[p].x && f->srcY == SHEET_RECTS[p].y) {
                pictures.insert(p);
            }
        }
        // A full turn is 65536 heading units, so this gives a quarter from 0 to 3: 40000 falls in
        // quarter 2, and the highest heading, 65535, still in quarter 3.
        quadrants.insert(static_cast<int>(f->heading) / 16384);
    }
    EXPECT_EQ(3u, pictures.size());
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), quadrants);

    std::vector<double> distance(fragments.size(), 0.0);
    const int life = fragments.front()->life;
    // Stops one update short of the life, 29 updates for a life of 30, so the saved pointers stay
    // valid. A fragment starts at 2.0 or faster and loses at most 0.03 per update, so it still has
    // at least 1.13 at the end and its distance keeps growing.
    for (int update = 1; update < life; ++update) {
        ASSERT_TRUE(list.update());
        ASSERT_EQ(fragments.size(), static_cast<size_t>(list.count)) << "update " << update;
        for (size_t i = 0; i < fragments.size(); ++i) {
            const double now = std::hypot(fragments[i]->x - cx, fragments[i]->y - cy);
            EXPECT_GT(now, distance[i]) << "fragment " << i << ", update " << update;
            distance[i] = now;
        }
    }
}

TEST_F(BulletBurstTest, FragmentsSlowDownAndExpire)
{
    maker.burst(BURST_INVADER, 224.0f, 240.0f);
    std::vector<float> start;
    for (BulletMaker* f : membersOf(list)) {
        start.push_back(f->speed);
    }
    for (int i = 0; i < 10; ++i) {
        list.update();
    }
    const std::vector<BulletMaker*> fragments = membersOf(list);
    ASSERT_EQ(start.size(), fragments.size());
    for (size_t i = 0; i < fragments.size(); ++i) {
        // Ten updates at -0.03 to -0.02 take 0.2 to 0.3 off the speed; the extra 1e-5 absorbs the
        // rounding of ten float additions.
        EXPECT_GE(fragments[i]->speed, start[i] - 0.3f - 1e-5f);
        EXPECT_LE(fragments[i]->speed, start[i] - 0.2f + 1e-5f);
    }
    // 20 moves in all, then gone on the 21st.
    for (int i = 10; i < 20; ++i) {
        list.update();
    }
    EXPECT_EQ(20, list.count);
    list.update();
    EXPECT_EQ(0, list.count);
}

TEST_F(BulletBurstTest, FragmentsNeverHitGrazeOrCancel)
{
    const ShootingObject ship = playerShipAt(100.0f, 400.0f);
    // The fragments are born on the ship's very centre, so distance cannot be what keeps them from
    // hitting or grazing.
    maker.burst(BURST_BONUS_SHIP, ship.x, ship.y);
    EXPECT_FALSE(list.collide(ship));
    EXPECT_EQ(0, list.grazeCount);
    EXPECT_EQ(0, list.cancelAll());
    for (BulletMaker* f : membersOf(list)) {
        EXPECT_EQ(0.5f, f->alpha);
        EXPECT_EQ(30, f->life);
    }
}

TEST_F(BulletBurstTest, BurstNearTheCapIsThinner)
{
    for (int i = 0; i < 790; ++i) {
        list.add(standingBullet(10.0f, 10.0f));
    }
    const long before = liveAllocations();
    maker.burst(BURST_BONUS_SHIP, 100.0f, 100.0f);
    EXPECT_EQ(BULLET_CAPACITY, list.count);
    EXPECT_EQ(10u, membersAfter(list, 790).size());
    // The 70 refused fragments were destroyed at once.
    EXPECT_EQ(before + 10, liveAllocations());
}

TEST_F(BulletBurstTest, AllocationFailureKeepsTheFragmentsAlreadyMade)
{
    list.add(standingBullet(10.0f, 10.0f));
    const long before = liveAllocations();
    {
        // Five allocations succeed and the next one fails, so the burst keeps 5 of its 20
        // fragments; with the standing bullet that makes 6 members.
        FailingAllocation failure(5);
        EXPECT_NO_THROW(maker.burst(BURST_INVADER, 100.0f, 100.0f));
        EXPECT_TRUE(failure.fired());
    }
    EXPECT_EQ(6, list.count);
    EXPECT_EQ(6u, membersOf(list).size());
    EXPECT_EQ(before + 5, liveAllocations());
}

}  // namespace
