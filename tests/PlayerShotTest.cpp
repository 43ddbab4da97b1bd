/*
 * Checks the life of the player's single shot: fired from the ship, flying up with growing speed,
 * then either leaving the field or being held after a kill. The inFlight flag decides whether a
 * new shot may start, while visible and hitEnabled can be off during a flight. Most tests go
 * through tick, which fires before it updates, so a new shot has already moved once when tick
 * returns.
 */
#include <gtest/gtest.h>

#include "MyShipManage.h"
#include "MyShotManage.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

struct PlayerShot : ::testing::Test {
    MyShipManage ship;
    MyShotManage shot;

    // The reset puts the ship at (224, 460), where the expected shot positions start from.
    PlayerShot() { ship.reset(); }

    // The play tick's order: fire on a new press, then update either way.
    bool tick(bool press)
    {
        bool fired = false;
        if (press) {
            fired = shot.fire(ship);
        }
        shot.update();
        return fired;
    }

    // What the convoy does when the shot kills an invader.
    void killSomething()
    {
        // These flags hide the shot and stop its hits but leave inFlight alone; the hold is what
        // freezes it for 15 updates.
        shot.hitEnabled = 0;
        shot.alive = 0;
        shot.visible = 0;
        shot.holdAfterHit(15);
    }
};

}  // namespace

TEST_F(PlayerShot, FireSetsUpAnUpwardAcceleratingShotAboveTheShip)
{
    ASSERT_TRUE(shot.fire(ship));
    EXPECT_EQ(shot.x, 224.0f);
    EXPECT_EQ(shot.y, 456.0f);
    EXPECT_EQ(shot.width, 8);
    EXPECT_EQ(shot.height, 16);
    EXPECT_EQ(shot.srcX, 112);
    EXPECT_EQ(shot.srcY, 0);
    // A full turn is 65536, so 49152 is three quarters of it, 270 degrees, which points up the
    // screen.
    EXPECT_EQ(shot.heading, 49152.0f);
    EXPECT_EQ(shot.speed, 1.0f);
    EXPECT_EQ(shot.acceleration, 0.2f);
    EXPECT_EQ(shot.speedLimit, 20.0f);
    EXPECT_EQ(shot.life, 600);
    EXPECT_EQ(shot.hitRadius, 4.0f);
    EXPECT_EQ(shot.hitEnabled, 1);
    EXPECT_EQ(shot.grazeEnabled, 0);
    EXPECT_EQ(shot.inFlight, 1);

    EXPECT_TRUE(shot.update());
    EXPECT_EQ(shot.x, 224.0f);
    // The speed grows before the move: 1.0 + 0.2 gives 1.2, and 456 - 1.2 is 454.8.
    EXPECT_FLOAT_EQ(shot.y, 454.8f);
}

TEST_F(PlayerShot, FireIsRefusedWhileAShotIsFlying)
{
    ASSERT_TRUE(tick(true));
    const float y = shot.y;
    // The ship moves away so that a wrongly accepted shot would show in x.
    ship.x = 100.0f;
    EXPECT_FALSE(shot.fire(ship));
    EXPECT_EQ(shot.x, 224.0f);
    EXPECT_EQ(shot.y, y);
    EXPECT_EQ(shot.speed, 1.2f);
}

TEST_F(PlayerShot, AMissFliesSixtyThreeUpdatesAndTheNextPressFires)
{
    ASSERT_TRUE(tick(true));
    // After n updates y is 456 - n - 0.1 * n * (n + 1). Update 62 leaves it at 3.4, with the lower
    // edge at 11.4 still on the field; update 63 brings it to -10.2, the edge at -2.2, and the
    // flight ends.
    for (int update = 2; update <= 62; ++update) {
        EXPECT_FALSE(tick(true)) << "refire accepted on update " << update;
        ASSERT_EQ(shot.inFlight, 1) << "update " << update;
        ASSERT_EQ(shot.visible, 1);
    }
    EXPECT_FALSE(tick(false));
    EXPECT_EQ(shot.inFlight, 0);
    EXPECT_EQ(shot.visible, 0);
    EXPECT_EQ(shot.hitEnabled, 0);
    EXPECT_LE(shot.y + 8.0f, 0.0f);

    EXPECT_TRUE(tick(true));
    EXPECT_EQ(shot.visible, 1);
    EXPECT_EQ(shot.x, 224.0f);
}

TEST_F(PlayerShot, BeforeTheFirstFireTheShotStaysOffAndDrawsNothing)
{
    RendererSession session;
    shot.setRenderer(session.renderer);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(shot.update());
        shot.draw();
    }
    EXPECT_EQ(shot.inFlight, 0);
    EXPECT_EQ(session.renderer->claimCount, 0);
}

TEST_F(PlayerShot, AfterAKillTheShotIsHeldFrozenAndInvisibleAndAPressOnTheSixteenthTickFires)
{
    tick(true);
    tick(false);
    killSomething();
    const float x = shot.x;
    const float y = shot.y;

    // Updates 1 to 14 after the kill: frozen and refusing fire.
    for (int t = 1; t <= 14; ++t) {
        EXPECT_FALSE(shot.fire(ship)) << "tick " << t;
        EXPECT_TRUE(shot.update()) << "tick " << t;
        EXPECT_EQ(shot.x, x);
        EXPECT_EQ(shot.y, y);
        EXPECT_EQ(shot.visible, 0);
        EXPECT_EQ(shot.hitEnabled, 0);
        EXPECT_EQ(shot.inFlight, 1);
    }
    // The 15th ends the hold.
    EXPECT_FALSE(shot.fire(ship));
    // The update that ends the hold also clears inFlight, which opens the way for a press on the
    // next tick.
    EXPECT_FALSE(shot.update());
    EXPECT_EQ(shot.inFlight, 0);
    EXPECT_EQ(shot.hitHold, 0);
    EXPECT_EQ(shot.y, y);

    ship.x = 300.0f;
    EXPECT_TRUE(tick(true));
    EXPECT_EQ(shot.x, 300.0f);
    EXPECT_EQ(shot.visible, 1);
    EXPECT_EQ(shot.hitEnabled, 1);
}

TEST_F(PlayerShot, WithoutAPressAfterTheHoldTheShotCoastsInvisiblyUntilItLeavesTheField)
{
    tick(true);
    tick(false);
    killSomething();
    for (int t = 1; t <= 15; ++t) {
        tick(false);
    }
    const float heldY = shot.y;
    const float heldSpeed = shot.speed;

    // The resumed flight carries on at the speed the shot had.
    EXPECT_TRUE(shot.update());
    // The free moment lasts one tick: an update without a press puts the hidden shot back in
    // flight, and fire is refused again.
    EXPECT_EQ(shot.inFlight, 1);
    EXPECT_EQ(shot.visible, 0);
    EXPECT_EQ(shot.hitEnabled, 0);
    EXPECT_FLOAT_EQ(shot.speed, heldSpeed + 0.2f);
    EXPECT_LT(shot.y, heldY);

    int refused = 0;
    while (!shot.fire(ship)) {
        ++refused;
        // Bounds the loop, so that a shot that never leaves fails the test instead of hanging it.
        ASSERT_LT(refused, 100);
        shot.update();
        ASSERT_EQ(shot.visible, 0);
    }
    // More than one refusal shows that the hidden shot really flew on.
    EXPECT_GT(refused, 1);
    EXPECT_EQ(shot.visible, 1);
}

TEST_F(PlayerShot, AShotSwitchedOffWithoutAHoldCoastsAndKeepsRefusingFire)
{
    RendererSession session;
    shot.setRenderer(session.renderer);
    tick(true);
    // A hit on the bonus ship switches the shot off but leaves it in flight.
    shot.alive = 0;
    // With no holdAfterHit call there is no freeze, so the hidden shot keeps moving and keeps its
    // place in flight.
    shot.hitEnabled = 0;
    shot.visible = 0;
    for (int t = 0; t < 20; ++t) {
        EXPECT_FALSE(shot.fire(ship));
        EXPECT_TRUE(shot.update());
        shot.draw();
    }
    EXPECT_EQ(session.renderer->claimCount, 0);
    // The first tick left y at 454.8, so a value under 454 proves that it moved on.
    EXPECT_LT(shot.y, 454.0f);
}

TEST_F(PlayerShot, AFlyingShotDrawsItsPictureCentredOnItsPosition)
{
    RendererSession session;
    shot.setRenderer(session.renderer);
    tick(true);
    shot.draw();
    ASSERT_EQ(session.renderer->claimCount, 1);
    const SpriteEntry& e = *session.renderer->entries[0];
    EXPECT_EQ(e.x, 112 - 4);
    // After one update y is 454.8, which halves to 227.4 and is cut to 227; half the height comes
    // off that.
    EXPECT_EQ(e.y, 227 - 8);
    EXPECT_EQ(e.width, 8);
    EXPECT_EQ(e.height, 16);
    EXPECT_EQ(e.srcX, 112);
    EXPECT_EQ(e.srcY, 0);
}
