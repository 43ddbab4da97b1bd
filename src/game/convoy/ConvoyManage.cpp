/*
 * Lays out the grid of invaders, walks it sideways and down the field one invader at a time, and
 * decides when and from where it fires. Each update goes through march, which either counts down a
 * freeze or steps one invader and advances the fire timer. hitByShot starts that freeze through
 * hitPause, and the march call that ends it takes the dying invader out of the formation. The
 * sweep position, the direction and the invaders' alive and dying flags carry the state from one
 * call to the next.
 */
#include "ConvoyManage.h"

#include "BulletMaker.h"
#include "MathHelpers.h"
#include "MyShotManage.h"

ConvoyManage::ConvoyManage()
    : bulletMaker(0), renderer(0), level(0), marchDirection(0), marchIndex(0), marchFrame(0),
      hitPause(0), fireTimer(0)
{
}

ConvoyManage::~ConvoyManage()
{
    delete bulletMaker;
}

void ConvoyManage::setBulletMaker(BulletMaker* maker)
{
    // Setting the same gun again must not delete the object that is about to be kept.
    if (maker != bulletMaker) {
        delete bulletMaker;
    }
    bulletMaker = maker;
}

void ConvoyManage::setRenderer(SpriteRenderer* r)
{
    renderer = r;
}

void ConvoyManage::startLevel(int newLevel)
{
    fireTimer = 0;
    level = newLevel;
    marchDirection = MARCH_RIGHT;
    marchIndex = 0;
    marchFrame = 0;
    hitPause = 0;
    // layOut reads level for the starting height, so level has to be stored first.
    layOut();
    bulletMaker->setLevel(level);
}

void ConvoyManage::layOut()
{
    // Level 1 gives 240 + 10 = 250; level 10 reaches 340 and later levels stay there.
    int bottomY = BOTTOM_ROW_BASE_Y + BOTTOM_ROW_PER_LEVEL * level;
    if (bottomY >= BOTTOM_ROW_LOWEST_Y) {
        bottomY = BOTTOM_ROW_LOWEST_Y;
    }
    for (int row = 0; row < CONVOY_ROWS; ++row) {
        for (int column = 0; column < CONVOY_COLUMNS; ++column) {
            EnemyObject& invader = invaders[CONVOY_COLUMNS * row + column];
            invader.alpha = 1.0f;
            invader.scale = 1.0f;
            invader.angle = 0.0f;
            invader.centred = 1;
            invader.alive = 1;
            invader.visible = 1;
            // The type comes before the frame because setFrame uses it to pick the picture row.
            invader.setType(0);
            invader.setFrame(0);
            invader.setHitRadius(INVADER_HIT_RADIUS);
            invader.setGrazeRadius(INVADER_GRAZE_RADIUS);
            invader.hitEnabled = 1;
            invader.dying = 0;
            invader.x = COLUMN_FIRST_X + COLUMN_SPACING * static_cast<float>(column);
            // Rows count upwards while y grows downwards: at level 1, row 0 lies at 250 and row 3
            // at 250 - 150 = 100.
            invader.y = static_cast<float>(bottomY) - ROW_SPACING * static_cast<float>(row);
            invader.setRenderer(renderer);
            invader.setPoints(POINTS_PER_ROW * (row + 1));
        }
    }
}

int ConvoyManage::aliveCount() const
{
    int count = 0;
    for (int i = 0; i < INVADER_COUNT; ++i) {
        if (invaders[i].alive == 1) {
            ++count;
        }
    }
    return count;
}

bool ConvoyManage::march()
{
    // Done ahead of the freeze check, whose early return would otherwise keep the death picture
    // from showing.
    for (int i = 0; i < INVADER_COUNT; ++i) {
        invaders[i].deathStep();
    }

    if (hitPause > 0) {
        // Frozen after a kill: nothing steps and the firing rhythm waits.
        --hitPause;
        // A kill sets 15, so the fifteenth call removes the invader and the march resumes on the
        // sixteenth. Until then it keeps its alive flag, which also delays the moment aliveCount
        // can drop to 0.
        if (hitPause == 0) {
            for (int i = 0; i < INVADER_COUNT; ++i) {
                EnemyObject& invader = invaders[i];
                if (invader.dying == 1) {
                    invader.visible = 0;
                    invader.alive = 0;
                    invader.hitEnabled = 0;
                    invader.dying = 0;
                }
            }
        }
        return false;
    }

    // One invader steps per update, so the formation speeds up as it thins.
    bool sweepEnded = true;
    // Dead invaders are skipped within the same update. With marchIndex 3 and invaders 3 and 4
    // dead, invader 5 steps and marchIndex becomes 6.
    for (int i = marchIndex; i < INVADER_COUNT; ++i) {
        EnemyObject& invader = invaders[i];
        if (invader.alive != 1) {
            continue;
        }
        switch (marchDirection) {
        case MARCH_RIGHT:
            invader.x += MARCH_STEP_X;
            break;
        case MARCH_LEFT:
            invader.x -= MARCH_STEP_X;
            break;
        default:
            invader.y += MARCH_STEP_Y;
            break;
        }
        invader.setFrame(marchFrame);
        marchIndex = i + 1;
        sweepEnded = false;
        break;
    }
    // Reached when no living invader was left to step, so a full formation of 40 needs 41 unfrozen
    // updates for a sweep.
    if (sweepEnded) {
        endSweep();
    }

    ++fireTimer;
    // The timer is raised before the test, so at level 1 the first choice falls on the 100th
    // marching update, not at the start.
    if (fireTimer % firePeriod() == 0) {
        chooseShooter();
    }
    return sweepEnded;
}

void ConvoyManage::endSweep()
{
    marchFrame = marchFrame == 0 ? 1 : 0;
    marchIndex = 0;

    // With no invader alive both extremes stay at the centre, so neither edge test below succeeds.
    float leastX = MARCH_SCAN_START;
    float greatestX = MARCH_SCAN_START;
    for (int i = 0; i < INVADER_COUNT; ++i) {
        const EnemyObject& invader = invaders[i];
        if (invader.alive != 1) {
            continue;
        }
        if (invader.x <= leastX) {
            leastX = invader.x;
        }
        if (invader.x >= greatestX) {
            greatestX = invader.x;
        }
    }

    // A down phase lasts exactly one sweep: each edge turn lowers the
    // formation by one vertical step.
    switch (marchDirection) {
    case MARCH_RIGHT:
        // Column 9 starts at 400 and moves 6 a sweep: 424 after four sweeps is still inside, 430
        // after five is past 428 and turns the formation down.
        if (greatestX > MARCH_RIGHT_EDGE) {
            marchDirection = MARCH_DOWN_AT_RIGHT;
        }
        break;
    case MARCH_DOWN_AT_RIGHT:
        marchDirection = MARCH_LEFT;
        break;
    case MARCH_LEFT:
        if (leastX < MARCH_LEFT_EDGE) {
            marchDirection = MARCH_DOWN_AT_LEFT;
        }
        break;
    default:
        marchDirection = MARCH_RIGHT;
        break;
    }
}

void ConvoyManage::draw()
{
    for (int i = 0; i < INVADER_COUNT; ++i) {
        invaders[i].draw();
    }
}

int ConvoyManage::firePeriod() const
{
    // No branch gives zero, which march relies on when it divides by the period.
    if (level <= 1) {
        return FIRE_PERIOD_FIRST_LEVEL;
    }
    if (level > 3) {
        return FIRE_PERIOD_LATER_LEVELS;
    }
    return FIRE_PERIOD_EARLY_LEVELS;
}

int ConvoyManage::hitByShot(MyShotManage& shot)
{
    int points = 0;
    // The scan goes on after a kill, but the shot can no longer hit, so at
    // most one invader dies per call.
    for (int i = 0; i < INVADER_COUNT; ++i) {
        EnemyObject& invader = invaders[i];
        if (invader.alive != 1 || !invader.hitTest(shot)) {
            continue;
        }
        invader.startDeath();
        hitPause = KILL_FREEZE_TICKS;
        // The layout gives each invader at least 1000 points, so an answer of 0 can only mean no
        // kill.
        points = invader.getPoints();
        shot.hitEnabled = 0;
        shot.alive = 0;
        shot.visible = 0;
        shot.holdAfterHit(KILL_FREEZE_TICKS);
        bulletMaker->burst(BURST_INVADER, invader.x, invader.y);
    }
    return points;
}

void ConvoyManage::chooseShooter()
{
    // lowest[k]: 4 when the bottom invader of column k lives, 1 when only
    // the top one does, 0 for an empty column.
    int lowest[CONVOY_COLUMNS];
    for (int column = 0; column < CONVOY_COLUMNS; ++column) {
        lowest[column] = 0;
    }
    for (int row = 0; row < CONVOY_ROWS; ++row) {
        for (int column = 0; column < CONVOY_COLUMNS; ++column) {
            // Rows run from the bottom up while the stored value falls, so a column's first living
            // invader settles it: if that one is in row 1 the value is 3, and rows 2 and 3 offer
            // only 2 and 1.
            if (invaders[CONVOY_COLUMNS * row + column].alive != 0
                && lowest[column] < CONVOY_ROWS - row) {
                lowest[column] = CONVOY_ROWS - row;
            }
        }
    }
    int columns[CONVOY_COLUMNS];
    int count = 0;
    // Packing the occupied columns together keeps the random draw from landing on an empty one.
    for (int column = 0; column < CONVOY_COLUMNS; ++column) {
        if (lowest[column] > 0) {
            columns[count] = column;
            ++count;
        }
    }

    // More patterns come into play as the formation thins.
    const int living = aliveCount();
    // 36 or more living allow one pattern, 26 to 35 two, 16 to 25 three, and 15 or fewer all four.
    // With 30 living the draw is between 0 and 1, the column and the snipers.
    int kinds = 3;
    if (living > 35) {
        kinds = 1;
    } else if (living > 25) {
        kinds = 2;
    } else if (living <= 15) {
        kinds = 4;
    }
    const int pattern = randomRange(0, kinds - 1);
    if (count == 0) {
        return;
    }
    const int column = columns[randomRange(0, count - 1)];
    // Turns the stored value back into a row: 3 gives row 1, so in column 7 the shooter is invader
    // 17.
    const int row = CONVOY_ROWS - lowest[column];
    bulletMaker->setSource(&invaders[CONVOY_COLUMNS * row + column]);
    bulletMaker->fire(pattern);
}

bool ConvoyManage::reachedShipRow() const
{
    bool found = false;
    float greatestY = 0.0f;
    for (int i = 0; i < INVADER_COUNT; ++i) {
        const EnemyObject& invader = invaders[i];
        // The found flag lets the first living invader set the maximum whatever its y, so the
        // initial 0 is never taken for a position.
        if (invader.alive == 1 && (!found || invader.y > greatestY)) {
            greatestY = invader.y;
            found = true;
        }
    }
    return found && greatestY >= SHIP_ROW_LINE;
}
