#ifndef ORVANDELLE_INPUT_H
#define ORVANDELLE_INPUT_H

// Pad input: SDL keyboard and joystick events folded into one button word per
// pad. Module-level state, polled once before every logic update. Joystick
// buttons are read through a pad layout (PadLayout.h).

#include "PadLayout.h"

struct _SDL_Joystick;

const unsigned int BUTTON_UP = 0x0001;
const unsigned int BUTTON_DOWN = 0x0002;
const unsigned int BUTTON_LEFT = 0x0004;
const unsigned int BUTTON_RIGHT = 0x0008;
const unsigned int BUTTON_A = 0x0010;
const unsigned int BUTTON_B = 0x0020;
const unsigned int BUTTON_X = 0x0040;
const unsigned int BUTTON_Y = 0x0080;
const unsigned int BUTTON_L = 0x0100;
const unsigned int BUTTON_R = 0x0200;
const unsigned int BUTTON_START = 0x0400;
const unsigned int BUTTON_SELECT = 0x0800;
const unsigned int BUTTON_VOL_UP = 0x1000;
const unsigned int BUTTON_VOL_DOWN = 0x2000;
const unsigned int BUTTON_CLICK = 0x4000;

// L + R + stick click held together asks to quit.
const unsigned int BUTTON_QUIT_COMBO = BUTTON_L | BUTTON_R | BUTTON_CLICK;

const int INPUT_PADS = 2;
// Analog stick values beyond this (either sign) count as a direction.
const int AXIS_THRESHOLD = 20000;

struct PadState {
    _SDL_Joystick* joystick;
    unsigned int buttons;
    unsigned int previousButtons;
    unsigned int axisDirections;
    unsigned int previousAxisDirections;
    unsigned int stickDirections;
};

struct InputState {
    PadState pads[INPUT_PADS];
    bool quit;
    // F11 or Alt+Enter went down an odd number of times in the latest poll.
    bool fullscreenToggle;
};

// The one instance, for tests to inspect.
extern InputState inputState;

void inputInit();
void inputShutdown();
void inputPoll();
bool inputQuitRequested();
unsigned int inputHeld(int pad);
unsigned int inputPressed(int pad);
bool inputFullscreenRequested();

// The layout joystick buttons are read with: the build's default until a
// caller (the replay tool, a test) picks another. inputInit leaves it alone.
void inputSetPadLayout(const PadLayout& layout);
const PadLayout& inputPadLayout();

#endif
