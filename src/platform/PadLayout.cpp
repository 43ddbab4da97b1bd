#include "PadLayout.h"

// The console numbers the stick's eight directions 0 to 7 clockwise from
// up, the rest 8 to 18. A desktop pad's guide button (5) and right-stick
// click (8) mean nothing; it has no volume buttons and no diagonal buttons.
// A browser numbers a pad of its standard mapping: A, B, X, Y 0 to 3, the
// shoulders 4 and 5 (the triggers 6 and 7, the right-stick click 11 and the
// guide 16 mean nothing), Back 8, Start 9, left-stick click 10, the d-pad
// 12 to 15.
const PadButton PAD_BUTTONS[PAD_BUTTON_ROWS] = {
    // name          bit              stick             console desktop web
    {"up",           BUTTON_UP,       STICK_UP,         0,      11,     12},
    {"down",         BUTTON_DOWN,     STICK_DOWN,       4,      12,     13},
    {"left",         BUTTON_LEFT,     STICK_LEFT,       2,      13,     14},
    {"right",        BUTTON_RIGHT,    STICK_RIGHT,      6,      14,     15},
    {"A",            BUTTON_A,        0,                12,     0,      0},
    {"B",            BUTTON_B,        0,                13,     1,      1},
    {"X",            BUTTON_X,        0,                14,     2,      2},
    {"Y",            BUTTON_Y,        0,                15,     3,      3},
    {"L",            BUTTON_L,        0,                10,     9,      4},
    {"R",            BUTTON_R,        0,                11,     10,     5},
    {"start",        BUTTON_START,    0,                8,      6,      9},
    {"select",       BUTTON_SELECT,   0,                9,      4,      8},
    {"volume up",    BUTTON_VOL_UP,   0,                16,     NO_PAD_BUTTON, NO_PAD_BUTTON},
    {"volume down",  BUTTON_VOL_DOWN, 0,                17,     NO_PAD_BUTTON, NO_PAD_BUTTON},
    {"stick click",  BUTTON_CLICK,    0,                18,     7,      10},
    {"up-left",      0,               STICK_UP_LEFT,    1,      NO_PAD_BUTTON, NO_PAD_BUTTON},
    {"down-left",    0,               STICK_DOWN_LEFT,  3,      NO_PAD_BUTTON, NO_PAD_BUTTON},
    {"down-right",   0,               STICK_DOWN_RIGHT, 5,      NO_PAD_BUTTON, NO_PAD_BUTTON},
    {"up-right",     0,               STICK_UP_RIGHT,   7,      NO_PAD_BUTTON, NO_PAD_BUTTON},
};

const PadLayout CONSOLE_PADS = {
    "console",
    "stick moves, A or B fires,\n"
    "  VOL+ and VOL- set the volume, L + R + stick click quit",
    &PadButton::consoleButton,
    {BUTTON_QUIT_COMBO, 0},
};

const PadLayout DESKTOP_PADS = {
    "desktop",
    "d-pad or left stick moves, A or B fires,\n"
    "  both shoulders + left-stick click, or Back + Start, quit",
    &PadButton::desktopButton,
    // Many handhelds that report a game controller have no stick to click:
    // Back + Start is the quit they can press.
    {BUTTON_QUIT_COMBO, BUTTON_SELECT | BUTTON_START},
};

const PadLayout WEB_PADS = {
    "web",
    "d-pad or left stick moves, A or B fires",
    &PadButton::webButton,
    // A page cannot quit: no combination asks to.
    {0, 0},
};

const PadLayout& defaultPadLayout()
{
#if ORV_CONSOLE_PADS
    return CONSOLE_PADS;
#else
    return DESKTOP_PADS;
#endif
}

const PadButton* padControlAt(const PadLayout& layout, int button)
{
    if (button == NO_PAD_BUTTON) {
        return 0;
    }
    for (int row = 0; row < PAD_BUTTON_ROWS; ++row) {
        if (PAD_BUTTONS[row].*layout.number == button) {
            return &PAD_BUTTONS[row];
        }
    }
    return 0;
}

int padButtonFor(const PadLayout& layout, unsigned int bit)
{
    for (int row = 0; row < PAD_WORD_BITS; ++row) {
        if (bit != 0 && PAD_BUTTONS[row].bit == bit) {
            return PAD_BUTTONS[row].*layout.number;
        }
    }
    return NO_PAD_BUTTON;
}

bool padLayoutQuits(const PadLayout& layout, unsigned int buttons)
{
    for (int i = 0; i < PAD_QUIT_COMBOS; ++i) {
        const unsigned int combo = layout.quitCombos[i];
        if (combo != 0 && (buttons & combo) == combo) {
            return true;
        }
    }
    return false;
}
