#include <gtest/gtest.h>

#include "EnemyObject.h"

namespace {

EnemyObject laidOutInvader()
{
    EnemyObject invader;
    invader.x = 100.0f;
    invader.y = 200.0f;
    invader.alive = 1;
    invader.visible = 1;
    invader.hitEnabled = 1;
    invader.setHitRadius(8.0f);
    invader.setFrame(0);
    return invader;
}

}  // namespace

TEST(Invader, FramesPickTheMarchPicturesOfTheTypeRow)
{
    struct Case {
        int type, frame, srcX, srcY;
    };
    const Case cases[] = {
        { 0, 0, 16, 0 },
        { 0, 1, 32, 0 },
        { 1, 0, 16, 24 },
        { 2, 1, 32, 48 },
    };
    for (const Case& c : cases) {
        EnemyObject invader;
        invader.setType(c.type);
        invader.setFrame(c.frame);
        EXPECT_EQ(invader.srcX, c.srcX) << "type " << c.type << " frame " << c.frame;
        EXPECT_EQ(invader.srcY, c.srcY) << "type " << c.type << " frame " << c.frame;
    }
}

TEST(Invader, ADyingInvaderShowsTheDeathPictureCannotBeHitAndStillCountsAsAlive)
{
    EnemyObject invader = laidOutInvader();
    EnemyObject shot = laidOutInvader();
    ASSERT_TRUE(invader.hitTest(shot));

    invader.startDeath();
    invader.deathStep();
    EXPECT_EQ(invader.srcX, 48);
    EXPECT_EQ(invader.srcY, 0);
    EXPECT_FALSE(invader.hitTest(shot));
    EXPECT_EQ(invader.alive, 1);
    EXPECT_EQ(invader.visible, 1);
    EXPECT_EQ(invader.dying, 1);
}

TEST(Invader, DeathStepLeavesALivingInvaderAlone)
{
    EnemyObject invader = laidOutInvader();
    invader.setFrame(1);
    invader.deathStep();
    EXPECT_EQ(invader.srcX, 32);
    EXPECT_EQ(invader.srcY, 0);
}

TEST(Invader, AConstructedInvaderIsNotVisible)
{
    EnemyObject invader;
    EXPECT_EQ(invader.visible, 0);
    EXPECT_EQ(invader.dying, 0);
    EXPECT_EQ(invader.getPoints(), 0);
    invader.setPoints(3000);
    EXPECT_EQ(invader.getPoints(), 3000);
}
