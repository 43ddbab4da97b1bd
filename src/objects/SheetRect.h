#ifndef ORVANDELLE_SHEET_RECT_H
#define ORVANDELLE_SHEET_RECT_H

// Where each picture lies on the sprite sheet (texture1.png), in sheet
// pixels. This is the only place the rectangles are written: the game cuts
// its pictures with them, the asset generator (tools/assetgen) draws each
// picture into its rectangle, the unit tests name pictures by them and the
// window tests (tests/e2e) read this file. Moving a picture is a change of
// its line here and nowhere else.

// The sheet is square; grey (SHEET_KEY_GREY in red, green and blue) is its
// transparent colour.
const int SHEET_SIZE = 512;
const int SHEET_KEY_GREY = 128;
// background.png, the picture behind the play field, is a square picture of
// its own, drawn whole.
const int BACKGROUND_PICTURE_SIZE = 256;

// The renderer's texture slots the two pictures are loaded into (a draw
// record names its picture by slot). Every sprite draws from the sheet's
// slot until it says otherwise.
const int TEXTURE_SPRITES = 0;
const int TEXTURE_BACKGROUND = 1;

// The invaders and the bonus ship can take their pictures from a lower row of
// the sheet: row r lies r x SHEET_ROW_HEIGHT pixels below the rectangles
// below. Every one of this game's uses row 0.
const int SHEET_ROW_HEIGHT = 24;

struct SheetRect {
    const char* name;  // the picture's name in the asset generator
    int x;
    int y;
    int w;
    int h;
};

// SHEET_PICTURE(id, name, x, y, w, h) for each picture. Pictures that are
// frames or glyphs of one thing stand next to each other (a frame is the
// first's id plus its number).
#define ORV_SHEET_PICTURES(SHEET_PICTURE)                                  \
    /* Play field: row 0 of the sheet. */                                  \
    SHEET_PICTURE(SHEET_SHIP, "ship", 0, 0, 16, 24)                        \
    SHEET_PICTURE(SHEET_INVADER_MARCH_0, "invader-march-0", 16, 0, 16, 24) \
    SHEET_PICTURE(SHEET_INVADER_MARCH_1, "invader-march-1", 32, 0, 16, 24) \
    SHEET_PICTURE(SHEET_INVADER_DEATH, "invader-death", 48, 0, 16, 24)     \
    SHEET_PICTURE(SHEET_BONUS_SHIP_0, "bonus-ship-0", 64, 0, 24, 24)       \
    SHEET_PICTURE(SHEET_BONUS_SHIP_1, "bonus-ship-1", 88, 0, 24, 24)       \
    SHEET_PICTURE(SHEET_SHOT, "shot", 112, 0, 8, 16)                       \
    SHEET_PICTURE(SHEET_DEBRIS_0, "debris-0", 128, 0, 8, 8)                \
    SHEET_PICTURE(SHEET_DEBRIS_1, "debris-1", 136, 0, 8, 8)                \
    SHEET_PICTURE(SHEET_DEBRIS_2, "debris-2", 144, 0, 8, 8)                \
    SHEET_PICTURE(SHEET_BULLET_SPREAD, "bullet-spread", 112, 16, 6, 6)     \
    SHEET_PICTURE(SHEET_BULLET_COLUMN, "bullet-column", 120, 16, 4, 8)     \
    SHEET_PICTURE(SHEET_BULLET_AIMED, "bullet-aimed", 128, 16, 8, 8)       \
    SHEET_PICTURE(SHEET_EMITTER, "emitter", 112, 32, 16, 16)               \
    /* Score panel. */                                                     \
    SHEET_PICTURE(SHEET_DIGIT_0, "digit-0", 176, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_1, "digit-1", 185, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_2, "digit-2", 194, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_3, "digit-3", 203, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_4, "digit-4", 212, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_5, "digit-5", 221, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_6, "digit-6", 230, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_7, "digit-7", 239, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_8, "digit-8", 248, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_DIGIT_9, "digit-9", 257, 0, 9, 8)                  \
    SHEET_PICTURE(SHEET_LABEL_SCORE, "label-score", 176, 8, 32, 8)         \
    SHEET_PICTURE(SHEET_LABEL_HIGH_SCORE, "label-high-score", 176, 16, 40, 8) \
    SHEET_PICTURE(SHEET_LABEL_GRAZE, "label-graze", 176, 24, 32, 8)        \
    SHEET_PICTURE(SHEET_LABEL_LEVEL, "label-level", 176, 32, 32, 8)        \
    SHEET_PICTURE(SHEET_GAME_OVER, "game-over", 176, 42, 100, 16)          \
    SHEET_PICTURE(SHEET_PANEL, "panel", 416, 0, 96, 240)                   \
    /* Title screen. */                                                    \
    SHEET_PICTURE(SHEET_TITLE_LOGO, "title-logo", 0, 256, 160, 32)         \
    SHEET_PICTURE(SHEET_TITLE_SUBTITLE, "title-subtitle", 160, 256, 96, 16) \
    SHEET_PICTURE(SHEET_TITLE_PROMPT, "title-prompt", 0, 288, 80, 16)      \
    SHEET_PICTURE(SHEET_TITLE_ILLUSTRATION, "title-illustration", 80, 288, 176, 208) \
    SHEET_PICTURE(SHEET_TITLE_BACKDROP, "title-backdrop", 0, 448, 64, 64)

#define ORV_SHEET_ID(id, name, x, y, w, h) id,
enum SheetPicture { ORV_SHEET_PICTURES(ORV_SHEET_ID) SHEET_PICTURES };
#undef ORV_SHEET_ID

// Indexed by SheetPicture.
#define ORV_SHEET_ROW(id, name, x, y, w, h) { name, x, y, w, h },
const SheetRect SHEET_RECTS[SHEET_PICTURES] = { ORV_SHEET_PICTURES(ORV_SHEET_ROW) };
#undef ORV_SHEET_ROW

#endif
