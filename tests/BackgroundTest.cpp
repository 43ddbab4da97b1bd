/*
 * Checks that the background is drawn as one fixed picture while an animation runs unseen beside
 * it. The first reset makes drawing possible; after that setTargetAlpha and update move the angle
 * and opacity of animatedLayer, and draw claims a single renderer entry that takes nothing from
 * them. The entries are cleared between draws so that each draw is counted alone. The last test
 * follows the hidden layer itself and needs no renderer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BackGroundManage.h"
#include "SheetRect.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

void expectTheStaticPicture(SpriteRenderer* renderer)
{
    // Asserted first because the next line reads entries[0], which is filled only after a claim.
    ASSERT_EQ(renderer->claimCount, 1);
    const SpriteEntry& e = *renderer->entries[0];
    EXPECT_EQ(e.x, -16);
    EXPECT_EQ(e.y, -8);
    EXPECT_EQ(e.width, BACKGROUND_PICTURE_SIZE);
    EXPECT_EQ(e.height, BACKGROUND_PICTURE_SIZE);
    EXPECT_EQ(e.srcX, 0);
    EXPECT_EQ(e.srcY, 0);
    EXPECT_EQ(e.texture, textureSurface(renderer, TEXTURE_BACKGROUND));
    EXPECT_EQ(e.alpha, 255);
    EXPECT_EQ(e.angle, 0.0f);
    EXPECT_EQ(e.scaleX, 1.0f);
}

}  // namespace

TEST(Background, NothingIsDrawnBeforeTheFirstReset)
{
    RendererSession session;
    BackGroundManage background;
    background.setRenderer(session.renderer);
    background.draw();
    EXPECT_EQ(session.renderer->claimCount, 0);
}

TEST(Background, TheDrawnPictureIgnoresEveryTargetAndUpdate)
{
    RendererSession session;
    BackGroundManage background;
    background.setRenderer(session.renderer);
    background.reset();
    background.setTargetAlpha(0.0f);
    background.draw();
    expectTheStaticPicture(session.renderer);

    const float targets[] = { 0.0001f, 0.5f, 1.0f, 0.0f, 0.975f };
    for (float target : targets) {
        // Each update turns the layer by 100 units, so 300 updates make 30000, less than a full
        // turn of 65536. The angle therefore cannot come back to its old value by chance.
        const float angleBefore = background.animatedLayer.angle;
        for (int i = 0; i < 300; ++i) {
            background.setTargetAlpha(target);
            background.update();
        }
        // The hidden layer moved meanwhile; the drawn picture did not.
        EXPECT_NE(background.animatedLayer.angle, angleBefore) << "target " << target;
        // Without this the next draw would add a second claim and the count of one would fail.
        resetEntries(session.renderer);
        background.draw();
        expectTheStaticPicture(session.renderer);
    }
}

TEST(Background, TheHiddenLayerTurnsAndSwingsAroundTheTargetOpacity)
{
    BackGroundManage background;
    background.reset();
    background.setTargetAlpha(0.5f);
    // 656 updates of 100 units give 65600, and 65600 - 65536 = 64. They are also more than the
    // fifty the opacity needs to reach its target.
    for (int i = 0; i < 656; ++i) {
        background.update();
    }
    // 65600 units wrapped once.
    EXPECT_EQ(background.animatedLayer.angle, 64.0f);

    // Starting from 1.0, fifty steps of 0.01 bring it to the target; from
    // then on it swings one step either side without settling.
    float previous = background.animatedLayer.alpha;
    for (int i = 0; i < 20; ++i) {
        background.update();
        const float now = background.animatedLayer.alpha;
        // One step of 0.01 plus a little room for float rounding.
        EXPECT_LT(std::fabs(now - 0.5f), 0.0101f);
        EXPECT_NE(now, previous);
        previous = now;
    }

    // Above the target it falls by 0.01; below, it rises by 0.01.
    background.setTargetAlpha(0.1f);
    const float before = background.animatedLayer.alpha;
    background.update();
    // The step is taken in double and rounded to float once, as the layer does it; subtracting
    // 0.01f instead could differ in the last bit and break the exact comparison.
    EXPECT_EQ(background.animatedLayer.alpha,
              static_cast<float>(static_cast<double>(before) - 0.01));
}
