/*
 * Turns a handful of stored numbers into positioned sprites for the score panel. The setters only
 * store their values; update rebuilds the labels, digits and game-over picture from them, and draw
 * paints whatever the last update laid out. A value set after update therefore appears only once
 * update has run again. All the pictures share one item array, in which each number has its own
 * run of consecutive items.
 */
#include "PanelManage.h"

#include "PlayField.h"
#include "SheetRect.h"

namespace {

// The fixed pictures: item, sheet picture and logical position of the
// top-left corner.
struct PanelPicture {
    int item;
    int picture;
    float x, y;
};

const PanelPicture FIXED_PICTURES[] = {
    { PANEL_BACKDROP, SHEET_PANEL, FIELD_WIDTH, 0.0f },
    { PANEL_SCORE_LABEL, SHEET_LABEL_SCORE, PANEL_TEXT_X, 64.0f },
    { PANEL_HIGH_SCORE_LABEL, SHEET_LABEL_HIGH_SCORE, PANEL_TEXT_X, 124.0f },
    { PANEL_GRAZE_LABEL, SHEET_LABEL_GRAZE, PANEL_TEXT_X, 184.0f },
    { PANEL_LEVEL_LABEL, SHEET_LABEL_LEVEL, PANEL_TEXT_X, 244.0f },
};
// Taken from the table, so a new row is laid out by update without further changes.
const int FIXED_PICTURE_COUNT = sizeof(FIXED_PICTURES) / sizeof(FIXED_PICTURES[0]);

// Its top-left corner at the middle of the play field.
const PanelPicture GAME_OVER_PICTURE = { PANEL_GAME_OVER, SHEET_GAME_OVER, FIELD_CENTRE_X,
                                         FIELD_CENTRE_Y };

// More than the widest number the panel shows.
const int MAX_PLACES = 10;

}  // namespace

PanelManage::PanelManage()
    : renderer(0), score(0), highScore(0), grazeCount(0), level(0), gameOver(0)
{
}

PanelManage::~PanelManage()
{
}

void PanelManage::setRenderer(SpriteRenderer* r)
{
    renderer = r;
    for (int i = 0; i < PANEL_ITEMS; ++i) {
        items[i].setRenderer(r);
    }
}

void PanelManage::setScore(int value)
{
    score = value;
}

void PanelManage::setHighScore(int value)
{
    highScore = value;
}

void PanelManage::setGrazeCount(int value)
{
    grazeCount = value;
}

void PanelManage::setLevel(int value)
{
    level = value;
}

void PanelManage::setGameOver(unsigned char flag)
{
    gameOver = flag;
}

bool PanelManage::update()
{
    for (int i = 0; i < FIXED_PICTURE_COUNT; ++i) {
        const PanelPicture& p = FIXED_PICTURES[i];
        placePicture(p.item, p.picture, p.x, p.y);
    }
    putDigits(score, PANEL_SCORE_PLACES, PANEL_SCORE_DIGITS, PANEL_TEXT_X, PANEL_SCORE_Y);
    putDigits(highScore, PANEL_SCORE_PLACES, PANEL_HIGH_SCORE_DIGITS, PANEL_TEXT_X,
              PANEL_HIGH_SCORE_Y);
    putNumber(grazeCount, PANEL_COUNT_PLACES, PANEL_GRAZE_DIGITS, PANEL_TEXT_X, PANEL_GRAZE_Y);
    putNumber(level, PANEL_COUNT_PLACES, PANEL_LEVEL_DIGITS, PANEL_TEXT_X, PANEL_LEVEL_Y);

    const PanelPicture& g = GAME_OVER_PICTURE;
    placePicture(g.item, g.picture, g.x, g.y);
    // Must follow placePicture, which makes every item it places visible; in the other order the
    // picture would show during play.
    items[g.item].visible = gameOver;
    return true;
}

void PanelManage::draw()
{
    for (int i = 0; i < PANEL_ITEMS; ++i) {
        items[i].draw();
    }
}

void PanelManage::placePicture(int index, int picture, float x, float y)
{
    SpriteItem& item = items[index];
    item.setPicture(picture);
    item.x = x;
    item.y = y;
    item.alpha = 1.0f;
    item.angle = 0.0f;
    item.centred = 0;
    item.alive = 1;
    item.visible = 1;
}

// Relies on the pictures for 0 to 9 being numbered consecutively from SHEET_DIGIT_0, and on digit
// being in that range.
void PanelManage::placeDigit(int index, int digit, float x, float y)
{
    placePicture(index, SHEET_DIGIT_0 + digit, x, y);
}

// With 8 places, 1234 puts its 4 in item first at x + 112 and its 1 in item first + 3 at x + 64;
// the other four items show zeros. Item order thus runs right to left, unlike in putNumber.
void PanelManage::putDigits(int value, int count, int first, float x, float y)
{
    // Units first, into the rightmost place.
    for (int i = 0; i < count; ++i) {
        const int digit = value % 10;
        value /= 10;
        const float place = static_cast<float>(count - 1 - i);
        placeDigit(first + i, digit, x + PANEL_DIGIT_SPACING * place, y);
    }
}

// With 6 places, 305 splits into 0 0 0 3 0 5. The three leading zeros are skipped, and 3, 0 and 5
// go into items first to first + 2 at x, x + 16 and x + 32. The count must not exceed MAX_PLACES,
// the size of the local array.
void PanelManage::putNumber(int value, int count, int first, float x, float y)
{
    int digits[MAX_PLACES];
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = value % 10;
        value /= 10;
    }
    // Hides the whole run first, because a shorter number reuses fewer items: going from 120 to 0
    // would otherwise leave the old 2 and 0 standing. placePicture switches the needed ones back
    // on.
    for (int i = 0; i < count; ++i) {
        items[first + i].visible = 0;
        items[first + i].alive = 0;
    }
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        // Leading zeros are skipped, but the units digit always shows.
        if (shown == 0 && digits[i] == 0 && i < count - 1) {
            continue;
        }
        const float place = static_cast<float>(shown);
        placeDigit(first + shown, digits[i], x + PANEL_DIGIT_SPACING * place, y);
        ++shown;
    }
}
