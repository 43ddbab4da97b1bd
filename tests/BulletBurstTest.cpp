#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationFailure.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "BulletTestSupport.h"
#include "MathHelpers.h"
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
        std::srand(1);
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
            EXPECT_TRUE(f->srcX == 128 || f->srcX == 136 || f->srcX == 144) << f->srcX;
            EXPECT_EQ(0, f->srcY);
            EXPECT_EQ(8, f->width);
            EXPECT_EQ(8, f->height);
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

TEST_F(BulletBurstTest, RandomDrawsComeInAFixedOrderPerFragment)
{
    std::srand(4242);
    maker.burst(BURST_INVADER, 200.0f, 200.0f);
    // Replay the draws: picture, heading, speed, spin, slowdown.
    std::srand(4242);
    for (BulletMaker* f : membersOf(list)) {
        const int picture = randomRange(0, 2);
        const float heading = randomUnit();
        const float speed = randomUnit();
        const int spin = randomRange(0, 1000);
        const float slowdown = randomUnit();
        EXPECT_EQ(128 + 8 * picture, f->srcX);
        EXPECT_EQ(heading * 65535.0f, f->heading);
        EXPECT_EQ(static_cast<float>(1.0 + 2.0 * speed), f->speed);
        EXPECT_EQ(static_cast<float>(spin + 3000), f->spin);
        EXPECT_EQ(static_cast<float>(-0.02 - 0.01 * slowdown), f->acceleration);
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
        FailingAllocation failure(5);
        EXPECT_NO_THROW(maker.burst(BURST_INVADER, 100.0f, 100.0f));
        EXPECT_TRUE(failure.fired());
    }
    EXPECT_EQ(6, list.count);
    EXPECT_EQ(6u, membersOf(list).size());
    EXPECT_EQ(before + 5, liveAllocations());
}

}  // namespace
