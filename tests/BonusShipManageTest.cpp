/*
 * Follows the bonus ship through a flight: launch draws a side from the shared random generator
 * and sets the ship up, update moves it and switches its picture, and leaving the field, a hit or
 * reset ends the flight. Tests that depend on the side seed the generator right before launch,
 * since any draw in between would change the outcome. The row given to reset selects the sprite
 * row for later launches.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "BonusShipManage.h"
#include "MathHelpers.h"
#include "RandomGenerator.h"
#include "SheetRect.h"
#include "ShootingObject.h"

namespace {

// Seeds the generator so that the next launch starts from the given side
// (0: right, flying left; 1: left, flying right).
void seedForSide(int side)
{
    // Tries each seed on a throwaway generator and gives the shared one the first seed whose first
    // draw has the wanted parity. The side must be 0 or 1, or the search finds no match.
    for (unsigned int seed = 1;; ++seed) {
        if (RandomGenerator(seed).next() % 2 == side) {
            seedRandom(seed);
            return;
        }
    }
}

ShootingObject shotAt(float x, float y)
{
    ShootingObject shot;
    shot.x = x;
    shot.y = y;
    shot.alive = 1;
    shot.visible = 1;
    shot.hitEnabled = 1;
    // Together with the ship's radius of 16 this gives a reach of 18 units, which the hit and miss
    // distances below are chosen around.
    shot.hitRadius = 2.0f;
    return shot;
}

TEST(BonusShipManage, LaunchSetsUpAFlightFromEitherSide)
{
    const struct {
        int side;
        float x, heading;
    } cases[] = {{0, 446.0f, 32767.5f}, {1, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        BonusShipManage ship;
        ship.reset(2);
        seedForSide(c.side);
        EXPECT_TRUE(ship.launch());
        EXPECT_TRUE(ship.isActive());
        EXPECT_EQ(c.x, ship.x);
        EXPECT_EQ(40.0f, ship.y);
        EXPECT_EQ(c.heading, ship.heading);
        EXPECT_EQ(2.0f, ship.speed);
        EXPECT_EQ(5.0f, ship.speedLimit);
        EXPECT_EQ(0.0f, ship.acceleration);
        EXPECT_EQ(3600, ship.life);
        const SheetRect& first = SHEET_RECTS[SHEET_BONUS_SHIP_0];
        EXPECT_EQ(first.x, ship.srcX);
        // Rows of the sheet lie SHEET_ROW_HEIGHT apart, so row 2 is two heights below the first
        // picture.
        EXPECT_EQ(first.y + 2 * SHEET_ROW_HEIGHT, ship.srcY);
        EXPECT_EQ(first.w, ship.width);
        EXPECT_EQ(first.h, ship.height);
        EXPECT_EQ(1, ship.centred);
        EXPECT_EQ(1, ship.alive);
        EXPECT_EQ(1, ship.visible);
        EXPECT_EQ(1, ship.hitEnabled);
        EXPECT_EQ(0, ship.grazeEnabled);
        EXPECT_EQ(16.0f, ship.hitRadius);
        EXPECT_EQ(16.0f, ship.grazeRadius);
        EXPECT_EQ(0, ship.animCounter);
    }
}

TEST(BonusShipManage, FlightsLastTwoHundredThirtyUpdates)
{
    const struct {
        int side;
        float endX, endY;
    } cases[] = {
        {1, 461.0f, 40.0f},
        // Degree 179: the ship from the right sinks about 8 units.
        {0, -13.93f, 48.03f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        BonusShipManage ship;
        seedForSide(c.side);
        ship.launch();
        // The first 229 updates report a live ship and the 230th ends the flight. At speed 2 that
        // is 460 units: from the left 1 + 460 = 461, from the right 446 - 460 * cos(1°) = -13.93.
        // The life of 3600 is far from used up, so it is the field's edge that ends it.
        for (int update = 1; update < 230; ++update) {
            ASSERT_TRUE(ship.update()) << "update " << update;
        }
        EXPECT_FALSE(ship.update());
        EXPECT_NEAR(c.endX, ship.x, 0.01);
        EXPECT_NEAR(c.endY, ship.y, 0.01);
        EXPECT_FALSE(ship.isActive());
        EXPECT_EQ(0, ship.hitEnabled);
        EXPECT_EQ(0, ship.alive);
        EXPECT_EQ(0, ship.visible);
    }
}

TEST(BonusShipManage, PictureAlternatesEveryFourUpdates)
{
    BonusShipManage ship;
    ship.reset(1);
    ship.launch();
    EXPECT_EQ(SHEET_RECTS[SHEET_BONUS_SHIP_0].x, ship.srcX);
    for (int update = 1; update <= 16; ++update) {
        ship.update();
        // Updates 1 to 3 keep the first picture, 4 to 7 show the second, 8 to 11 the first again.
        const SheetRect& expected = SHEET_RECTS[(update / 4) % 2 == 0 ? SHEET_BONUS_SHIP_0 : SHEET_BONUS_SHIP_1];
        EXPECT_EQ(expected.x, ship.srcX) << "after update " << update;
        EXPECT_EQ(expected.y + SHEET_ROW_HEIGHT, ship.srcY) << "after update " << update;
    }
}

TEST(BonusShipManage, LaunchDuringAFlightChangesNothing)
{
    BonusShipManage ship;
    ship.launch();
    for (int i = 0; i < 5; ++i) {
        ship.update();
    }
    const float x = ship.x;
    const int srcX = ship.srcX;
    const int life = ship.life;
    // A separate generator tells what seed 99 yields first. If the refused launch had drawn a
    // side, the shared generator would already be one draw further and the last comparison would
    // fail.
    const int nextDraw = RandomGenerator(99).next();
    seedRandom(99);
    EXPECT_FALSE(ship.launch());
    EXPECT_EQ(x, ship.x);
    EXPECT_EQ(srcX, ship.srcX);
    EXPECT_EQ(life, ship.life);
    EXPECT_EQ(5, ship.animCounter);
    EXPECT_TRUE(ship.isActive());
    // No side was drawn either.
    EXPECT_EQ(nextDraw % 1000000, randomRange(0, 999999));
}

TEST(BonusShipManage, HitByTakesShipAndShotOutOfPlay)
{
    BonusShipManage ship;
    ship.setValue(15000);
    seedForSide(1);
    ship.launch();
    ShootingObject shot = shotAt(ship.x + 10.0f, ship.y);
    // Switched on so that the check below can show that a hit leaves it alone.
    shot.grazeEnabled = 1;

    EXPECT_TRUE(ship.hitBy(shot));
    EXPECT_FALSE(ship.isActive());
    EXPECT_EQ(0, ship.hitEnabled);
    EXPECT_EQ(0, ship.alive);
    EXPECT_EQ(0, ship.visible);
    EXPECT_EQ(0, shot.alive);
    EXPECT_EQ(0, shot.hitEnabled);
    EXPECT_EQ(0, shot.visible);
    EXPECT_EQ(1, shot.grazeEnabled);
    EXPECT_EQ(15000, ship.value);
}

TEST(BonusShipManage, MissesChangeNothing)
{
    BonusShipManage ship;
    seedForSide(1);
    ship.launch();

    // This shot sits right on the ship, so its cleared hitEnabled is all that spares it; the wide
    // one is enabled but 18.1 away, just beyond the reach of 16 + 2.
    ShootingObject disabled = shotAt(ship.x, ship.y);
    disabled.hitEnabled = 0;
    ShootingObject wide = shotAt(ship.x + 18.1f, ship.y);
    for (ShootingObject* shot : {&disabled, &wide}) {
        EXPECT_FALSE(ship.hitBy(*shot));
        EXPECT_TRUE(ship.isActive());
        EXPECT_EQ(1, ship.visible);
        EXPECT_EQ(1, shot->alive);
        EXPECT_EQ(1, shot->visible);
    }

    // A ship that was not launched takes no hit even at distance zero, and the shot stays in play.
    BonusShipManage idle;
    ShootingObject onIdle = shotAt(idle.x, idle.y);
    EXPECT_FALSE(idle.hitBy(onIdle));
    EXPECT_EQ(1, onIdle.alive);
    EXPECT_EQ(1, onIdle.hitEnabled);
}

TEST(BonusShipManage, ResetStopsAFlightWhereItIs)
{
    BonusShipManage ship;
    seedForSide(1);
    ship.launch();
    ship.update();
    ship.reset(0);
    EXPECT_FALSE(ship.isActive());
    EXPECT_EQ(0, ship.visible);
    EXPECT_EQ(0, ship.alive);
    EXPECT_EQ(0, ship.hitEnabled);
    // One update at speed 2 from x 1; reset leaves the position alone.
    EXPECT_EQ(3.0f, ship.x);
    EXPECT_EQ(0, ship.row);
    // A new flight can start at once.
    EXPECT_TRUE(ship.launch());
    EXPECT_EQ(SHEET_RECTS[SHEET_BONUS_SHIP_0].y, ship.srcY);
}

}  // namespace
