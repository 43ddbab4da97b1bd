#ifndef ORVANDELLE_GAME_SHELL_H
#define ORVANDELLE_GAME_SHELL_H

struct SpriteRenderer;
struct GameApp;

// The console's screen, in pixels and bits per pixel (5-6-5); the game's
// logical units are half pixels, 640 x 480.
const int SCREEN_WIDTH = 320;
const int SCREEN_HEIGHT = 240;
const int SCREEN_DEPTH = 16;

// The two objects the process owns, and the start-up and shut-down order
// around them. The game's main and the trace tool both start this way.
struct GameShell {
    SpriteRenderer* renderer;
    GameApp* host;

    GameShell();

    // SDL, input, the screen (SCREEN_*) and its caption, then the sound
    // bank. False when SDL itself cannot start: then nothing else has
    // started. Without helper threads SDL starts neither its timer nor
    // audio and the sound bank stays closed: both run threads of their own,
    // which the ARM instruction counter would add into the game's own work.
    bool openServices(bool helperThreads = true);
    // The three steps of openServices, for a caller that looks at what SDL
    // chose before it goes on: SDL with video, joystick and (with helper
    // threads) its timer, false when it cannot start; then input, the screen
    // and its caption; then SDL's audio and the sound bank, which play
    // silently, saying so once, when the audio output cannot start.
    bool startSdl(bool helperThreads = true);
    void openPlatform();
    void openSound();
    // Seeds the random generator with 1, then creates the host.
    void createHost();
    // The host, the renderer, the sound bank and input, in that order.
    void closeServices();
};

#endif
