#ifndef ORVANDELLE_BONUS_SHIP_MANAGE_H
#define ORVANDELLE_BONUS_SHIP_MANAGE_H

#include "BulletBase.h"

const float BONUS_SHIP_Y = 40.0f;  // logical units, the flight's height

// The bonus ship: now and then one flight across the top of the field, from
// a random side. The same object is reused for every flight.
class BonusShipManage : public BulletBase {
public:
    bool active;      // a flight is under way
    int animCounter;  // updates since the launch
    int row;          // picture row (SHEET_ROW_HEIGHT each); 0 here
    int value;        // points for shooting it down

    BonusShipManage();
    virtual ~BonusShipManage();

    // Takes the ship out of play and picks its picture row.
    void reset(int pictureRow);
    void setValue(int points);
    bool isActive() const;
    // Starts a flight; false (nothing changes) while one is under way.
    bool launch();
    // One update of flight; false once the ship has left the field.
    bool update();
    // On a hit the ship and the shot both leave play; answers the hit.
    bool hitBy(ShootingObject& shot);
};

#endif
