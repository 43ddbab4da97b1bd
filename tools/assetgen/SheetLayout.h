#ifndef ORVANDELLE_SHEET_LAYOUT_H
#define ORVANDELLE_SHEET_LAYOUT_H

// Where the game cuts each picture out of texture1.png, and which sound files
// the sound list names. The asset generator draws to this table and the tests
// check the generated files against it, so it lives in one place only.

#include <array>

namespace sheet {

constexpr int SHEET_SIZE = 512;
constexpr int BACKGROUND_SIZE = 256;

// Grey (128, 128, 128) is the sprite sheet's transparent colour.
constexpr int KEY_GREY = 128;

// The game converts the sheet to the 16-bit 565 screen format before it
// compares pixels with the key, so any colour that truncates to the key's
// 565 value (red and blue 128..135, green 128..131) turns transparent too.
constexpr bool inKeyBand(int r, int g, int b)
{
    return (r >> 3) == (KEY_GREY >> 3) && (g >> 2) == (KEY_GREY >> 2) && (b >> 3) == (KEY_GREY >> 3);
}

struct Rect {
    const char* name;
    int x;
    int y;
    int w;
    int h;
};

constexpr std::array<Rect, 35> RECTS = {{
    // Play field sprites: row 0 of the sheet.
    {"ship", 0, 0, 16, 24},
    {"invader-march-0", 16, 0, 16, 24},
    {"invader-march-1", 32, 0, 16, 24},
    {"invader-death", 48, 0, 16, 24},
    {"bonus-ship-0", 64, 0, 24, 24},
    {"bonus-ship-1", 88, 0, 24, 24},
    {"shot", 112, 0, 8, 16},
    {"debris-0", 128, 0, 8, 8},
    {"debris-1", 136, 0, 8, 8},
    {"debris-2", 144, 0, 8, 8},
    {"bullet-spread", 112, 16, 6, 6},
    {"bullet-column", 120, 16, 4, 8},
    {"bullet-aimed", 128, 16, 8, 8},
    {"emitter", 112, 32, 16, 16},
    // Score panel: digit d at x 176 + 9 d.
    {"digit-0", 176, 0, 9, 8},
    {"digit-1", 185, 0, 9, 8},
    {"digit-2", 194, 0, 9, 8},
    {"digit-3", 203, 0, 9, 8},
    {"digit-4", 212, 0, 9, 8},
    {"digit-5", 221, 0, 9, 8},
    {"digit-6", 230, 0, 9, 8},
    {"digit-7", 239, 0, 9, 8},
    {"digit-8", 248, 0, 9, 8},
    {"digit-9", 257, 0, 9, 8},
    {"label-score", 176, 8, 32, 8},
    {"label-high-score", 176, 16, 40, 8},
    {"label-graze", 176, 24, 32, 8},
    {"label-level", 176, 32, 32, 8},
    {"game-over", 176, 42, 100, 16},
    {"panel", 416, 0, 96, 240},
    // Title screen.
    {"title-logo", 0, 256, 160, 32},
    {"title-subtitle", 160, 256, 96, 16},
    {"title-prompt", 0, 288, 80, 16},
    {"title-illustration", 80, 288, 176, 208},
    {"title-backdrop", 0, 448, 64, 64},
}};

struct SoundFile {
    char kind;  // 'S' effect, 'M' music
    int number;
    const char* file;
};

constexpr std::array<SoundFile, 14> SOUNDS = {{
    {'S', 1, "march1.wav"},
    {'S', 2, "march2.wav"},
    {'S', 3, "march3.wav"},
    {'S', 4, "march4.wav"},
    {'S', 5, "march5.wav"},
    {'S', 6, "march6.wav"},
    {'S', 7, "march7.wav"},
    {'S', 8, "start.wav"},
    {'S', 9, "shot.wav"},
    {'S', 10, "shipdown.wav"},
    {'S', 11, "invader.wav"},
    {'S', 12, "bonusdown.wav"},
    {'S', 13, "graze.wav"},
    {'M', 1, "bonusship.wav"},
}};

}  // namespace sheet

#endif
