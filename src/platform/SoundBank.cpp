#include "SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

SoundBank soundBank;

namespace {

const char* const SOUND_LIST = "sounddat.lst";
// A list line is read 254 characters at a time; a longer line comes in pieces.
const int LINE_PIECE = 254;
// Lines this short (line end counted) carry no name.
const int SHORTEST_LINE = 5;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

void freeEffect(int number)
{
    if (soundBank.effects[number] != 0) {
        Mix_FreeChunk(soundBank.effects[number]);
        soundBank.effects[number] = 0;
    }
}

// Columns: 0 kind ("M" music, "S" effect), 1-3 the number, 4 any separator,
// 5 onward the file name.
void readListLine(char* line)
{
    const size_t length = std::strlen(line);
    if (length <= static_cast<size_t>(SHORTEST_LINE)) {
        return;
    }
    const char kind = line[0];
    if (kind != 'M' && kind != 'S') {
        return;
    }
    const int number = 100 * (line[1] - '0') + 10 * (line[2] - '0') + (line[3] - '0');
    char* name = line + 5;
    // Cut an LF or a CR LF line end off the name.
    size_t nameLength = length - 5;
    if (isLineEnd(name[nameLength - 1])) {
        name[nameLength - 1] = '\0';
    }
    if (nameLength >= 2 && isLineEnd(name[nameLength - 2])) {
        name[nameLength - 2] = '\0';
    }

    if (kind == 'M') {
        if (number < 0 || number >= SOUND_MUSIC_SLOTS) {
            return;
        }
        std::strncpy(soundBank.musicPaths[number], name, SOUND_PATH_SIZE - 1);
        soundBank.musicPaths[number][SOUND_PATH_SIZE - 1] = '\0';
    } else {
        if (number < 0 || number >= SOUND_EFFECT_SLOTS) {
            return;
        }
        freeEffect(number);
        soundBank.effects[number] = Mix_LoadWAV_RW(SDL_RWFromFile(name, "rb"), 1);
    }
}

}  // namespace

void soundInit()
{
    soundBank.soundEnabled = true;
    soundBank.nextChannel = 0;
    soundBank.currentMusic = 0;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) {
        soundBank.soundEnabled = false;
        return;
    }
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        Mix_Volume(channel, SOUND_INITIAL_VOLUME);
    }
    Mix_VolumeMusic(SOUND_INITIAL_VOLUME);
    for (int i = 0; i < SOUND_MUSIC_SLOTS; ++i) {
        soundBank.musicPaths[i][0] = '\0';
    }
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        soundBank.effects[i] = 0;
    }

    std::FILE* list = std::fopen(SOUND_LIST, "r");
    if (list == 0) {
        soundBank.soundEnabled = false;
        return;
    }
    char line[LINE_PIECE + 1];
    while (std::fgets(line, sizeof line, list) != 0) {
        readListLine(line);
    }
    std::fclose(list);
}

void soundShutdown()
{
    if (!soundBank.soundEnabled) {
        return;
    }
    if (soundBank.currentMusic != 0) {
        Mix_HaltMusic();
        Mix_FreeMusic(soundBank.currentMusic);
        soundBank.currentMusic = 0;
    }
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        Mix_HaltChannel(channel);
    }
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        freeEffect(i);
    }
    Mix_CloseAudio();
}

void playMusic(int number)
{
    if (!soundBank.soundEnabled || number < 0 || number >= SOUND_MUSIC_SLOTS ||
        soundBank.musicPaths[number][0] == '\0') {
        return;
    }
    // Asking again for the piece that plays restarts it.
    if (soundBank.currentMusic != 0) {
        Mix_HaltMusic();
        Mix_FreeMusic(soundBank.currentMusic);
        soundBank.currentMusic = 0;
    }
    soundBank.currentMusic = Mix_LoadMUS(soundBank.musicPaths[number]);
    if (soundBank.currentMusic == 0) {
        return;
    }
    Mix_PlayMusic(soundBank.currentMusic, -1);
}

void playEffect(int number)
{
    if (!soundBank.soundEnabled || number < 0 || number >= SOUND_PLAYABLE_EFFECTS ||
        soundBank.effects[number] == 0) {
        return;
    }
    // Plain round robin: the ninth effect cuts off the one started eight
    // effects earlier.
    Mix_PlayChannelTimed(soundBank.nextChannel, soundBank.effects[number], 0, -1);
    soundBank.nextChannel = (soundBank.nextChannel + 1) % SOUND_CHANNELS;
}

void stopMusic()
{
    if (soundBank.soundEnabled) {
        Mix_HaltMusic();
    }
}

void stopEffects()
{
    if (!soundBank.soundEnabled) {
        return;
    }
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        Mix_HaltChannel(channel);
    }
}

void setVolume(int volume)
{
    if (volume > SOUND_MAX_VOLUME) {
        volume = SOUND_MAX_VOLUME;
    }
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        Mix_Volume(channel, volume);
    }
    Mix_VolumeMusic(volume);
}
