#ifndef ORVANDELLE_SDL_FIXTURES_H
#define ORVANDELLE_SDL_FIXTURES_H

#include <SDL.h>

#include <string>
#include <vector>

// What the tests feed SDL and read back from it: small 16-bit pictures written
// as rows of letters, WAV files, pad events, and a copy of every frame the
// renderer shows.

// The 5-6-5 colour a letter stands for: '.' is black, '#' white, 'k' the grey
// sprite-sheet key (128, 128, 128), any other letter a colour of its own.
Uint16 colourOf(char letter);

// A software surface in the screen's 5-6-5 format holding the rows; the caller
// frees it. With keyed set, grey is its colour key.
SDL_Surface* makePicture(const std::vector<std::string>& rows, bool keyed);

// Writes the surface as an RGB PNG file (the game reads nothing else); each
// 5-6-5 colour comes back unchanged when the game converts it to the screen.
bool savePng(SDL_Surface* surface, const std::string& path);

Uint16 pixelAt(SDL_Surface* surface, int x, int y);

// The rectangle (x, y, w, h) of a surface as rows of letters, each pixel
// written as the letter whose colour it holds, or '?' for any other colour.
std::vector<std::string> lettersAt(SDL_Surface* surface, int x, int y, int w, int h);

// A 44100 Hz 16-bit stereo WAV file of the given number of sample frames:
// the mixer's own format, so it loads unconverted and its length in the
// mixer tells which file a slot holds.
std::string wavFile(int frames);

// A WAV of the given format tag (1 plain PCM), channels, rate and bits a
// sample, with `dataBytes` of samples.
std::string wavOf(int tag, int channels, int rate, int bits, Uint32 dataBytes);

// A 38-byte AIFF whose sound-data chunk is missing: SDL_mixer's AIFF loader
// reads past its end for ever.
std::string aiffWithoutSoundData();

// True while SDL_mixer's audio output is open.
bool mixerOpen();

// A joystick button going down or up on a pad, put in SDL's event queue.
void pushButton(int pad, int button, bool down);

// The console's joystick button numbers, a desktop pad's under
// sdl12-compat's game-controller mode and a browser's standard gamepad
// mapping, for pushButton: written out here apart from the pad table
// (PadLayout.cpp) so that a wrong row of it shows.
enum ConsoleButton {
    GP2X_UP, GP2X_UP_LEFT, GP2X_LEFT, GP2X_DOWN_LEFT, GP2X_DOWN, GP2X_DOWN_RIGHT, GP2X_RIGHT,
    GP2X_UP_RIGHT, GP2X_START, GP2X_SELECT, GP2X_L, GP2X_R, GP2X_A, GP2X_B, GP2X_X, GP2X_Y,
    GP2X_VOL_UP, GP2X_VOL_DOWN, GP2X_CLICK,
};
enum DesktopButton {
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_GUIDE, PAD_START, PAD_LEFT_STICK, PAD_RIGHT_STICK,
    PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
};
enum WebButton {
    WEB_A, WEB_B, WEB_X, WEB_Y, WEB_LEFT_SHOULDER, WEB_RIGHT_SHOULDER, WEB_LEFT_TRIGGER,
    WEB_RIGHT_TRIGGER, WEB_BACK, WEB_START, WEB_LEFT_STICK, WEB_RIGHT_STICK, WEB_DPAD_UP,
    WEB_DPAD_DOWN, WEB_DPAD_LEFT, WEB_DPAD_RIGHT, WEB_GUIDE,
};

// The screen as it was handed to SDL_UpdateRect the last time, before the
// renderer cleared it.
struct ShownFrame {
    int width;
    int height;
    std::vector<Uint16> pixels;

    Uint16 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::vector<std::string> letters(int x, int y, int w, int h) const;
};

const ShownFrame& lastShownFrame();
int shownFrameCount();

#endif
