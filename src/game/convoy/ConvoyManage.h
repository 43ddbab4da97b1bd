#ifndef ORVANDELLE_CONVOY_MANAGE_H
#define ORVANDELLE_CONVOY_MANAGE_H

#include "EnemyObject.h"
#include "PlayField.h"

class BulletMaker;
class MyShotManage;
struct SpriteRenderer;

// The formation: 4 rows of 10, index = 10 x row + column, row 0 at the
// bottom, column 0 on the left. Positions are invader centres.
const int CONVOY_COLUMNS = 10;
const int CONVOY_ROWS = 4;
const int INVADER_COUNT = CONVOY_COLUMNS * CONVOY_ROWS;
const float COLUMN_FIRST_X = 40.0f;  // logical units: column 0's centre
const float COLUMN_SPACING = 40.0f;  // logical units between column centres
// The bottom row starts 10 logical units lower at each level, never below
// 340, so that later levels begin closer to the ship.
const int BOTTOM_ROW_BASE_Y = 240;
const int BOTTOM_ROW_PER_LEVEL = 10;
const int BOTTOM_ROW_LOWEST_Y = 340;
const float ROW_SPACING = 50.0f;  // logical units between row centres
const int POINTS_PER_ROW = 1000;  // points: row r (0 at the bottom) is worth 1000 (r + 1)
// Logical units; the shot is hit within 8 + its own radius of the centre.
const float INVADER_HIT_RADIUS = 8.0f;
const float INVADER_GRAZE_RADIUS = 8.0f;

// March: one invader steps per update; a sweep ends on the update after the
// last living invader has stepped.
const int MARCH_RIGHT = 0;
const int MARCH_DOWN_AT_RIGHT = 1;
const int MARCH_LEFT = 2;
const int MARCH_DOWN_AT_LEFT = 3;
const float MARCH_STEP_X = 6.0f;  // logical units per step of one invader, sideways
const float MARCH_STEP_Y = 8.0f;  // logical units per step of one invader, down
// Logical units: a sweep that leaves an invader centre beyond an edge turns
// the formation down (20 units inside the field on either side: 20 and 428).
const float MARCH_LEFT_EDGE = 20.0f;
const float MARCH_RIGHT_EDGE = FIELD_WIDTH - MARCH_LEFT_EDGE;
// The edge scan starts from the middle of the play field.
const float MARCH_SCAN_START = FIELD_CENTRE_X;

// A kill freezes the march and holds the shot for 15 updates (240 ms).
const int KILL_FREEZE_TICKS = 15;

// Marching updates between shooter choices, by level (1, 2 and 3, then
// later): 1.6 s, 1.28 s and 0.96 s at 16 ms an update.
const int FIRE_PERIOD_FIRST_LEVEL = 100;
const int FIRE_PERIOD_EARLY_LEVELS = 80;
const int FIRE_PERIOD_LATER_LEVELS = 60;

// Invaders whose centre reaches this line (logical units) have come down
// to the ship's row.
const float SHIP_ROW_LINE = 440.0f;

// The 40 invaders and what they do together: layout by level, the march,
// the freeze after a kill, the shot test and the choice of who fires what.
class ConvoyManage {
public:
    EnemyObject invaders[INVADER_COUNT];
    BulletMaker* bulletMaker;  // owned
    SpriteRenderer* renderer;  // not owned
    int level;
    int marchDirection;  // MARCH_RIGHT .. MARCH_DOWN_AT_LEFT
    int marchIndex;      // where the next step's search starts, 0..40
    int marchFrame;      // 0 or 1, given to each invader as it steps
    int hitPause;        // updates left of the freeze; 0 = marching
    int fireTimer;       // marching updates since the level start

    ConvoyManage();
    virtual ~ConvoyManage();

    // Takes ownership; must come before startLevel and march.
    void setBulletMaker(BulletMaker* maker);
    // The invaders receive it at the next layout.
    void setRenderer(SpriteRenderer* r);
    void startLevel(int newLevel);
    // Living invaders, dying ones included.
    int aliveCount() const;
    // One update; true on the update at which a sweep ends. Draws nothing.
    bool march();
    // Every visible invader, in index order.
    void draw();
    // Tests the shot against every living invader; the points of the one
    // killed, or 0.
    int hitByShot(MyShotManage& shot);
    // Picks the pattern and the invader that fires it, and fires.
    void chooseShooter();
    // True when some living invader's centre is on or below the ship's row
    // line.
    bool reachedShipRow() const;
    // Marching updates between shooter choices at this level.
    int firePeriod() const;

private:
    void layOut();
    void endSweep();

    ConvoyManage(const ConvoyManage&);
    ConvoyManage& operator=(const ConvoyManage&);
};

#endif
