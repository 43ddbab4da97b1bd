#ifndef ORVANDELLE_BULLET_BASE_H
#define ORVANDELLE_BULLET_BASE_H

#include "PlayField.h"
#include "ShootingObject.h"

// Everything that flies by itself: a heading, a speed that accelerates up to
// a limit, a spin of the drawn picture and a lifetime in updates.
class BulletBase : public ShootingObject {
public:
    float heading;        // 65536 units per turn
    float headingOffset;  // added to heading each move; the sum is not stored
    float speed;          // logical units per update
    float acceleration;   // added while speed is below speedLimit
    float spin;           // added to the drawn angle each move
    float speedLimit;
    int life;             // updates left
    BulletBase* prev;     // bullet list links, kept by the list only
    BulletBase* next;

    BulletBase();
    virtual ~BulletBase();

    // One update of motion; false once the object has left the field or its
    // life is spent. Every step runs even when an earlier one found it dead.
    bool move();
};

#endif
