#ifndef ORVANDELLE_PLATFORM_BACKEND_H
#define ORVANDELLE_PLATFORM_BACKEND_H

// What the platform layer asks of the SDL underneath that differs from one
// SDL to another. A desktop's sdl12-compat and the console's SDL 1.2.15 keep
// the screen and the pictures in their own surfaces (sdl/PlatformBackend.cpp);
// a web page's SDL emulation keeps every surface as a 32-bit canvas, which
// our blits cannot paint, so there the screen and the pictures are 5-6-5
// memory of our own and the finished frame is handed to the canvas
// (web/PlatformBackend.cpp). Each build compiles one of the two, and the
// blits read a surface's key and lock it through the same folder's
// SurfaceAccess.h.
//
// Every surface these answer is 16 bits per pixel in the 5-6-5 layout when
// the screen is (loadPicture converts to the screen's format).

#include <cstdio>

struct SDL_Surface;
struct SDL_RWops;
struct Mix_Chunk;
struct _Mix_Music;
struct SpriteEntry;

// The screen, a software surface of the given size and depth, black; null
// when it cannot open (SDL's reason is in SDL_GetError).
SDL_Surface* openScreen(int width, int height, int depth);
// Gives back what openScreen made; null is allowed.
void closeScreen(SDL_Surface* screen);
// Shows the painted screen whole. The screen is not changed.
void showPainted(SDL_Surface* screen);
// The window's title, and its icon's.
void setWindowCaption(const char* text);
// Switches the window between fullscreen and windowed.
void switchFullscreen(SDL_Surface* screen);

// A PNG read from `source` (from where it stands; the source stays open),
// in the screen's pixel format, or null with `why` saying in a few words why
// it does not load.
SDL_Surface* loadPicture(SDL_RWops* source, const SDL_Surface* screen, const char*& why);
// Gives back what loadPicture made; null is allowed.
void freePicture(SDL_Surface* picture);
// Makes the colour (red, green, blue) of the picture transparent in every
// blit.
void keyPicture(SDL_Surface* picture, unsigned char red, unsigned char green, unsigned char blue);
// A record whose picture is not in the screen's 5-6-5 format, through SDL's
// own blit with the record's alpha as the picture's per-surface alpha.
void blitThroughSdl(SDL_Surface* screen, const SpriteEntry* entry);

// An open file as an SDL read-write stream that closes the file when it is
// closed; null, the file closed, when no stream can be made.
SDL_RWops* fileSource(std::FILE* file);

// A stream that reads as `source` but with the two bytes at `tagAt` (from
// the stream's start: a WAVE's format tag) read as 1, plain PCM. SDL_mixer
// 1.2's music loader and SDL 1.2.15's WAV loader refuse any other tag, and
// a WAVE_FORMAT_EXTENSIBLE file of PCM samples holds just what a plain one
// does (the rest of its format chunk is skipped). Takes `source` over and
// closes it when closed; null, `source` closed, when no stream can be made.
// A web page loads its sounds by name, with the browser's own reader, and
// gets `source` back as it is.
SDL_RWops* plainPcmSource(SDL_RWops* source, int tagAt);

// A checked sound from the stream the check read (`path` names the same
// file), or null. The effect takes the stream over and closes it. The music
// may go on reading its stream while it plays: `source` is then left for the
// caller to close after the music is freed, or set to null when it needs no
// closing.
Mix_Chunk* loadEffect(SDL_RWops* source, const char* path);
_Mix_Music* loadMusic(SDL_RWops*& source, const char* path);

// Plays a sound effect once on a mixer channel, in place of whatever the
// channel was playing; music, looped until halted. Nothing plays while the
// platform keeps its sound from starting (a web page before the player's
// first key or click).
void playOnChannel(int channel, Mix_Chunk* effect);
void playLooped(_Mix_Music* music);

// Stops SDL, after every service has been shut down.
void stopSdl();

#endif
