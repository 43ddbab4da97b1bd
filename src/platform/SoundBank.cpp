#include "SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cstring>

#include "PlatformBackend.h"
#include "RegularFile.h"
#include "SoundFileCheck.h"

SoundBank soundBank;

namespace {

const char* const SOUND_LIST = "sounddat.lst";
// Lines this short (line end not counted) carry no name.
const int SHORTEST_LINE = 5;

// Refused sounds said one line each, up to this many a list; the rest are
// counted in one line at its end, however often a list names a bad file.
const int REFUSALS_SAID = 8;

// What reading one list left to say at its end.
struct ListTally {
    int skipped;     // lines too long or not text
    int refused;     // sounds refused, said or not
    int overBudget;  // effects past SOUND_EFFECTS_MAX_BYTES
};

// The file of a list line as SDL_mixer may read it, or null; a refusal is
// said or counted.
SDL_RWops* openListedSound(const char* name, SoundUse use, unsigned long& converted, ListTally& tally)
{
    char why[SOUND_REFUSAL_SIZE];
    SDL_RWops* source = openSoundFile(name, use, converted, why);
    if (source == 0 && why[0] != '\0') {
        if (tally.refused < REFUSALS_SAID) {
            std::fprintf(stderr, "orvandelle: sound %s: %s, not loaded\n", name, why);
        }
        ++tally.refused;
    }
    return source;
}

void freeEffect(int number)
{
    if (soundBank.effects[number] != 0) {
        Mix_FreeChunk(soundBank.effects[number]);
        soundBank.effects[number] = 0;
    }
    soundBank.effectBytes -= soundBank.effectSizes[number];
    soundBank.effectSizes[number] = 0;
}

// What the effects in their slots take now; a slot emptied behind the
// bank's back (a test's, a fuzzer's) counts nothing.
void countEffectBytes()
{
    soundBank.effectBytes = 0;
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        if (soundBank.effects[i] == 0) {
            soundBank.effectSizes[i] = 0;
        }
        soundBank.effectBytes += soundBank.effectSizes[i];
    }
}

void releaseMusic()
{
    if (soundBank.currentMusic != 0) {
        Mix_HaltMusic();
        Mix_FreeMusic(soundBank.currentMusic);
        soundBank.currentMusic = 0;
    }
    // SDL_mixer streams from the source and leaves it to us.
    if (soundBank.musicSource != 0) {
        SDL_RWclose(soundBank.musicSource);
        soundBank.musicSource = 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Columns: 0 kind ("M" music, "S" effect), 1-3 the number in three decimal
// digits, 4 any separator, 5 onward the file name; the line end is not part
// of the line. Any other line is ignored.
void readListLine(const char* line, size_t length, ListTally& tally)
{
    if (length <= static_cast<size_t>(SHORTEST_LINE)) {
        return;
    }
    const char kind = line[0];
    if ((kind != 'M' && kind != 'S') || !isDigit(line[1]) || !isDigit(line[2]) || !isDigit(line[3])) {
        return;
    }
    const int number = 100 * (line[1] - '0') + 10 * (line[2] - '0') + (line[3] - '0');
    const char* name = line + 5;
    unsigned long converted = 0;

    if (kind == 'M') {
        if (number < 0 || number >= SOUND_MUSIC_SLOTS) {
            return;
        }
        // Checked again, silently, each time the piece is played; here a
        // refused file is reported once.
        SDL_RWops* source = openListedSound(name, SOUND_AS_MUSIC, converted, tally);
        if (source != 0) {
            SDL_RWclose(source);
        }
        std::strcpy(soundBank.musicPaths[number], name);
        return;
    }
    if (number < 0 || number >= SOUND_EFFECT_SLOTS) {
        return;
    }
    freeEffect(number);
    SDL_RWops* source = openListedSound(name, SOUND_AS_EFFECT, converted, tally);
    if (source == 0) {
        return;
    }
    if (converted > SOUND_EFFECTS_MAX_BYTES - soundBank.effectBytes) {
        SDL_RWclose(source);
        ++tally.overBudget;
        return;
    }
    soundBank.effects[number] = loadEffect(source, name);
    if (soundBank.effects[number] != 0) {
        soundBank.effectSizes[number] = converted;
        soundBank.effectBytes += converted;
    }
}

}  // namespace

void soundInit()
{
    soundBank.soundEnabled = false;
    soundBank.nextChannel = 0;
    soundBank.currentMusic = 0;
    soundBank.musicSource = 0;
    soundBank.effectBytes = 0;
    for (int i = 0; i < SOUND_MUSIC_SLOTS; ++i) {
        soundBank.musicPaths[i][0] = '\0';
    }
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        soundBank.effects[i] = 0;
        soundBank.effectSizes[i] = 0;
    }
    // SDL's audio starts here, after the screen: a driver that cannot start
    // (no sound server, a missing library, a misspelt SDL_AUDIODRIVER)
    // leaves the game silent, never without a game.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(SOUND_MIX_RATE, AUDIO_S16LSB, SOUND_MIX_CHANNELS, SOUND_MIX_CHUNK_FRAMES) != 0) {
        std::fprintf(stderr, "orvandelle: no sound: the audio output cannot start (%s); playing silently\n",
                     SDL_GetError());
        return;
    }
    soundBank.soundEnabled = true;
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        Mix_Volume(channel, SOUND_INITIAL_VOLUME);
    }
    Mix_VolumeMusic(SOUND_INITIAL_VOLUME);

    // Only a regular file of a sensible size: a device or a FIFO under the
    // list's name would never end or never start. A missing list is a game
    // without sound, as a missing sound is a silent cue.
    FileProblem problem;
    std::FILE* list = openRegularFile(SOUND_LIST, problem);
    if (list == 0) {
        if (!problem.missing) {
            std::fprintf(stderr, "orvandelle: %s: %s, no sound\n", SOUND_LIST, problem.reason);
        }
        soundBank.soundEnabled = false;
        return;
    }
    struct stat info;
    if (fstat(fileno(list), &info) != 0 || info.st_size > SOUND_LIST_MAX_BYTES) {
        std::fprintf(stderr, "orvandelle: %s: larger than %ld bytes, no sound\n", SOUND_LIST,
                     SOUND_LIST_MAX_BYTES);
        std::fclose(list);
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
    countEffectBytes();
    ListTally tally = {0, 0, 0};
    // A line too long for the format, or holding a zero byte (no name can),
    // is skipped whole: its tail is never taken for a line of its own.
    bool skipping = false;
    for (long bytes = 0;; ++bytes) {
        const int c = bytes < SOUND_LIST_MAX_BYTES ? std::getc(list) : EOF;
        if (c == EOF || c == '\r' || c == '\n') {
            if (skipping) {
                ++tally.skipped;
            } else {
                line[length] = '\0';
                readListLine(line, length, tally);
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
    if (tally.skipped > 0) {
        std::fprintf(stderr, "orvandelle: %s: %d lines longer than %d characters or not text, skipped\n",
                     SOUND_LIST, tally.skipped, SOUND_LINE_MAX);
    }
    if (tally.refused > REFUSALS_SAID) {
        std::fprintf(stderr, "orvandelle: %s: %d more sounds refused, not loaded\n", SOUND_LIST,
                     tally.refused - REFUSALS_SAID);
    }
    if (tally.overBudget > 0) {
        std::fprintf(stderr, "orvandelle: %s: %d effects past %lu MB of sound in all, not loaded\n", SOUND_LIST,
                     tally.overBudget, SOUND_EFFECTS_MAX_BYTES >> 20);
    }
}

void soundShutdown()
{
    if (!soundBank.soundEnabled) {
        return;
    }
    releaseMusic();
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
    releaseMusic();
    // The file may have changed since the list was read: it is checked
    // again, and played from the very source that was checked.
    unsigned long converted = 0;
    char why[SOUND_REFUSAL_SIZE];
    SDL_RWops* source = openSoundFile(soundBank.musicPaths[number], SOUND_AS_MUSIC, converted, why);
    if (source == 0) {
        return;
    }
    soundBank.currentMusic = loadMusic(source, soundBank.musicPaths[number]);
    if (soundBank.currentMusic == 0) {
        if (source != 0) {
            SDL_RWclose(source);
        }
        return;
    }
    soundBank.musicSource = source;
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
