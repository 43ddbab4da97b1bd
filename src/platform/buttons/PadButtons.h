#ifndef ORVANDELLE_PAD_BUTTONS_H
#define ORVANDELLE_PAD_BUTTONS_H

// The bits of a pad's button word, as the game reads it (BasicSystem::held
// and pressed). Which joystick button or key sets each bit is the input
// module's business (PadLayout.h); this header holds no state.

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

// A or B fires in play and starts a game from the title.
const unsigned int FIRE_BUTTONS = BUTTON_A | BUTTON_B;

// L + R + stick click held together asks to quit.
const unsigned int BUTTON_QUIT_COMBO = BUTTON_L | BUTTON_R | BUTTON_CLICK;

#endif
