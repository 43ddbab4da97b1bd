#ifndef ORVANDELLE_INPUT_H
#define ORVANDELLE_INPUT_H

// Pad input: SDL keyboard and joystick events folded into one button word per
// pad (the bits of PadButtons.h). Module-level state, private to Input.cpp,
// polled once before every logic update. Joystick buttons are read through a
// pad layout (PadLayout.h).

#include "PadLayout.h"

const int INPUT_PADS = 2;
// Analog stick values beyond this (either sign) count as a direction.
const int AXIS_THRESHOLD = 20000;

void inputInit();
// Opens the joysticks SDL reports that are not open yet, pads 0 and 1. A
// web page's pads appear only once a button is pressed: the web build asks
// again every frame.
void inputOpenPads();
void inputShutdown();
void inputPoll();
bool inputQuitRequested();
unsigned int inputHeld(int pad);
unsigned int inputPressed(int pad);
bool inputFullscreenRequested();

// What a poll would leave if pad `pad`'s buttons had gone to exactly `word`
// (its latest word becomes the one inputPressed compares with), without
// SDL's event queue: for a harness that drives updates and measures them
// (bench/arm/LogicCost.cpp).
void inputFeed(int pad, unsigned int word);

// Has the game read `word` as pad `pad`'s held buttons, with the bits not
// in `previous` newly pressed, until inputRestore; the pad's own state, as
// its player holds it, is put aside meanwhile. For a replay, which drives the
// game while the player's buttons go unseen. Called after inputPoll, and
// undone by inputRestore before the next one, so that the poll goes on from
// the player's own state.
void inputOverride(int pad, unsigned int word, unsigned int previous);
// Brings back the state inputOverride put aside; nothing when none is.
void inputRestore(int pad);

// The layout joystick buttons are read with: the build's default until a
// caller (the trace tool, a test) picks another. inputInit leaves it alone.
void inputSetPadLayout(const PadLayout& layout);
const PadLayout& inputPadLayout();

#endif
