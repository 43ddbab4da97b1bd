#ifndef ORVANDELLE_ENEMY_OBJECT_H
#define ORVANDELLE_ENEMY_OBJECT_H

#include "ShootingObject.h"

// One invader of the convoy: two march pictures, a death picture, points.
// The pictures are SHEET_INVADER_MARCH_0 and _1 and SHEET_INVADER_DEATH.
class EnemyObject : public ShootingObject {
public:
    unsigned char dying;  // 1 from the kill until the convoy removes it
    int points;           // score for killing it

    EnemyObject();
    virtual ~EnemyObject();

    // March picture frame % 2.
    void setFrame(int frame);
    void setPoints(int value);
    int getPoints() const;
    // Hit by the shot: it can no longer be hit but still shows and counts
    // as alive until the convoy removes it.
    void startDeath();
    // Shows the death picture while dying.
    void deathStep();
};

#endif
