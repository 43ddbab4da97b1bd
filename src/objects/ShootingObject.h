#ifndef ORVANDELLE_SHOOTING_OBJECT_H
#define ORVANDELLE_SHOOTING_OBJECT_H

#include "SpriteItem.h"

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
};

#endif
