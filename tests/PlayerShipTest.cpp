/*
 * Checks the player's ship after a reset, at the limits of its movement and in its draw record.
 * Updates get the held buttons first and the newly pressed ones second, and the tests feed the two
 * separately to show that only held ones move the ship.
 */
#include <gtest/gtest.h>

#include "Input.h"
#include "MyShipManage.h"
#include "PictureCheck.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

TEST(PlayerShip, ResetPlacesTheShipAtHomeAndDrawsTheTopLeftPicture)
{
    RendererSession session;
    MyShipManage ship;
    ship.setRenderer(session.renderer);
    // Moved off its home so that the reset has something to put back.
    ship.x = 100.0f;
    ship.reset();

    EXPECT_EQ(ship.x, 224.0f);
    EXPECT_EQ(ship.y, 460.0f);
    EXPECT_EQ(ship.hitRadius, 1.0f);
    EXPECT_EQ(ship.grazeRadius, 4.0f);
    EXPECT_EQ(ship.hitEnabled, 1);
    EXPECT_EQ(ship.grazeEnabled, 1);
    EXPECT_EQ(ship.alive, 1);

    ship.draw();
    ASSERT_EQ(session.renderer->claimCount, 1);
    const SpriteEntry& e = *session.renderer->entries[0];
    // The position (224, 460) halves to (112, 230), and the picture's corner lies 8 left of that
    // and 12 above.
    EXPECT_EQ(e.x, 104);
    EXPECT_EQ(e.y, 218);
    EXPECT_TRUE(showsPicture(e, SHEET_SHIP));
    EXPECT_EQ(e.alpha, 255);
    EXPECT_EQ(e.angle, 0.0f);
}

TEST(PlayerShip, MovementStopsAtTheLimitsAndWhenBothDirectionsAreHeld)
{
    struct Case {
        float startX;
        unsigned int held;
        int ticks;
        float expectedX;
    };
    // A tick moves the ship by 4: fifty ticks from 224 reach 24 or 424 exactly, and further ticks
    // leave it there. Opposite directions held together cancel out.
    const Case cases[] = {
        { 224.0f, BUTTON_LEFT, 1, 220.0f },
        { 224.0f, BUTTON_LEFT, 50, 24.0f },
        { 224.0f, BUTTON_LEFT, 51, 24.0f },
        { 224.0f, BUTTON_RIGHT, 50, 424.0f },
        { 224.0f, BUTTON_RIGHT, 80, 424.0f },
        { 28.0f, BUTTON_LEFT, 1, 24.0f },
        { 420.0f, BUTTON_RIGHT, 1, 424.0f },
        { 224.0f, BUTTON_LEFT | BUTTON_RIGHT, 10, 224.0f },
        { 100.0f, BUTTON_LEFT | BUTTON_RIGHT | BUTTON_A, 3, 100.0f },
        { 224.0f, BUTTON_UP | BUTTON_DOWN, 10, 224.0f },
    };
    for (const Case& c : cases) {
        MyShipManage ship;
        ship.reset();
        ship.x = c.startX;
        for (int i = 0; i < c.ticks; ++i) {
            ship.update(c.held, 0);
        }
        EXPECT_EQ(ship.x, c.expectedX) << "start " << c.startX << " held " << c.held << " ticks "
                                       << c.ticks;
        EXPECT_EQ(ship.y, 460.0f);
    }
}

TEST(PlayerShip, NewlyPressedButtonsAloneDoNotMoveTheShip)
{
    MyShipManage ship;
    ship.reset();
    ship.update(0, BUTTON_LEFT);
    ship.update(0, BUTTON_RIGHT);
    EXPECT_EQ(ship.x, 224.0f);
}
