#ifndef ORVANDELLE_GAME_SHELL_H
#define ORVANDELLE_GAME_SHELL_H

struct SpriteRenderer;
struct GameApp;

// The two objects the process owns, and the start-up and shut-down order
// around them. The game's main and the replay tool both start this way.
struct GameShell {
    SpriteRenderer* renderer;
    GameApp* host;

    GameShell();

    // SDL, input, the sound bank, the 320 x 240 x 16 screen and its caption.
    // False when SDL itself cannot start: then nothing else has started.
    bool openServices();
    // The two halves of openServices, for a caller that looks at what SDL
    // chose before it goes on: SDL with timer, audio, video and joystick
    // (false when it cannot start); then the rest.
    bool startSdl();
    void openPlatform();
    // Seeds the random generator with 1, then creates the host.
    void createHost();
    // The host, the renderer, the sound bank and input, in that order.
    void closeServices();
};

#endif
