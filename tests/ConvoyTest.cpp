/*
 * Drives a real convoy, ship, shot and bullet list without the game around them, and checks the
 * formation's layout, marching, kills and firing. One tick is one march and one draw; it does not
 * step the shot or the bullet list, so bullets pile up until a test clears them. Tests call
 * startLevel before they arrange invaders, because it revives and repositions the whole formation.
 * The shooter-choice tests reseed the shared generator and run a second one from the same seed to
 * predict each draw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "BulletMaker.h"
#include "BulletManage.h"
#include "ConvoyManage.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "PictureCheck.h"
#include "RandomGenerator.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

struct Convoy : ::testing::Test {
    // Members are destroyed in reverse order, so the convoy goes before the ship, the bullet list
    // and the renderer session that it and its bullet maker were given.
    RendererSession session;
    BulletManage bullets;
    MyShipManage ship;
    MyShotManage shot;
    ConvoyManage convoy;

    Convoy()
    {
        seedRandom(1);
        ship.reset();
        ship.setRenderer(session.renderer);
        shot.setRenderer(session.renderer);
        BulletMaker* maker = new BulletMaker;
        maker->setTarget(&ship);
        maker->setBulletList(&bullets);
        maker->setRenderer(session.renderer);
        convoy.setBulletMaker(maker);
        convoy.setRenderer(session.renderer);
    }

    // One play update's worth of the convoy, on a fresh table of records:
    // the march, then the invaders drawn.
    bool tick()
    {
        resetEntries(session.renderer);
        const bool sweepEnded = convoy.march();
        convoy.draw();
        return sweepEnded;
    }

    // Row 0 is the bottom row, nearest the ship, and indices run along a row first: row 1, column
    // 7 is invader 17.
    EnemyObject& invader(int row, int column)
    {
        return convoy.invaders[CONVOY_COLUMNS * row + column];
    }

    // Only switches invaders off. One that is already dead stays dead even if its index is listed,
    // so call this after startLevel.
    void leaveAlive(const std::set<int>& indices)
    {
        for (int i = 0; i < INVADER_COUNT; ++i) {
            if (indices.count(i) == 0) {
                convoy.invaders[i].alive = 0;
                convoy.invaders[i].visible = 0;
                convoy.invaders[i].hitEnabled = 0;
            }
        }
    }

    // A shot fired from below and placed on the invader's centre.
    void aimShotAt(const EnemyObject& target)
    {
        // The shot takes its x from the ship, so the ship must be under the target before firing;
        // only y is set afterwards. A failed ASSERT here leaves this helper but not the calling
        // test.
        ship.x = target.x;
        ASSERT_TRUE(shot.fire(ship));
        shot.y = target.y;
    }
};

}  // namespace

TEST_F(Convoy, LayoutDependsOnTheLevelUntilTheBottomRowReaches340)
{
    struct Case {
        int level;
        float bottomY;
    };
    // The bottom row starts at 240 plus 10 per level, capped at 340: level 9 gives 330, level 10
    // gives 340, and level 11 would give 350 but stays at 340.
    const Case cases[] = {
        { 1, 250.0f }, { 9, 330.0f }, { 10, 340.0f }, { 11, 340.0f }, { 25, 340.0f },
    };
    for (const Case& c : cases) {
        convoy.startLevel(c.level);
        EXPECT_EQ(convoy.bulletMaker->level, c.level);
        EXPECT_EQ(convoy.aliveCount(), 40);
        for (int row = 0; row < CONVOY_ROWS; ++row) {
            for (int column = 0; column < CONVOY_COLUMNS; ++column) {
                const EnemyObject& e = invader(row, column);
                SCOPED_TRACE(testing::Message() << "level " << c.level << " row " << row
                                                << " column " << column);
                EXPECT_EQ(e.x, 40.0f + 40.0f * static_cast<float>(column));
                // Higher rows have smaller y and score more: at level 1 the top row, row 3, stands
                // at 250 - 150 = 100 and is worth 4000. These whole numbers are exact in a float,
                // so plain equality holds.
                EXPECT_EQ(e.y, c.bottomY - 50.0f * static_cast<float>(row));
                EXPECT_EQ(e.getPoints(), 1000 * (row + 1));
                EXPECT_TRUE(showsPicture(e, SHEET_INVADER_MARCH_0));
                EXPECT_EQ(e.centred, 1);
                EXPECT_EQ(e.hitRadius, 8.0f);
                EXPECT_EQ(e.hitEnabled, 1);
                EXPECT_EQ(e.grazeEnabled, 0);
            }
        }
    }
}

TEST_F(Convoy, ALevelStartRevivesEveryInvaderAndClearsTheCounters)
{
    convoy.startLevel(1);
    // Sixty updates make one sweep of 41 and 19 steps of the next, so the march index, the picture
    // frame and the fire timer have all left zero before the restart.
    for (int t = 0; t < 60; ++t) {
        tick();
    }
    aimShotAt(invader(1, 3));
    ASSERT_GT(convoy.hitByShot(shot), 0);
    // One frozen update leaves the victim dying with the pause still running, so the restart has
    // to clear a kill in progress as well as revive the invader switched off below.
    tick();
    invader(2, 5).alive = 0;
    invader(2, 5).visible = 0;
    invader(2, 5).hitEnabled = 0;

    convoy.startLevel(2);
    EXPECT_EQ(convoy.marchDirection, 0);
    EXPECT_EQ(convoy.marchIndex, 0);
    EXPECT_EQ(convoy.marchFrame, 0);
    EXPECT_EQ(convoy.hitPause, 0);
    EXPECT_EQ(convoy.fireTimer, 0);
    for (int i = 0; i < INVADER_COUNT; ++i) {
        const EnemyObject& e = convoy.invaders[i];
        EXPECT_EQ(e.alive, 1) << i;
        EXPECT_EQ(e.visible, 1) << i;
        EXPECT_EQ(e.hitEnabled, 1) << i;
        EXPECT_EQ(e.dying, 0) << i;
        EXPECT_TRUE(showsPicture(e, SHEET_INVADER_MARCH_0)) << i;
    }
    // Level 2 puts the bottom row at 260, and row 1 stands 50 above it, so the steps taken at
    // level 1 leave no trace.
    EXPECT_EQ(invader(1, 3).y, 260.0f - 50.0f);
}

TEST_F(Convoy, AFullFormationStepsOneInvaderPerUpdateAndEndsASweepEveryFortyOne)
{
    convoy.startLevel(1);
    for (int t = 1; t <= 40; ++t) {
        EXPECT_FALSE(tick()) << "tick " << t;
        for (int i = 0; i < INVADER_COUNT; ++i) {
            const float column = static_cast<float>(i % CONVOY_COLUMNS);
            // After t updates exactly the invaders 0 to t - 1 have stepped: at t = 3, invaders 0,
            // 1 and 2 are 6 to the right and the other 37 have not moved.
            const float moved = i < t ? 6.0f : 0.0f;
            ASSERT_EQ(convoy.invaders[i].x, 40.0f + 40.0f * column + moved)
                << "tick " << t << " invader " << i;
            // The new march picture ripples through one invader per update.
            ASSERT_TRUE(showsPicture(convoy.invaders[i], SHEET_INVADER_MARCH_0));
        }
        EXPECT_EQ(session.renderer->claimCount, 40);
    }
    // With all 40 stepped, the 41st update finds nobody left to move and only closes the sweep.
    // The next two sweeps therefore end at 82 and 123.
    EXPECT_TRUE(tick());
    std::vector<int> sweepEnds;
    for (int t = 42; t <= 123; ++t) {
        if (tick()) {
            sweepEnds.push_back(t);
        }
        // Update 42 opens the second sweep: invader 0 steps with the other picture while invader 1
        // keeps the old one until its own turn.
        if (t == 42) {
            EXPECT_TRUE(showsPicture(convoy.invaders[0], SHEET_INVADER_MARCH_1));
            EXPECT_TRUE(showsPicture(convoy.invaders[1], SHEET_INVADER_MARCH_0));
        }
    }
    EXPECT_EQ(sweepEnds, (std::vector<int>{ 82, 123 }));
}

TEST_F(Convoy, ALoneSurvivorAlternatesBetweenSteppingAndEndingASweep)
{
    convoy.startLevel(1);
    // Dead invaders cost no update, so a sweep lasts one update per living invader plus the
    // closing one: two here. The survivor moves in the first and stands still in the second.
    leaveAlive({ 17 });
    const float startX = invader(1, 7).x;
    for (int pair = 1; pair <= 4; ++pair) {
        EXPECT_FALSE(tick());
        EXPECT_EQ(invader(1, 7).x, startX + 6.0f * static_cast<float>(pair));
        EXPECT_TRUE(tick());
        EXPECT_EQ(invader(1, 7).x, startX + 6.0f * static_cast<float>(pair));
    }
}

TEST_F(Convoy, SweepsTurnAtTheEdgesAndEveryDownPhaseLastsOneSweep)
{
    struct Case {
        int direction;
        float startX;
        int expectedDirection;
        float expectedX;
    };
    // The turn depends on where the step ends: 424 + 6 = 430 turns down but 422 + 6 = 428 does
    // not, and on the left 22 - 6 = 16 turns but 26 - 6 = 20 does not. A down sweep leaves x alone
    // and then heads away from the edge it was at.
    const Case cases[] = {
        { MARCH_RIGHT, 422.0f, MARCH_RIGHT, 428.0f },
        { MARCH_RIGHT, 424.0f, MARCH_DOWN_AT_RIGHT, 430.0f },
        { MARCH_DOWN_AT_RIGHT, 200.0f, MARCH_LEFT, 200.0f },
        { MARCH_LEFT, 26.0f, MARCH_LEFT, 20.0f },
        { MARCH_LEFT, 22.0f, MARCH_DOWN_AT_LEFT, 16.0f },
        { MARCH_DOWN_AT_LEFT, 200.0f, MARCH_RIGHT, 200.0f },
    };
    for (const Case& c : cases) {
        convoy.startLevel(1);
        leaveAlive({ 4 });
        // Set after startLevel, which resets the direction. The first tick then moves the invader
        // and the second closes the sweep, which is when the direction changes.
        convoy.marchDirection = c.direction;
        invader(0, 4).x = c.startX;
        tick();
        tick();
        EXPECT_EQ(invader(0, 4).x, c.expectedX) << "start " << c.startX;
        EXPECT_EQ(convoy.marchDirection, c.expectedDirection) << "start " << c.startX;
    }
}

TEST_F(Convoy, AFreshFormationTurnsDownAfterFiveRightSweepsAndSwingsBetween16And430)
{
    convoy.startLevel(1);
    for (int t = 0; t < 5 * 41; ++t) {
        tick();
    }
    // The last column starts at 400, and five steps of 6 bring it to 430. The down sweep then adds
    // 8 to each y: 250 becomes 258 at the bottom and 100 becomes 108 at the top.
    EXPECT_EQ(invader(0, 9).x, 430.0f);
    EXPECT_EQ(convoy.marchDirection, MARCH_DOWN_AT_RIGHT);

    for (int t = 0; t < 41; ++t) {
        tick();
    }
    EXPECT_EQ(convoy.marchDirection, MARCH_LEFT);
    EXPECT_EQ(invader(0, 0).y, 258.0f);
    EXPECT_EQ(invader(3, 9).y, 108.0f);

    float leastX = 1000.0f;
    int sweeps = 0;
    // Column 0 stands at 70 after the five right sweeps, so nine left sweeps reach 16. The limit
    // of 20 only stops the loop if the turn never comes.
    while (convoy.marchDirection == MARCH_LEFT && sweeps < 20) {
        for (int t = 0; t < 41; ++t) {
            tick();
        }
        ++sweeps;
        leastX = invader(0, 0).x;
    }
    EXPECT_EQ(leastX, 16.0f);
    EXPECT_EQ(convoy.marchDirection, MARCH_DOWN_AT_LEFT);
}

TEST_F(Convoy, AKillFreezesTheMarchForFifteenUpdatesThenRemovesTheInvader)
{
    convoy.startLevel(1);
    for (int t = 0; t < 10; ++t) {
        tick();
    }
    EnemyObject& victim = invader(2, 4);
    aimShotAt(victim);
    EXPECT_EQ(convoy.hitByShot(shot), 3000);
    EXPECT_EQ(convoy.hitPause, 15);
    EXPECT_EQ(shot.hitHold, 15);
    EXPECT_EQ(shot.visible, 0);
    EXPECT_EQ(shot.hitEnabled, 0);
    // The invader's debris goes into the bullet list at its position.
    ASSERT_EQ(bullets.count, 20);
    EXPECT_EQ(bullets.head->x, victim.x);
    EXPECT_EQ(bullets.head->y, victim.y);

    float before[INVADER_COUNT];
    for (int i = 0; i < INVADER_COUNT; ++i) {
        // Packs both coordinates into one number. x stays below 1000, so a move along either axis
        // changes the sum, and the sum is small enough for a float to hold exactly.
        before[i] = convoy.invaders[i].x + 1000.0f * convoy.invaders[i].y;
    }
    const int fireTimer = convoy.fireTimer;
    for (int t = 1; t <= 14; ++t) {
        EXPECT_FALSE(tick()) << "tick " << t;
        EXPECT_TRUE(showsPicture(victim, SHEET_INVADER_DEATH)) << "tick " << t;
        EXPECT_EQ(victim.visible, 1);
        EXPECT_EQ(convoy.aliveCount(), 40);
        EXPECT_EQ(session.renderer->claimCount, 40);
    }
    // The 15th frozen update removes the victim in march, before draw runs, so it is already
    // missing from the 39 sprites claimed.
    EXPECT_FALSE(tick());
    EXPECT_EQ(victim.alive, 0);
    EXPECT_EQ(victim.visible, 0);
    EXPECT_EQ(victim.hitEnabled, 0);
    EXPECT_EQ(victim.dying, 0);
    EXPECT_EQ(convoy.aliveCount(), 39);
    EXPECT_EQ(session.renderer->claimCount, 39);
    EXPECT_EQ(convoy.fireTimer, fireTimer);
    for (int i = 0; i < INVADER_COUNT; ++i) {
        EXPECT_EQ(convoy.invaders[i].x + 1000.0f * convoy.invaders[i].y, before[i]) << i;
    }

    // Marching resumes on the next update with the invader that was due.
    tick();
    // Ten updates before the kill moved invaders 0 to 9, so invader 10, the first of row 1, is
    // due. The freeze neither skips it nor advances the fire timer.
    EXPECT_EQ(convoy.invaders[10].x, 40.0f + 6.0f);
    EXPECT_EQ(convoy.fireTimer, fireTimer + 1);
}

TEST_F(Convoy, AHeldShotCannotKillAgain)
{
    convoy.startLevel(1);
    aimShotAt(invader(0, 0));
    ASSERT_EQ(convoy.hitByShot(shot), 1000);
    tick();
    tick();
    shot.x = invader(0, 1).x;
    shot.y = invader(0, 1).y;
    // The first hit cleared the shot's hitEnabled, so lying right on another invader does nothing.
    // Two ticks took hitPause from 15 to 13, while hitHold keeps its 15 because this fixture does
    // not step the shot.
    EXPECT_EQ(convoy.hitByShot(shot), 0);
    EXPECT_EQ(invader(0, 1).dying, 0);
    EXPECT_EQ(invader(0, 1).hitEnabled, 1);
    EXPECT_EQ(convoy.hitPause, 13);
    EXPECT_EQ(shot.hitHold, 15);
    EXPECT_EQ(bullets.count, 20);
}

TEST_F(Convoy, AShotThatTouchesNoInvaderScoresNothing)
{
    convoy.startLevel(1);
    // Columns stand at 40 and 80, so the shot is 20 from both centres, too far for its circle to
    // meet an invader's.
    ship.x = 60.0f;  // between two columns
    ASSERT_TRUE(shot.fire(ship));
    shot.y = invader(0, 0).y;
    EXPECT_EQ(convoy.hitByShot(shot), 0);
    EXPECT_EQ(shot.hitEnabled, 1);
    EXPECT_EQ(convoy.hitPause, 0);
    EXPECT_EQ(bullets.count, 0);
}

TEST_F(Convoy, TheFiringRhythmCountsMarchingUpdatesOnly)
{
    struct Case {
        int level;
        int period;
    };
    const Case cases[] = { { 1, 100 }, { 2, 80 }, { 3, 80 }, { 4, 60 }, { 9, 60 } };
    for (const Case& c : cases) {
        bullets.clear();
        convoy.startLevel(c.level);
        // Stops one update short of the period to prove that nothing fires early. A full formation
        // allows only the first pattern, which adds a single bullet, so the count goes from 0 to
        // exactly 1.
        for (int t = 1; t < c.period; ++t) {
            tick();
        }
        EXPECT_EQ(bullets.count, 0) << "level " << c.level;
        tick();
        EXPECT_EQ(bullets.count, 1) << "level " << c.level;
    }

    // A kill at the 50th marching update delays the first shooter by the
    // 15 frozen updates.
    bullets.clear();
    convoy.startLevel(1);
    for (int t = 1; t <= 50; ++t) {
        tick();
    }
    aimShotAt(invader(3, 9));
    ASSERT_GT(convoy.hitByShot(shot), 0);
    ASSERT_EQ(bullets.count, 20);
    // Updates 51 to 65 are frozen, and 66 to 115 supply the 50 marching updates still missing from
    // the period of 100. The 39 invaders left still allow only the one pattern, so update 115 adds
    // one bullet to the 20 of debris.
    for (int t = 51; t < 115; ++t) {
        tick();
    }
    EXPECT_EQ(bullets.count, 20);
    tick();
    EXPECT_EQ(bullets.count, 21);
}

TEST_F(Convoy, ShooterChoiceDrawsThePatternThenTheColumn)
{
    // Living invaders -> the patterns that may come up.
    struct Case {
        int living;
        int kinds;
    };
    // Each pair sits on both sides of a limit: a second pattern joins at 35 living, a third at 25
    // and the fourth at 15.
    const Case cases[] = { { 40, 1 }, { 36, 1 }, { 35, 2 }, { 26, 2 }, { 25, 3 },
                           { 16, 3 }, { 15, 4 }, { 1, 4 } };
    const int behaviourOfPattern[] = { BEHAVIOUR_COLUMN, BEHAVIOUR_SNIPER, BEHAVIOUR_FAN,
                                       BEHAVIOUR_RING };
    for (const Case& c : cases) {
        convoy.startLevel(1);
        // Remove invaders from the top-right corner downward.
        std::set<int> living;
        for (int i = 0; i < c.living; ++i) {
            living.insert(i);
        }
        leaveAlive(living);
        // The living fill the rows from the bottom up, so every column that has anyone has its row
        // 0 invader, and that one must be the shooter. With one survivor there is one column to
        // draw from.
        const int columns = c.living >= CONVOY_COLUMNS ? CONVOY_COLUMNS : c.living;

        std::set<int> patternsSeen;
        for (unsigned int seed = 1; seed <= 60; ++seed) {
            RandomGenerator predicted(seed);
            // The order of the two draws matters: swapping them would give each remainder the
            // other's number and break the prediction for most seeds.
            const int pattern = predicted.next() % c.kinds;
            const int column = predicted.next() % columns;
            seedRandom(seed);
            bullets.clear();
            convoy.chooseShooter();
            SCOPED_TRACE(testing::Message() << c.living << " living, seed " << seed);
            ASSERT_EQ(bullets.count, 1);
            EXPECT_EQ(bullets.tail->behaviour, behaviourOfPattern[pattern]);
            EXPECT_EQ(bullets.tail->source, &invader(0, column));
            patternsSeen.insert(pattern);
        }
        // Sixty seeds are enough for every allowed pattern to turn up, so a limit set too low
        // shows here.
        EXPECT_EQ(static_cast<int>(patternsSeen.size()), c.kinds) << c.living << " living";
    }
}

TEST_F(Convoy, TheShooterIsAlwaysTheLowestLivingInvaderOfItsColumn)
{
    convoy.startLevel(1);
    // Column 0 full, column 1 without its bottom invader, column 2 only the
    // top one, column 3 rows 1 and 3, column 6 only row 2; the rest empty.
    leaveAlive({ 0, 10, 20, 30, 11, 21, 31, 32, 13, 33, 26 });
    // Indexed by column, with -1 for an empty one. Column 1 keeps 11, 21 and 31, so its lowest is
    // row 1; column 2 keeps only 32, so row 3.
    const int lowestRow[] = { 0, 1, 3, 1, -1, -1, 2, -1, -1, -1 };
    const int nonEmpty[] = { 0, 1, 2, 3, 6 };

    std::set<int> columnsSeen;
    for (unsigned int seed = 1; seed <= 80; ++seed) {
        RandomGenerator predicted(seed);
        // Skips the pattern draw, since the source is the same for whichever pattern comes up.
        predicted.next();
        // The draw runs over the non-empty columns only: a remainder of 4 means the fifth of them,
        // column 6, not column 4.
        const int column = nonEmpty[predicted.next() % 5];
        seedRandom(seed);
        bullets.clear();
        convoy.chooseShooter();
        ASSERT_EQ(bullets.count, 1);
        ASSERT_GE(lowestRow[column], 0);
        EXPECT_EQ(bullets.tail->source, &invader(lowestRow[column], column)) << "seed " << seed;
        columnsSeen.insert(column);
    }
    EXPECT_EQ(columnsSeen.size(), 5u);
}

TEST_F(Convoy, WithNoLivingInvaderTheShooterChoiceDrawsOnlyThePattern)
{
    convoy.startLevel(1);
    leaveAlive({});
    RandomGenerator predicted(7);
    predicted.next();
    const int second = predicted.next();
    seedRandom(7);
    convoy.chooseShooter();
    EXPECT_EQ(bullets.count, 0);
    // The shared generator must now be at its second number. Had the empty formation drawn a
    // column too, randomRange would use the third number instead.
    EXPECT_EQ(randomRange(0, 999999), second % 1000000);
}

TEST_F(Convoy, ReachedShipRowLooksAtTheLowestLivingInvader)
{
    struct Case {
        float y;
        unsigned char alive;
        bool reached;
    };
    const Case cases[] = {
        { 439.9f, 1, false },
        { 440.0f, 1, true },
        { 470.0f, 1, true },
        { 500.0f, 0, false },
    };
    for (const Case& c : cases) {
        // Level 10 puts the bottom row at 340, so only the invader moved below can reach 440, a
        // limit that itself counts as reached. In the last case that invader is dead at 500, and
        // the living ones at 340 decide the answer.
        convoy.startLevel(10);
        invader(0, 6).y = c.y;
        invader(0, 6).alive = c.alive;
        EXPECT_EQ(convoy.reachedShipRow(), c.reached) << c.y;
    }
    leaveAlive({});
    EXPECT_FALSE(convoy.reachedShipRow());
}
