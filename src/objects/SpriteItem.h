#ifndef ORVANDELLE_SPRITE_ITEM_H
#define ORVANDELLE_SPRITE_ITEM_H

struct SpriteRenderer;

// The base of every drawable object. Positions are logical units, twice the
// screen resolution (640 x 480); sizes and source rectangles are pixels.
class SpriteItem {
public:
    float x;
    float y;
    int width;
    int height;
    float alpha;         // 0 invisible .. 1 opaque
    float scale;
    int srcX;
    int srcY;
    float angle;         // 65536 units per turn
    unsigned char centred;  // 1: (x, y) is the centre, else the top-left corner
    unsigned char alive;
    unsigned char visible;  // draw emits a record only when this is exactly 1
    int textureSlot;        // the renderer's slot: TEXTURE_SPRITES or TEXTURE_BACKGROUND
    SpriteRenderer* renderer;  // not owned

    SpriteItem();
    virtual ~SpriteItem();

    void setRenderer(SpriteRenderer* r);
    // Shows the sprite sheet's picture (a SheetPicture of SheetRect.h): its
    // source rectangle and its size.
    void setPicture(int picture);
    // Claims and fills the renderer's next draw record; always true.
    virtual bool draw();
};

#endif
