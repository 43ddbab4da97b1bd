#ifndef ORVANDELLE_SHOOTING_OBJECT_H
#define ORVANDELLE_SHOOTING_OBJECT_H

#include "SpriteItem.h"

// What contactWith found.
const int CONTACT_NONE = 0;
const int CONTACT_HIT = 1;
const int CONTACT_GRAZE = 2;

// A drawable object that collides: a hit circle and a graze circle, both
// centred on (x, y) whatever `centred` says.
class ShootingObject : public SpriteItem {
public:
    int behaviour;  // what an emitter fires; used only by bullets
    unsigned char grazeEnabled;
    unsigned char hitEnabled;
    float hitRadius;
    float grazeRadius;

    ShootingObject();
    virtual ~ShootingObject();

    void setHitRadius(float radius);
    void setGrazeRadius(float radius);
    bool hitTest(const ShootingObject& other) const;
    bool grazeTest(const ShootingObject& other) const;
    // hitTest, then grazeTest when that fails, with the same answers: the
    // difference of the two centres is worked out once for both.
    int contactWith(const ShootingObject& other) const;
};

#endif
