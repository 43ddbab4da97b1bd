#ifndef ORVANDELLE_PAD_LAYOUT_H
#define ORVANDELLE_PAD_LAYOUT_H

// What each SDL joystick button number means, for the three kinds of pad
// the game knows: the console's own controls, a desktop game pad as
// sdl12-compat reports it when SDL12COMPAT_USE_GAME_CONTROLLERS=1 (every
// known pad with the one layout of SDL's game controllers), and a pad in a
// web page, numbered by the browser's standard gamepad mapping. The build
// option ORV_CONSOLE_PADS chooses which of the first two the game reads; the
// web build reads the third. All are always built so that each can be
// tested in every build.

#include "PadButtons.h"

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

// No joystick button: the pad lacks the control.
const int NO_PAD_BUTTON = -1;

// One control of a pad: the bit it holds in the pad's word, or for a stick
// direction the stick bit it holds (from which the input module works out
// the word's direction bits), and its joystick button number on each kind
// of pad.
struct PadButton {
    const char* name;
    unsigned int bit;    // 0 for the stick's diagonals, which no word bit names
    unsigned int stick;  // 0 for a control off the stick
    int consoleButton;
    int desktopButton;   // NO_PAD_BUTTON when a desktop pad has none
    int webButton;       // in a browser's standard mapping; NO_PAD_BUTTON for none
};

// Every control either kind of pad has. The first PAD_WORD_BITS rows hold
// the word's bits 0, 1, 2 ... in order; the stick's diagonals follow.
const int PAD_WORD_BITS = 15;
const int PAD_BUTTON_ROWS = PAD_WORD_BITS + 4;
extern const PadButton PAD_BUTTONS[PAD_BUTTON_ROWS];

// How many button combinations a layout may have for quitting.
const int PAD_QUIT_COMBOS = 2;

struct PadLayout {
    const char* name;
    // For the usage text: which controls do what (one or two lines).
    const char* controls;
    // The column of PAD_BUTTONS that numbers this layout's buttons.
    int PadButton::*number;
    // Button words that ask to quit when all of a word's bits are held on
    // one pad; unused slots are 0.
    unsigned int quitCombos[PAD_QUIT_COMBOS];
};

extern const PadLayout CONSOLE_PADS;
extern const PadLayout DESKTOP_PADS;
// A web page's pads, as the browser's standard gamepad mapping numbers them.
extern const PadLayout WEB_PADS;

// The layout this build reads unless told otherwise.
const PadLayout& defaultPadLayout();

// The row of PAD_BUTTONS that `button` is in the layout, or null when the
// number means nothing there.
const PadButton* padControlAt(const PadLayout& layout, int button);

// The button number that holds exactly `bit` of a pad's word (a single
// button bit, or a straight direction), or -1 when the layout has none.
int padButtonFor(const PadLayout& layout, unsigned int bit);

// True when `buttons` holds every bit of one of the layout's quit
// combinations.
bool padLayoutQuits(const PadLayout& layout, unsigned int buttons);

#endif
