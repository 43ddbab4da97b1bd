#ifndef ORVANDELLE_MY_SHIP_MANAGE_H
#define ORVANDELLE_MY_SHIP_MANAGE_H

#include "PlayField.h"
#include "ShootingObject.h"

// The ship's home is the middle of the play field; it slides 4 logical units
// (2 pixels) per update and stops with its centre 24 units inside either
// edge (24 and 424).
const float SHIP_HOME_X = FIELD_CENTRE_X;
const int SHIP_BOTTOM = 472;          // logical units: the picture's bottom edge
const float SHIP_SPEED = 4.0f;        // logical units per update
const float SHIP_LEFT_LIMIT = 24.0f;  // logical units, the ship's centre
const float SHIP_RIGHT_LIMIT = FIELD_WIDTH - SHIP_LEFT_LIMIT;
// Logical units: a bullet hits only when it reaches the ship's very centre
// (1 unit), and grazes when it passes within 4 units more.
const float SHIP_HIT_RADIUS = 1.0f;
const float SHIP_GRAZE_RADIUS = 4.0f;

// The player's ship: it only slides left and right along the bottom row.
class MyShipManage : public ShootingObject {
public:
    MyShipManage();
    virtual ~MyShipManage();

    // Back to the home position, ready for a new game.
    void reset();
    // One update of movement from pad 0's held word; always true.
    bool update(unsigned int held, unsigned int pressed);
};

#endif
