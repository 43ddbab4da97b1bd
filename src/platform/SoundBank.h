#ifndef ORVANDELLE_SOUND_BANK_H
#define ORVANDELLE_SOUND_BANK_H

// Sound effects and music by number, as the sound list "sounddat.lst" in the
// working directory assigns them. Module-level state.

struct Mix_Chunk;
struct _Mix_Music;

const int SOUND_MUSIC_SLOTS = 32;
const int SOUND_EFFECT_SLOTS = 64;
// Only effects 0..31 can be played, though 0..63 can be loaded.
const int SOUND_PLAYABLE_EFFECTS = 32;
const int SOUND_CHANNELS = 8;
const int SOUND_PATH_SIZE = 256;
const int SOUND_INITIAL_VOLUME = 96;
const int SOUND_MAX_VOLUME = 128;

struct SoundBank {
    bool soundEnabled;
    int nextChannel;
    char musicPaths[SOUND_MUSIC_SLOTS][SOUND_PATH_SIZE];
    Mix_Chunk* effects[SOUND_EFFECT_SLOTS];
    _Mix_Music* currentMusic;
};

// The one instance, for tests to inspect.
extern SoundBank soundBank;

void soundInit();
void soundShutdown();
void playMusic(int number);
void playEffect(int number);
void stopMusic();
void stopEffects();
void setVolume(int volume);

#endif
