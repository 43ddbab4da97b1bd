#ifndef ORVANDELLE_PAD_LAYOUT_H
#define ORVANDELLE_PAD_LAYOUT_H

// What each SDL joystick button number means, for the two kinds of pad the
// game knows: the console's own controls, and a desktop game pad as
// sdl12-compat reports it when SDL12COMPAT_USE_GAME_CONTROLLERS=1 (every
// known pad with the one layout of SDL's game controllers). The build option
// ORV_CONSOLE_PADS chooses which one the game reads; both are always built
// so that each can be tested in every build.

// The stick's eight directions, one bit each. The four straight ones have
// the values of BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT and BUTTON_RIGHT.
const unsigned int STICK_UP = 0x01;
const unsigned int STICK_DOWN = 0x02;
const unsigned int STICK_LEFT = 0x04;
const unsigned int STICK_RIGHT = 0x08;
const unsigned int STICK_UP_LEFT = 0x10;
const unsigned int STICK_UP_RIGHT = 0x20;
const unsigned int STICK_DOWN_LEFT = 0x40;
const unsigned int STICK_DOWN_RIGHT = 0x80;

// The console's joystick button numbers.
const int GP2X_UP = 0;
const int GP2X_UP_LEFT = 1;
const int GP2X_LEFT = 2;
const int GP2X_DOWN_LEFT = 3;
const int GP2X_DOWN = 4;
const int GP2X_DOWN_RIGHT = 5;
const int GP2X_RIGHT = 6;
const int GP2X_UP_RIGHT = 7;
const int GP2X_START = 8;
const int GP2X_SELECT = 9;
const int GP2X_L = 10;
const int GP2X_R = 11;
const int GP2X_A = 12;
const int GP2X_B = 13;
const int GP2X_X = 14;
const int GP2X_Y = 15;
const int GP2X_VOL_UP = 16;
const int GP2X_VOL_DOWN = 17;
const int GP2X_CLICK = 18;

// A desktop game pad's button numbers under sdl12-compat's game-controller
// mode. The left stick is axes 0 and 1.
const int PAD_A = 0;
const int PAD_B = 1;
const int PAD_X = 2;
const int PAD_Y = 3;
const int PAD_BACK = 4;
const int PAD_GUIDE = 5;
const int PAD_START = 6;
const int PAD_LEFT_STICK = 7;
const int PAD_RIGHT_STICK = 8;
const int PAD_LEFT_SHOULDER = 9;
const int PAD_RIGHT_SHOULDER = 10;
const int PAD_DPAD_UP = 11;
const int PAD_DPAD_DOWN = 12;
const int PAD_DPAD_LEFT = 13;
const int PAD_DPAD_RIGHT = 14;

// Button numbers at or above this mean nothing in either layout.
const int PAD_LAYOUT_BUTTONS = 19;

struct PadLayout {
    const char* name;
    // For the usage text: which controls do what (two lines).
    const char* controls;
    // Per button number: the stick directions it holds, and the button bits
    // it sets in the pad's word (at most one of the two is non-zero).
    unsigned int stick[PAD_LAYOUT_BUTTONS];
    unsigned int buttons[PAD_LAYOUT_BUTTONS];
};

extern const PadLayout CONSOLE_PADS;
extern const PadLayout DESKTOP_PADS;

// The layout this build reads unless told otherwise.
const PadLayout& defaultPadLayout();

// The button number that holds exactly `bit` of a pad's word (a single
// button bit, or a straight direction), or -1 when the layout has none.
int padButtonFor(const PadLayout& layout, unsigned int bit);

#endif
