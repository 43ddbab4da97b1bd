#include "SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cstring>

#include "PlatformBackend.h"
#include "SoundFileCheck.h"

SoundBank soundBank;

namespace {

const char* const SOUND_LIST = "sounddat.lst";
// Lines this short (line end not counted) carry no name.
const int SHORTEST_LINE = 5;

void freeEffect(int number)
{
    if (soundBank.effects[number] != 0) {
        Mix_FreeChunk(soundBank.effects[number]);
        soundBank.effects[number] = 0;
    }
}

// Columns: 0 kind ("M" music, "S" effect), 1-3 the number, 4 any separator,
// 5 onward the file name; the line end is not part of the line.
void readListLine(const char* line, size_t length)
{
    if (length <= static_cast<size_t>(SHORTEST_LINE)) {
        return;
    }
    const char kind = line[0];
    if (kind != 'M' && kind != 'S') {
        return;
    }
    const int number = 100 * (line[1] - '0') + 10 * (line[2] - '0') + (line[3] - '0');
    const char* name = line + 5;

    if (kind == 'M') {
        if (number < 0 || number >= SOUND_MUSIC_SLOTS) {
            return;
        }
        // Checked again, silently, each time the piece is played; here a
        // refused file is reported once.
        soundFileUsable(name, true);
        std::strcpy(soundBank.musicPaths[number], name);
    } else {
        if (number < 0 || number >= SOUND_EFFECT_SLOTS) {
            return;
        }
        freeEffect(number);
        if (soundFileUsable(name, true)) {
            soundBank.effects[number] = Mix_LoadWAV_RW(SDL_RWFromFile(name, "rb"), 1);
        }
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

    // Only a regular file of a sensible size: a device or a FIFO under the
    // list's name would never end or never start.
    struct stat info;
    if (stat(SOUND_LIST, &info) != 0) {
        soundBank.soundEnabled = false;
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "orvandelle: %s: not a regular file, no sound\n", SOUND_LIST);
        soundBank.soundEnabled = false;
        return;
    }
    if (info.st_size > SOUND_LIST_MAX_BYTES) {
        std::fprintf(stderr, "orvandelle: %s: larger than %ld bytes, no sound\n", SOUND_LIST,
                     SOUND_LIST_MAX_BYTES);
        soundBank.soundEnabled = false;
        return;
    }
    std::FILE* list = std::fopen(SOUND_LIST, "rb");
    if (list == 0) {
        soundBank.soundEnabled = false;
        return;
    }
    soundReadList(list);
    std::fclose(list);
}

void soundReadList(std::FILE* list)
{
    char line[SOUND_LINE_MAX + 1];
    size_t length = 0;
    // A line too long for the format, or holding a zero byte (no name can),
    // is skipped whole: its tail is never taken for a line of its own.
    bool skipping = false;
    int skipped = 0;
    for (long bytes = 0;; ++bytes) {
        const int c = bytes < SOUND_LIST_MAX_BYTES ? std::getc(list) : EOF;
        if (c == EOF || c == '\r' || c == '\n') {
            if (skipping) {
                ++skipped;
            } else {
                line[length] = '\0';
                readListLine(line, length);
            }
            if (c == EOF) {
                break;
            }
            // A CR LF ends a line and then an empty one, ignored as short.
            length = 0;
            skipping = false;
        } else if (c == '\0' || length == static_cast<size_t>(SOUND_LINE_MAX)) {
            skipping = true;
        } else {
            line[length] = static_cast<char>(c);
            ++length;
        }
    }
    if (skipped > 0) {
        std::fprintf(stderr, "orvandelle: %s: %d lines longer than %d characters or not text, skipped\n",
                     SOUND_LIST, skipped, SOUND_LINE_MAX);
    }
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
    // The file may have changed since the list was read.
    if (!soundFileUsable(soundBank.musicPaths[number], false)) {
        return;
    }
    soundBank.currentMusic = Mix_LoadMUS(soundBank.musicPaths[number]);
    if (soundBank.currentMusic == 0) {
        return;
    }
    playLooped(soundBank.currentMusic);
}

void playEffect(int number)
{
    if (!soundBank.soundEnabled || number < 0 || number >= SOUND_PLAYABLE_EFFECTS ||
        soundBank.effects[number] == 0) {
        return;
    }
    // Plain round robin: the ninth effect cuts off the one started eight
    // effects earlier.
    playOnChannel(soundBank.nextChannel, soundBank.effects[number]);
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
