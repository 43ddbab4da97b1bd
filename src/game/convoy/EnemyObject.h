#ifndef ORVANDELLE_ENEMY_OBJECT_H
#define ORVANDELLE_ENEMY_OBJECT_H

#include "ShootingObject.h"

// Invader pictures are 16 x 24 rectangles of the sprite sheet, in the row
// whose top is 24 x type: march frames at x 16 and 32, the death picture at 48.
const int INVADER_WIDTH = 16;
const int INVADER_HEIGHT = 24;
const int INVADER_FRAME_SRC_X = 16;
const int INVADER_FRAME_STEP = 16;
const int INVADER_DEATH_SRC_X = 48;
const int INVADER_ROW_HEIGHT = 24;

// One invader of the convoy: two march pictures, a death picture, points.
class EnemyObject : public ShootingObject {
public:
    unsigned char dying;  // 1 from the kill until the convoy removes it
    int type;             // picture row
    int points;           // score for killing it

    EnemyObject();
    virtual ~EnemyObject();

    // March picture 0 or 1.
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
