#include "PadLayout.h"

#include "Input.h"

// Buttons 0 to 7 are the stick's eight directions, 8 to 18 the rest.
const PadLayout CONSOLE_PADS = {
    "console",
    "stick moves, A or B fires,\n"
    "  VOL+ and VOL- set the volume, L + R + stick click quit",
    {
        STICK_UP, STICK_UP_LEFT, STICK_LEFT, STICK_DOWN_LEFT,
        STICK_DOWN, STICK_DOWN_RIGHT, STICK_RIGHT, STICK_UP_RIGHT,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    },
    {
        0, 0, 0, 0, 0, 0, 0, 0,
        BUTTON_START, BUTTON_SELECT, BUTTON_L, BUTTON_R, BUTTON_A, BUTTON_B,
        BUTTON_X, BUTTON_Y, BUTTON_VOL_UP, BUTTON_VOL_DOWN, BUTTON_CLICK,
    },
};

// Guide and the right-stick click mean nothing; there are no volume buttons.
const PadLayout DESKTOP_PADS = {
    "desktop",
    "d-pad or left stick moves, A or B fires,\n"
    "  both shoulders + left-stick click quit",
    {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        STICK_UP, STICK_DOWN, STICK_LEFT, STICK_RIGHT,
        0, 0, 0, 0,
    },
    {
        BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y, BUTTON_SELECT, 0, BUTTON_START,
        BUTTON_CLICK, 0, BUTTON_L, BUTTON_R,
        0, 0, 0, 0, 0, 0, 0, 0,
    },
};

const PadLayout& defaultPadLayout()
{
#if ORV_CONSOLE_PADS
    return CONSOLE_PADS;
#else
    return DESKTOP_PADS;
#endif
}

int padButtonFor(const PadLayout& layout, unsigned int bit)
{
    // A straight direction is the stick bit of the same value; the diagonal
    // stick bits share their values with other buttons, so only the
    // directions are looked up among the stick bits.
    const bool direction = bit == BUTTON_UP || bit == BUTTON_DOWN || bit == BUTTON_LEFT || bit == BUTTON_RIGHT;
    for (int button = 0; button < PAD_LAYOUT_BUTTONS; ++button) {
        if (bit != 0 && (direction ? layout.stick[button] : layout.buttons[button]) == bit) {
            return button;
        }
    }
    return -1;
}
