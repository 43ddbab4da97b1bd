#ifndef ORVANDELLE_PANEL_MANAGE_H
#define ORVANDELLE_PANEL_MANAGE_H

#include "PlayField.h"
#include "SpriteItem.h"

struct SpriteRenderer;

const int PANEL_ITEMS = 50;

// Item indices. Items 19, 27-29, 37 and 39-49 are never shown.
const int PANEL_BACKDROP = 0;
const int PANEL_SCORE_LABEL = 1;
const int PANEL_SCORE_DIGITS = 2;
const int PANEL_HIGH_SCORE_LABEL = 10;
const int PANEL_HIGH_SCORE_DIGITS = 11;
const int PANEL_GRAZE_LABEL = 20;
const int PANEL_GRAZE_DIGITS = 21;
const int PANEL_LEVEL_LABEL = 30;
const int PANEL_LEVEL_DIGITS = 31;
const int PANEL_GAME_OVER = 38;

// Score and high score have leading zeros; graze count and level do not.
const int PANEL_SCORE_PLACES = 8;
const int PANEL_COUNT_PLACES = 6;

// Logical positions: the panel starts at the play field's right edge, and
// its text 32 units further right.
const float PANEL_TEXT_X = FIELD_WIDTH + 32.0f;
const float PANEL_SCORE_Y = 82.0f;
const float PANEL_HIGH_SCORE_Y = 142.0f;
const float PANEL_GRAZE_Y = 202.0f;
const float PANEL_LEVEL_Y = 262.0f;
// Digits stand 8 pixels apart, so neighbouring 9-pixel glyphs overlap by one.
const float PANEL_DIGIT_SPACING = 16.0f;

// The score panel right of the play field and the game-over picture. It
// shows copies of the numbers the director pushes into it.
class PanelManage {
public:
    SpriteRenderer* renderer;  // not owned
    SpriteItem items[PANEL_ITEMS];
    int score;
    int highScore;
    int grazeCount;
    int level;
    unsigned char gameOver;

    PanelManage();
    virtual ~PanelManage();

    void setRenderer(SpriteRenderer* r);
    void setScore(int value);
    void setHighScore(int value);
    void setGrazeCount(int value);
    void setLevel(int value);
    void setGameOver(unsigned char flag);
    // Lays out every used item from the current values.
    bool update();
    // Items in index order, so the backdrop lies under the rest.
    void draw();

private:
    // picture: a SheetPicture; (x, y) the top-left corner, logical units.
    void placePicture(int index, int picture, float x, float y);
    void placeDigit(int index, int digit, float x, float y);
    // Fixed width with leading zeros; only the last `count` digits show.
    void putDigits(int value, int count, int first, float x, float y);
    // Left-aligned without leading zeros; 0 shows as a single zero.
    void putNumber(int value, int count, int first, float x, float y);
};

#endif
