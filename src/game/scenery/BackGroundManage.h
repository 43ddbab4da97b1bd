#ifndef ORVANDELLE_BACK_GROUND_MANAGE_H
#define ORVANDELLE_BACK_GROUND_MANAGE_H

#include "PlayField.h"
#include "SpriteItem.h"

struct SpriteRenderer;

// The background picture is centred on the middle of the play field.
const float BACKGROUND_CENTRE_X = FIELD_CENTRE_X;
const float BACKGROUND_CENTRE_Y = FIELD_CENTRE_Y;
// The animated layer turns 100 angle units (65536ths of a turn) per update,
// a turn every 655.36 updates, and moves its opacity 0.01 (of 1, opaque)
// per update toward the target.
const int BACKGROUND_TURN_STEP = 100;
const double BACKGROUND_FADE_STEP = 0.01;

// The picture behind the play field. It also owns a second layer that
// turns and fades with the share of invaders destroyed; nothing draws that
// layer, so the background shows static and opaque.
class BackGroundManage {
public:
    float targetAlpha;         // opacity the animated layer moves toward
    SpriteRenderer* renderer;  // not owned
    SpriteItem picture;        // drawn
    SpriteItem animatedLayer;  // animated but never drawn

    BackGroundManage();
    virtual ~BackGroundManage();

    void setRenderer(SpriteRenderer* r);
    // Lays out the picture for a new game.
    void reset();
    void setTargetAlpha(float value);
    // Turns and fades the animated layer; the picture is left alone.
    bool update();
    bool draw();

private:
    BackGroundManage(const BackGroundManage&);
    BackGroundManage& operator=(const BackGroundManage&);
};

#endif
