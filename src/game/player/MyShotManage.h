#ifndef ORVANDELLE_MY_SHOT_MANAGE_H
#define ORVANDELLE_MY_SHOT_MANAGE_H

#include "BulletBase.h"

class MyShipManage;

// The shot leaves 4 units above the ship's centre and climbs with growing
// speed: 1.0 plus 0.2 per update, up to 20.
const float SHOT_START_ABOVE_SHIP = 4.0f;  // logical units
const float SHOT_HIT_RADIUS = 4.0f;        // logical units
const float SHOT_GRAZE_RADIUS = 4.0f;      // logical units; never enabled
const float SHOT_START_SPEED = 1.0f;       // logical units per update
const float SHOT_ACCELERATION = 0.2f;      // logical units per update, each update
const float SHOT_SPEED_LIMIT = 20.0f;      // logical units per update
const int SHOT_LIFE = 600;                 // updates; the shot leaves the field long before

// The player's single shot. States: idle (nothing under way), flying,
// held (invisible and frozen for a while after killing an invader) and
// coasting (invisible but still climbing, so firing stays refused).
class MyShotManage : public BulletBase {
public:
    unsigned char inFlight;  // 1 while a shot is under way; fire is refused then
    int hitHold;             // updates left of the hold after a kill; 0 = none

    MyShotManage();
    virtual ~MyShotManage();

    // Launches a shot from the ship; false when one is already under way.
    bool fire(const MyShipManage& ship);
    // The hold countdown or one motion step; true while the shot is under way.
    bool update();
    // The shot has killed an invader: it hides and waits for the given number
    // of updates, the same length as the convoy's freeze.
    void holdAfterHit(int ticks);
};

#endif
