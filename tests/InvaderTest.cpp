/*
 * Checks which sheet picture an invader shows while marching and dying, and how dying changes its
 * hits. Frames, the type and the death calls go into a real EnemyObject, and its source rectangle
 * is compared with SHEET_RECTS, moved down by one row height per type.
 */
#include <gtest/gtest.h>

#include "EnemyObject.h"
#include "SheetRect.h"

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

// The picture as it lies in the invader's type row.
void expectPicture(const EnemyObject& invader, int picture)
{
    const SheetRect& r = SHEET_RECTS[picture];
    EXPECT_EQ(invader.srcX, r.x) << r.name;
    EXPECT_EQ(invader.srcY, r.y + SHEET_ROW_HEIGHT * invader.type) << r.name;
    EXPECT_EQ(invader.width, r.w) << r.name;
    EXPECT_EQ(invader.height, r.h) << r.name;
}

}  // namespace

TEST(Invader, FramesAlternateBetweenTheTwoMarchPictures)
{
    // The convoy counts frames on; only their parity picks the picture.
    const int pictures[] = {SHEET_INVADER_MARCH_0, SHEET_INVADER_MARCH_1, SHEET_INVADER_MARCH_0,
                            SHEET_INVADER_MARCH_1};
    // Types 0 and 2 are covered here; type 1 gets its turn in the death test.
    for (int type = 0; type < 3; type += 2) {
        EnemyObject invader;
        invader.setType(type);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", frame " << frame);
            invader.setFrame(frame);
            expectPicture(invader, pictures[frame]);
        }
    }
}

TEST(Invader, ADyingInvaderShowsTheDeathPictureCannotBeHitAndStillCountsAsAlive)
{
    EnemyObject invader = laidOutInvader();
    EnemyObject shot = laidOutInvader();
    invader.setType(1);
    // Both objects lie at (100, 200), so they overlap. Proving the hit first means the later miss
    // can only come from the dying state.
    ASSERT_TRUE(invader.hitTest(shot));

    invader.startDeath();
    invader.deathStep();
    expectPicture(invader, SHEET_INVADER_DEATH);
    EXPECT_FALSE(invader.hitTest(shot));
    EXPECT_EQ(invader.alive, 1);
    EXPECT_EQ(invader.visible, 1);
    EXPECT_EQ(invader.dying, 1);
}

TEST(Invader, DeathStepLeavesALivingInvaderAlone)
{
    EnemyObject invader = laidOutInvader();
    invader.setFrame(1);
    // Without a startDeath before it, the step must leave frame 1's picture.
    invader.deathStep();
    expectPicture(invader, SHEET_INVADER_MARCH_1);
}
