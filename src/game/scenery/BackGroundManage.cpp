/*
 * Lays out the still picture shown behind the play field and animates a second layer that stays
 * unpainted. The target opacity set from outside takes effect gradually, one fixed step for each
 * update call, while drawing leaves all state as it is.
 */
#include "BackGroundManage.h"

#include "MathHelpers.h"
#include "SheetRect.h"

BackGroundManage::BackGroundManage() : targetAlpha(0.0f), renderer(0)
{
}

BackGroundManage::~BackGroundManage()
{
}

void BackGroundManage::setRenderer(SpriteRenderer* r)
{
    renderer = r;
    picture.setRenderer(r);
    animatedLayer.setRenderer(r);
}

// Only the picture is laid out here; the animated layer's angle and opacity and the target carry
// over.
void BackGroundManage::reset()
{
    picture.x = BACKGROUND_CENTRE_X;
    picture.y = BACKGROUND_CENTRE_Y;
    picture.centred = 1;
    picture.width = BACKGROUND_PICTURE_SIZE;
    picture.height = BACKGROUND_PICTURE_SIZE;
    picture.srcX = 0;
    picture.srcY = 0;
    picture.textureSlot = TEXTURE_BACKGROUND;
    picture.alpha = 1.0f;
    picture.scale = 1.0f;
    picture.angle = 0.0f;
    picture.alive = 1;
    picture.visible = 1;
}

void BackGroundManage::setTargetAlpha(float value)
{
    targetAlpha = value;
}

bool BackGroundManage::update()
{
    // The whole-number remainder keeps the angle below a full turn: 65500 + 100 wraps to 64.
    animatedLayer.angle = static_cast<float>(
        (static_cast<int>(animatedLayer.angle) + BACKGROUND_TURN_STEP) % ANGLE_UNITS);
    // No clamping: the opacity ends up swinging one step around the target.
    const double current = animatedLayer.alpha;
    if (animatedLayer.alpha < targetAlpha) {
        animatedLayer.alpha = static_cast<float>(current + BACKGROUND_FADE_STEP);
    } else {
        animatedLayer.alpha = static_cast<float>(current - BACKGROUND_FADE_STEP);
    }
    return true;
}

bool BackGroundManage::draw()
{
    picture.draw();
    return true;
}
