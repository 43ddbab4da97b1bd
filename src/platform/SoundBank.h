#ifndef ORVANDELLE_SOUND_BANK_H
#define ORVANDELLE_SOUND_BANK_H

// Sound effects and music by number, as the sound list "sounddat.lst" in the
// working directory assigns them. Module-level state.

#include <cstdio>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

// The mixer's output, which every effect is converted to when it loads:
// 44100 Hz, 16-bit stereo, 1024 frames a mixing chunk.
const int SOUND_MIX_RATE = 44100;
const int SOUND_MIX_CHANNELS = 2;
const int SOUND_MIX_FRAME_BYTES = 4;
const int SOUND_MIX_CHUNK_FRAMES = 1024;

const int SOUND_MUSIC_SLOTS = 32;
const int SOUND_EFFECT_SLOTS = 64;
// Only effects 0..31 can be played, though 0..63 can be loaded.
const int SOUND_PLAYABLE_EFFECTS = 32;
const int SOUND_CHANNELS = 8;
const int SOUND_PATH_SIZE = 256;
const int SOUND_INITIAL_VOLUME = 96;
const int SOUND_MAX_VOLUME = 128;
// A list larger than this is not read at all (no sound), and no more than
// this is read from any list.
const long SOUND_LIST_MAX_BYTES = 65536;
// The most the effects loaded at one time may come to, once converted: an
// effect a later line replaces, or a slot whose file no longer loads, gives
// its bytes back. The game's own effects take about a sixteenth of it.
const unsigned long SOUND_EFFECTS_MAX_BYTES = 16UL << 20;
// The longest list line: the kind, three digits, the separator and a name as
// long as a music path can hold. A longer line is skipped whole.
const int SOUND_LINE_MAX = 5 + SOUND_PATH_SIZE - 1;

struct SoundBank {
    bool soundEnabled;
    int nextChannel;
    char musicPaths[SOUND_MUSIC_SLOTS][SOUND_PATH_SIZE];
    Mix_Chunk* effects[SOUND_EFFECT_SLOTS];
    _Mix_Music* currentMusic;
    SDL_RWops* musicSource;        // the file currentMusic streams from, owned
    unsigned long effectSizes[SOUND_EFFECT_SLOTS];  // converted bytes of each loaded effect, 0 for none
    unsigned long effectBytes;     // converted bytes of all the effects loaded now
};

// The one instance, for tests to inspect.
extern SoundBank soundBank;

void soundInit();
// Reads a sound list into the bank (soundInit's step after opening the file):
// effects are loaded, music paths kept. A line ends at a CR, an LF or a CR LF.
void soundReadList(std::FILE* list);
void soundShutdown();
void playMusic(int number);
void playEffect(int number);
void stopMusic();
void stopEffects();
void setVolume(int volume);

#endif
