/*
 * Turns SDL keyboard, joystick and quit events into one button word per pad, which the rest of the
 * game reads as held or newly pressed buttons. inputPoll copies each pad's current state to its
 * previous state, then lets handleEvent apply the waiting events; inputHeld and inputPressed
 * answer from those two states. Keys act on pad 0, joystick n on pad n. inputInit has to run
 * before polling, and inputFeed and inputOverride put words into the same pad state in place of
 * the devices.
 */
#include "Input.h"

#include <SDL.h>

namespace {

// Axis directions stay apart from buttons because rebuildDirections overwrites the direction bits
// in buttons. stickDirections keeps the raw stick bits, diagonals included, from which those are
// rebuilt.
struct PadState {
    SDL_Joystick* joystick;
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

InputState inputState;

// Pad states as their players hold them while inputOverride stands in.
PadState setAside[INPUT_PADS];
// True while setAside holds the pad's state; inputRestore does nothing without it.
bool overridden[INPUT_PADS];

const unsigned int DIRECTIONS = BUTTON_UP | BUTTON_DOWN | BUTTON_LEFT | BUTTON_RIGHT;

// Null: the build's default.
const PadLayout* padLayout = 0;

// An unmapped key gives 0, which changes nothing when handleEvent sets or clears the bits.
unsigned int keyBit(SDLKey key)
{
    switch (key) {
    case SDLK_UP: return BUTTON_UP;
    case SDLK_DOWN: return BUTTON_DOWN;
    case SDLK_LEFT: return BUTTON_LEFT;
    case SDLK_RIGHT: return BUTTON_RIGHT;
    case SDLK_z: return BUTTON_A;
    case SDLK_SPACE: return BUTTON_A;
    case SDLK_x: return BUTTON_B;
    case SDLK_c: return BUTTON_X;
    case SDLK_v: return BUTTON_Y;
    default: return 0;
    }
}

bool isQuitKey(SDLKey key)
{
    return key == SDLK_ESCAPE || key == SDLK_q;
}

bool isFullscreenKey(const SDL_keysym& key)
{
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

// The stick's direction buttons replace the four direction bits wholesale,
// so they also drop arrow-key bits the keyboard had set on pad 0.
void rebuildDirections(PadState& pad)
{
    // Working from all the stick bits still down keeps shared directions: with STICK_UP and
    // STICK_UP_LEFT both down, releasing the diagonal drops BUTTON_LEFT but leaves BUTTON_UP.
    const unsigned int s = pad.stickDirections;
    unsigned int bits = 0;
    if (s & (STICK_UP | STICK_UP_LEFT | STICK_UP_RIGHT)) bits |= BUTTON_UP;
    if (s & (STICK_DOWN | STICK_DOWN_LEFT | STICK_DOWN_RIGHT)) bits |= BUTTON_DOWN;
    if (s & (STICK_LEFT | STICK_UP_LEFT | STICK_DOWN_LEFT)) bits |= BUTTON_LEFT;
    if (s & (STICK_RIGHT | STICK_UP_RIGHT | STICK_DOWN_RIGHT)) bits |= BUTTON_RIGHT;
    pad.buttons = (pad.buttons & ~DIRECTIONS) | bits;
}

// Directions must reach the pad through a control's stick bits: a direction given as a plain bit
// would be wiped by the rebuild at the end. A button the layout lacks changes no stick bit, yet
// the rebuild still runs.
void setJoystickButton(PadState& pad, int button, bool down)
{
    const PadButton* control = padControlAt(inputPadLayout(), button);
    if (control != 0) {
        // A stick direction holds its stick bit, any other control its bit.
        const unsigned int stick = control->stick;
        const unsigned int bits = stick != 0 ? 0 : control->bit;
        if (down) {
            pad.stickDirections |= stick;
            pad.buttons |= bits;
        } else {
            pad.stickDirections &= ~stick;
            pad.buttons &= ~bits;
        }
    }
    rebuildDirections(pad);
}

void setAxis(PadState& pad, int axis, int value)
{
    unsigned int negative;
    unsigned int positive;
    if (axis == 0) {
        negative = BUTTON_LEFT;
        positive = BUTTON_RIGHT;
    } else if (axis == 1) {
        negative = BUTTON_UP;
        positive = BUTTON_DOWN;
    } else {
        return;
    }
    // Clearing both ends first means a jump from full left to full right leaves no stale
    // BUTTON_LEFT. The other axis keeps its bits, and a value exactly at the threshold counts as
    // centred.
    pad.axisDirections &= ~(negative | positive);
    if (value < -AXIS_THRESHOLD) {
        pad.axisDirections |= negative;
    }
    if (value > AXIS_THRESHOLD) {
        pad.axisDirections |= positive;
    }
}

void handleEvent(const SDL_Event& event)
{
    PadState& keyboardPad = inputState.pads[0];
    switch (event.type) {
    case SDL_KEYDOWN:
        keyboardPad.buttons |= keyBit(event.key.keysym.sym);
        if (isQuitKey(event.key.keysym.sym)) {
            inputState.quit = true;
        }
        if (isFullscreenKey(event.key.keysym)) {
            inputState.fullscreenToggle = !inputState.fullscreenToggle;
        }
        break;
    case SDL_KEYUP:
        keyboardPad.buttons &= ~keyBit(event.key.keysym.sym);
        break;
    case SDL_JOYAXISMOTION:
        // SDL's device number is unsigned, so the upper bound alone keeps the index inside pads.
        if (event.jaxis.which < INPUT_PADS) {
            setAxis(inputState.pads[event.jaxis.which], event.jaxis.axis, event.jaxis.value);
        }
        break;
    case SDL_JOYBUTTONDOWN:
        if (event.jbutton.which < INPUT_PADS) {
            PadState& pad = inputState.pads[event.jbutton.which];
            setJoystickButton(pad, event.jbutton.button, true);
            // Tested after every button-down, so a combination counts in
            // whichever order its buttons go down.
            if (padLayoutQuits(inputPadLayout(), pad.buttons)) {
                inputState.quit = true;
            }
        }
        break;
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which < INPUT_PADS) {
            setJoystickButton(inputState.pads[event.jbutton.which], event.jbutton.button, false);
        }
        break;
    case SDL_QUIT:
        inputState.quit = true;
        break;
    default:
        break;
    }
}

}  // namespace

void inputInit()
{
    for (int i = 0; i < INPUT_PADS; ++i) {
        PadState& pad = inputState.pads[i];
        // The handle is dropped without being closed, so a repeated inputInit belongs after
        // inputShutdown.
        pad.joystick = 0;
        pad.buttons = 0;
        pad.previousButtons = 0;
        pad.axisDirections = 0;
        pad.previousAxisDirections = 0;
        pad.stickDirections = 0;
        overridden[i] = false;
    }
    inputState.quit = false;
    inputState.fullscreenToggle = false;
    inputOpenPads();
}

// Can be called again to pick up pads: one that already has a handle is skipped, and one whose
// opening failed is still null and gets another try.
void inputOpenPads()
{
    int count = SDL_NumJoysticks();
    if (count > INPUT_PADS) {
        count = INPUT_PADS;
    }
    for (int i = 0; i < count; ++i) {
        if (inputState.pads[i].joystick == 0) {
            inputState.pads[i].joystick = SDL_JoystickOpen(i);
        }
    }
}

void inputShutdown()
{
    for (int i = 0; i < INPUT_PADS; ++i) {
        if (inputState.pads[i].joystick != 0) {
            SDL_JoystickClose(inputState.pads[i].joystick);
            inputState.pads[i].joystick = 0;
        }
    }
}

// The previous state must be taken before any event is handled, or inputPressed would find no
// difference. Current bits carry over, since SDL reports changes only. A button that goes down and
// up within one poll ends as it began and is not seen as pressed.
void inputPoll()
{
    inputState.quit = false;
    inputState.fullscreenToggle = false;
    for (int i = 0; i < INPUT_PADS; ++i) {
        PadState& pad = inputState.pads[i];
        pad.previousButtons = pad.buttons;
        pad.previousAxisDirections = pad.axisDirections;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
}

// Holds for the latest poll only, as the next inputPoll clears it.
bool inputQuitRequested()
{
    return inputState.quit;
}

unsigned int inputHeld(int pad)
{
    if (pad < 0 || pad >= INPUT_PADS) {
        return 0;
    }
    return inputState.pads[pad].buttons | inputState.pads[pad].axisDirections;
}

unsigned int inputPressed(int pad)
{
    if (pad < 0 || pad >= INPUT_PADS) {
        return 0;
    }
    const PadState& p = inputState.pads[pad];
    // Buttons and axes are compared separately, so BUTTON_LEFT arriving from a button counts as
    // pressed even while the axis already holds left.
    return (p.buttons & ~p.previousButtons) | (p.axisDirections & ~p.previousAxisDirections);
}

bool inputFullscreenRequested()
{
    return inputState.fullscreenToggle;
}

// Steps the pad's history as inputPoll does, so feeding BUTTON_A twice to an idle pad reports a
// press only the first time. Axis directions stay and still count in inputHeld.
void inputFeed(int pad, unsigned int word)
{
    if (pad < 0 || pad >= INPUT_PADS) {
        return;
    }
    PadState& p = inputState.pads[pad];
    p.previousButtons = p.buttons;
    p.previousAxisDirections = p.axisDirections;
    p.buttons = word;
}

void inputOverride(int pad, unsigned int word, unsigned int previous)
{
    if (pad < 0 || pad >= INPUT_PADS) {
        return;
    }
    PadState& p = inputState.pads[pad];
    // Only the first override saves the pad; saving again would replace the player's state with an
    // overriding word.
    if (!overridden[pad]) {
        setAside[pad] = p;
        overridden[pad] = true;
    }
    p.buttons = word;
    p.previousButtons = previous;
    // With the axes at 0, inputHeld answers exactly word, and inputPressed the bits of word that
    // previous lacks.
    p.axisDirections = 0;
    p.previousAxisDirections = 0;
}

// Brings the pad back as it was at the first override; button changes polled in between are
// dropped.
void inputRestore(int pad)
{
    if (pad < 0 || pad >= INPUT_PADS || !overridden[pad]) {
        return;
    }
    // The joystick may have been opened since: only the buttons come back.
    PadState& p = inputState.pads[pad];
    const PadState& kept = setAside[pad];
    p.buttons = kept.buttons;
    p.previousButtons = kept.previousButtons;
    p.axisDirections = kept.axisDirections;
    p.previousAxisDirections = kept.previousAxisDirections;
    p.stickDirections = kept.stickDirections;
    overridden[pad] = false;
}

void inputSetPadLayout(const PadLayout& layout)
{
    // Keeps the address, not a copy: the layout must outlive its use here.
    padLayout = &layout;
}

const PadLayout& inputPadLayout()
{
    return padLayout != 0 ? *padLayout : defaultPadLayout();
}
