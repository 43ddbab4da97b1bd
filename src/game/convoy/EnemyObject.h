#ifndef ORVANDELLE_ENEMY_OBJECT_H
#define ORVANDELLE_ENEMY_OBJECT_H

#include "ShootingObject.h"

// One invader of the convoy: two march pictures, a death picture, points.
// The pictures are SHEET_INVADER_MARCH_0 and _1 and SHEET_INVADER_DEATH.
class EnemyObject : public ShootingObject {
public:
    unsigned char dying;  // 1 from the kill until the convoy removes it
    int type;             // picture row (SHEET_ROW_HEIGHT each); 0 here
    int points;           // score for killing it

    EnemyObject();
    virtual ~EnemyObject();

    // March picture frame % 2, in the row of `type`.
    void setFrame(int frame);
    // The picture row; shows from the next setFrame.
    void setType(int newType);
    void setPoints(int value);
    int getPoints() const;
    // Hit by the shot: it can no longer be hit but still shows and counts
    // as alive until the convoy removes it.
    void startDeath();
    // Shows the death picture while dying.
    void deathStep();
};

#endif
