// Input through SDL's own event queue: events are pushed with SDL_PushEvent
// and read by the real inputPoll.

#include <gtest/gtest.h>

#include <SDL.h>

#include "Input.h"
#include "SdlFixtures.h"
#include "TestSupport.h"

namespace {

void pushKey(SDLKey key, bool down, SDLMod mod = KMOD_NONE)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushAxis(int pad, int axis, int value)
{
    SDL_Event e = {};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = static_cast<Uint8>(pad);
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushQuit()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// The cases below push the console's button numbers; the layout test picks
// each layout in turn.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inputSetPadLayout(CONSOLE_PADS);
        inputInit();
    }
    void TearDown() override
    {
        inputShutdown();
        inputSetPadLayout(defaultPadLayout());
    }

    SdlSession sdl{SDL_INIT_VIDEO | SDL_INIT_JOYSTICK};
};

TEST_F(InputTest, EachLayoutGivesItsButtonWords)
{
    struct Case {
        const PadLayout* layout;
        int button;
        unsigned int held;
    };
    const Case cases[] = {
        {&CONSOLE_PADS, GP2X_UP, BUTTON_UP},
        {&CONSOLE_PADS, GP2X_UP_LEFT, BUTTON_UP | BUTTON_LEFT},
        {&CONSOLE_PADS, GP2X_LEFT, BUTTON_LEFT},
        {&CONSOLE_PADS, GP2X_DOWN_LEFT, BUTTON_DOWN | BUTTON_LEFT},
        {&CONSOLE_PADS, GP2X_DOWN, BUTTON_DOWN},
        {&CONSOLE_PADS, GP2X_DOWN_RIGHT, BUTTON_DOWN | BUTTON_RIGHT},
        {&CONSOLE_PADS, GP2X_RIGHT, BUTTON_RIGHT},
        {&CONSOLE_PADS, GP2X_UP_RIGHT, BUTTON_UP | BUTTON_RIGHT},
        {&CONSOLE_PADS, GP2X_START, BUTTON_START},
        {&CONSOLE_PADS, GP2X_SELECT, BUTTON_SELECT},
        {&CONSOLE_PADS, GP2X_L, BUTTON_L},
        {&CONSOLE_PADS, GP2X_R, BUTTON_R},
        {&CONSOLE_PADS, GP2X_A, BUTTON_A},
        {&CONSOLE_PADS, GP2X_B, BUTTON_B},
        {&CONSOLE_PADS, GP2X_X, BUTTON_X},
        {&CONSOLE_PADS, GP2X_Y, BUTTON_Y},
        {&CONSOLE_PADS, GP2X_VOL_UP, BUTTON_VOL_UP},
        {&CONSOLE_PADS, GP2X_VOL_DOWN, BUTTON_VOL_DOWN},
        {&CONSOLE_PADS, GP2X_CLICK, BUTTON_CLICK},
        {&CONSOLE_PADS, 19, 0},
        {&CONSOLE_PADS, 255, 0},
        {&DESKTOP_PADS, PAD_A, BUTTON_A},
        {&DESKTOP_PADS, PAD_B, BUTTON_B},
        {&DESKTOP_PADS, PAD_X, BUTTON_X},
        {&DESKTOP_PADS, PAD_Y, BUTTON_Y},
        {&DESKTOP_PADS, PAD_BACK, BUTTON_SELECT},
        {&DESKTOP_PADS, PAD_GUIDE, 0},
        {&DESKTOP_PADS, PAD_START, BUTTON_START},
        {&DESKTOP_PADS, PAD_LEFT_STICK, BUTTON_CLICK},
        {&DESKTOP_PADS, PAD_RIGHT_STICK, 0},
        {&DESKTOP_PADS, PAD_LEFT_SHOULDER, BUTTON_L},
        {&DESKTOP_PADS, PAD_RIGHT_SHOULDER, BUTTON_R},
        {&DESKTOP_PADS, PAD_DPAD_UP, BUTTON_UP},
        {&DESKTOP_PADS, PAD_DPAD_DOWN, BUTTON_DOWN},
        {&DESKTOP_PADS, PAD_DPAD_LEFT, BUTTON_LEFT},
        {&DESKTOP_PADS, PAD_DPAD_RIGHT, BUTTON_RIGHT},
        {&DESKTOP_PADS, 15, 0},
        {&DESKTOP_PADS, 18, 0},
        {&DESKTOP_PADS, 19, 0},
        {&WEB_PADS, WEB_A, BUTTON_A},
        {&WEB_PADS, WEB_B, BUTTON_B},
        {&WEB_PADS, WEB_X, BUTTON_X},
        {&WEB_PADS, WEB_Y, BUTTON_Y},
        {&WEB_PADS, WEB_LEFT_SHOULDER, BUTTON_L},
        {&WEB_PADS, WEB_RIGHT_SHOULDER, BUTTON_R},
        {&WEB_PADS, WEB_LEFT_TRIGGER, 0},
        {&WEB_PADS, WEB_RIGHT_TRIGGER, 0},
        {&WEB_PADS, WEB_BACK, BUTTON_SELECT},
        {&WEB_PADS, WEB_START, BUTTON_START},
        {&WEB_PADS, WEB_LEFT_STICK, BUTTON_CLICK},
        {&WEB_PADS, WEB_RIGHT_STICK, 0},
        {&WEB_PADS, WEB_DPAD_UP, BUTTON_UP},
        {&WEB_PADS, WEB_DPAD_DOWN, BUTTON_DOWN},
        {&WEB_PADS, WEB_DPAD_LEFT, BUTTON_LEFT},
        {&WEB_PADS, WEB_DPAD_RIGHT, BUTTON_RIGHT},
        {&WEB_PADS, WEB_GUIDE, 0},
        {&WEB_PADS, 17, 0},
    };
    for (const Case& c : cases) {
        inputSetPadLayout(*c.layout);
        pushButton(0, c.button, true);
        inputPoll();
        EXPECT_EQ(inputHeld(0), c.held) << c.layout->name << " button " << c.button;
        EXPECT_EQ(inputPressed(0), c.held) << c.layout->name << " button " << c.button;
        pushButton(0, c.button, false);
        inputPoll();
        EXPECT_EQ(inputHeld(0), 0u) << c.layout->name << " button " << c.button << " released";
        EXPECT_EQ(inputPressed(0), 0u);
        // The trace tool holds a word's bits with the same buttons.
        if (c.held != 0 && (c.held & (c.held - 1)) == 0) {
            EXPECT_EQ(padButtonFor(*c.layout, c.held), c.button) << c.layout->name;
        }
    }
    // The trace tool walks the word's bits down the table's first rows.
    for (int row = 0; row < PAD_WORD_BITS; ++row) {
        EXPECT_EQ(PAD_BUTTONS[row].bit, 1u << row) << PAD_BUTTONS[row].name;
    }
    // A desktop pad has no volume buttons.
    EXPECT_EQ(padButtonFor(DESKTOP_PADS, BUTTON_VOL_UP), -1);
    EXPECT_EQ(padButtonFor(DESKTOP_PADS, BUTTON_VOL_DOWN), -1);
    EXPECT_EQ(padButtonFor(WEB_PADS, BUTTON_VOL_UP), -1);
    EXPECT_EQ(padButtonFor(WEB_PADS, BUTTON_VOL_DOWN), -1);
    EXPECT_EQ(padButtonFor(CONSOLE_PADS, 0x8000), -1);
    // The build option chose the default.
    EXPECT_EQ(&defaultPadLayout(), ORV_CONSOLE_PADS ? &CONSOLE_PADS : &DESKTOP_PADS);
}

TEST_F(InputTest, DiagonalReleasedWhileStraightStillHeld)
{
    pushButton(0, GP2X_UP, true);
    pushButton(0, GP2X_UP_LEFT, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_UP | BUTTON_LEFT);
    pushButton(0, GP2X_UP_LEFT, false);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_UP);
    EXPECT_EQ(inputPressed(0), 0u);
}

TEST_F(InputTest, KeyboardFeedsPadZero)
{
    struct Case {
        SDLKey key;
        unsigned int bit;
    };
    const Case cases[] = {
        {SDLK_UP, BUTTON_UP}, {SDLK_DOWN, BUTTON_DOWN}, {SDLK_LEFT, BUTTON_LEFT},
        {SDLK_RIGHT, BUTTON_RIGHT}, {SDLK_z, BUTTON_A}, {SDLK_SPACE, BUTTON_A},
        {SDLK_x, BUTTON_B}, {SDLK_c, BUTTON_X}, {SDLK_v, BUTTON_Y},
        {SDLK_a, 0}, {SDLK_RETURN, 0},
    };
    for (const Case& c : cases) {
        pushKey(c.key, true);
        inputPoll();
        EXPECT_EQ(inputHeld(0), c.bit) << SDL_GetKeyName(c.key);
        EXPECT_EQ(inputHeld(1), 0u);
        EXPECT_FALSE(inputQuitRequested());
        pushKey(c.key, false);
        inputPoll();
        EXPECT_EQ(inputHeld(0), 0u) << SDL_GetKeyName(c.key) << " released";
    }
}

TEST_F(InputTest, PressedShowsOnlyInThePollThatReadTheDownEvent)
{
    // Down and up read in the same poll: neither query sees it.
    pushButton(0, GP2X_A, true);
    pushButton(0, GP2X_A, false);
    pushKey(SDLK_x, true);
    pushKey(SDLK_x, false);
    inputPoll();
    EXPECT_EQ(inputHeld(0), 0u);
    EXPECT_EQ(inputPressed(0), 0u);

    // Held over several polls: pressed only in the first.
    pushButton(0, GP2X_B, true);
    inputPoll();
    EXPECT_EQ(inputPressed(0), BUTTON_B);
    for (int i = 0; i < 3; ++i) {
        inputPoll();
        EXPECT_EQ(inputHeld(0), BUTTON_B);
        EXPECT_EQ(inputPressed(0), 0u);
    }
    // A second button while the first is held: only the new one is pressed.
    pushKey(SDLK_RIGHT, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_B | BUTTON_RIGHT);
    EXPECT_EQ(inputPressed(0), BUTTON_RIGHT);
}

TEST_F(InputTest, AxisThresholds)
{
    struct Case {
        int axis;
        int value;
        unsigned int held;
    };
    const Case cases[] = {
        {0, -20000, 0}, {0, -20001, BUTTON_LEFT}, {0, 20000, 0}, {0, 20001, BUTTON_RIGHT},
        {1, -20000, 0}, {1, -20001, BUTTON_UP},   {1, 20000, 0}, {1, 20001, BUTTON_DOWN},
        {0, -32768, BUTTON_LEFT}, {1, 32767, BUTTON_DOWN}, {2, 32767, 0}, {3, -32768, 0},
    };
    for (const Case& c : cases) {
        pushAxis(0, c.axis, c.value);
        inputPoll();
        EXPECT_EQ(inputHeld(0), c.held) << "axis " << c.axis << " at " << c.value;
        EXPECT_EQ(inputPressed(0), c.held) << "axis " << c.axis << " at " << c.value;
        pushAxis(0, c.axis, 0);
        inputPoll();
        EXPECT_EQ(inputHeld(0), 0u);
    }
}

TEST_F(InputTest, AxesKeepTheirOwnDirections)
{
    pushAxis(1, 0, -30000);
    pushAxis(1, 1, 30000);
    inputPoll();
    EXPECT_EQ(inputHeld(1), BUTTON_LEFT | BUTTON_DOWN);
    EXPECT_EQ(inputHeld(0), 0u);
    // Moving axis 0 from left to right leaves axis 1's down alone; only the
    // newly set bit counts as pressed.
    pushAxis(1, 0, 30000);
    inputPoll();
    EXPECT_EQ(inputHeld(1), BUTTON_RIGHT | BUTTON_DOWN);
    EXPECT_EQ(inputPressed(1), BUTTON_RIGHT);
    // The axis bits are apart from the stick buttons: a button rebuild keeps them.
    pushButton(1, GP2X_A, true);
    inputPoll();
    EXPECT_EQ(inputHeld(1), BUTTON_RIGHT | BUTTON_DOWN | BUTTON_A);
}

TEST_F(InputTest, JoystickButtonEventDropsArrowKeyDirections)
{
    pushKey(SDLK_LEFT, true);
    pushKey(SDLK_UP, true);
    pushKey(SDLK_z, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_LEFT | BUTTON_UP | BUTTON_A);

    // Any button event on pad 0 rebuilds the four direction bits from the
    // stick alone; the keyboard's A stays.
    pushButton(0, GP2X_SELECT, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_A | BUTTON_SELECT);
    pushButton(0, GP2X_SELECT, false);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_A);

    // The stick brings a direction back; releasing it drops it again although
    // the key is still down.
    pushButton(0, GP2X_LEFT, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_A | BUTTON_LEFT);
    pushButton(0, GP2X_LEFT, false);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_A);

    // Pressing the key again sets it once more. A button event on pad 1
    // leaves pad 0 alone.
    pushKey(SDLK_LEFT, true);
    pushButton(1, GP2X_B, true);
    inputPoll();
    EXPECT_EQ(inputHeld(0), BUTTON_A | BUTTON_LEFT);
    EXPECT_EQ(inputPressed(0), BUTTON_LEFT);
    EXPECT_EQ(inputHeld(1), BUTTON_B);
}

TEST_F(InputTest, QuitCombinationInEitherOrder)
{
    const int orders[][3] = {
        {GP2X_L, GP2X_R, GP2X_CLICK},
        {GP2X_CLICK, GP2X_L, GP2X_R},
    };
    for (const auto& order : orders) {
        for (int pad = 0; pad < INPUT_PADS; ++pad) {
            inputInit();
            pushButton(pad, order[0], true);
            pushButton(pad, order[1], true);
            inputPoll();
            EXPECT_FALSE(inputQuitRequested());
            pushButton(pad, order[2], true);
            inputPoll();
            EXPECT_TRUE(inputQuitRequested()) << "pad " << pad << ", last button " << order[2];
            // The flag lives for one poll; a button-up is not tested even
            // with all three still held.
            pushButton(pad, GP2X_A, false);
            inputPoll();
            EXPECT_FALSE(inputQuitRequested());
            EXPECT_EQ(inputHeld(pad), BUTTON_QUIT_COMBO);
            // Another button-down with the three held tests again.
            pushButton(pad, GP2X_B, true);
            inputPoll();
            EXPECT_TRUE(inputQuitRequested());
        }
    }
    // On a desktop pad: both shoulders and the left-stick click.
    inputSetPadLayout(DESKTOP_PADS);
    inputInit();
    pushButton(0, PAD_LEFT_SHOULDER, true);
    pushButton(0, PAD_RIGHT_SHOULDER, true);
    pushButton(0, PAD_RIGHT_STICK, true);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());
    pushButton(0, PAD_LEFT_STICK, true);
    inputPoll();
    EXPECT_TRUE(inputQuitRequested());
    // Or Back and Start, in either order, on either pad.
    const int backStart[][2] = {{PAD_BACK, PAD_START}, {PAD_START, PAD_BACK}};
    for (const auto& order : backStart) {
        for (int pad = 0; pad < INPUT_PADS; ++pad) {
            inputInit();
            pushButton(pad, order[0], true);
            inputPoll();
            EXPECT_FALSE(inputQuitRequested());
            pushButton(pad, order[1], true);
            inputPoll();
            EXPECT_TRUE(inputQuitRequested()) << "pad " << pad << ", last button " << order[1];
        }
    }
    // The console's START and SELECT together do not quit.
    inputSetPadLayout(CONSOLE_PADS);
    inputInit();
    pushButton(0, GP2X_SELECT, true);
    pushButton(0, GP2X_START, true);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());

    // Two of the three on one pad and the third on the other do not quit.
    inputInit();
    pushButton(0, GP2X_L, true);
    pushButton(0, GP2X_R, true);
    pushButton(1, GP2X_CLICK, true);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());
}

TEST_F(InputTest, EscapeQAndTheQuitEventRequestQuitting)
{
    pushKey(SDLK_ESCAPE, true);
    inputPoll();
    EXPECT_TRUE(inputQuitRequested());
    EXPECT_EQ(inputHeld(0), 0u);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());

    pushKey(SDLK_q, true);
    inputPoll();
    EXPECT_TRUE(inputQuitRequested());
    pushKey(SDLK_q, false);
    pushKey(SDLK_ESCAPE, false);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());

    // The quit event does not stop the poll: later events are still read.
    pushQuit();
    pushKey(SDLK_z, true);
    inputPoll();
    EXPECT_TRUE(inputQuitRequested());
    EXPECT_EQ(inputHeld(0), BUTTON_A);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());
}

TEST_F(InputTest, FullscreenKeysAskForOneToggleAndHoldNoButton)
{
    struct Case {
        const char* name;
        SDLKey key;
        SDLMod mod;
        bool toggle;
    };
    const Case cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, true},
        {"left Alt+Enter", SDLK_RETURN, KMOD_LALT, true},
        {"right Alt+Enter", SDLK_RETURN, KMOD_RALT, true},
        {"Enter", SDLK_RETURN, KMOD_NONE, false},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, false},
        {"Alt+z", SDLK_z, KMOD_LALT, false},
    };
    for (const Case& c : cases) {
        pushKey(c.key, true, c.mod);
        inputPoll();
        EXPECT_EQ(inputFullscreenRequested(), c.toggle) << c.name;
        EXPECT_EQ(inputHeld(0), c.key == SDLK_z ? BUTTON_A : 0u) << c.name;
        EXPECT_FALSE(inputQuitRequested());
        // Held, released: no further toggle.
        inputPoll();
        EXPECT_FALSE(inputFullscreenRequested()) << c.name;
        pushKey(c.key, false, c.mod);
        inputPoll();
        EXPECT_FALSE(inputFullscreenRequested()) << c.name;
    }
    // Two presses read in one poll cancel out.
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    pushKey(SDLK_F11, true);
    inputPoll();
    EXPECT_FALSE(inputFullscreenRequested());
}

TEST_F(InputTest, OutOfRangePadsAreIgnored)
{
    pushButton(2, GP2X_A, true);
    pushButton(7, GP2X_L, true);
    pushAxis(2, 0, -30000);
    pushButton(2, GP2X_L, true);
    pushButton(2, GP2X_R, true);
    pushButton(2, GP2X_CLICK, true);
    pushKey(SDLK_x, true);
    inputPoll();
    EXPECT_FALSE(inputQuitRequested());
    EXPECT_EQ(inputHeld(0), BUTTON_B);
    EXPECT_EQ(inputHeld(1), 0u);
    for (int pad : {-1, 2, 3, 1000}) {
        EXPECT_EQ(inputHeld(pad), 0u) << pad;
        EXPECT_EQ(inputPressed(pad), 0u) << pad;
    }
}

}  // namespace
