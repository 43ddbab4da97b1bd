#ifndef ORVANDELLE_SOUND_FILE_H
#define ORVANDELLE_SOUND_FILE_H

// Every sound of the game: the cue's name in the code, its kind and number in
// the sound list (sounddat.lst), its file and the asset generator's maker
// (a function of tools/assetgen/SoundSet.cpp). This is the only place they
// are written: the game plays cues by these names, the generator writes the
// files and the list from this table, the build and the tests read it.

// SOUND(id, kind, number, file, maker); kind 'S' is an effect, 'M' music.
// The march notes must stay numbered in a row from EFFECT_MARCH_1: the
// director plays EFFECT_MARCH_1 plus the step of its march sequence.
#define ORV_SOUNDS(SOUND)                                               \
    /* Four low notes stepping down, then the three of the fast phrase. */ \
    SOUND(EFFECT_MARCH_1, 'S', 1, "march1.wav", marchNote1)             \
    SOUND(EFFECT_MARCH_2, 'S', 2, "march2.wav", marchNote2)             \
    SOUND(EFFECT_MARCH_3, 'S', 3, "march3.wav", marchNote3)             \
    SOUND(EFFECT_MARCH_4, 'S', 4, "march4.wav", marchNote4)             \
    SOUND(EFFECT_MARCH_5, 'S', 5, "march5.wav", marchNote5)             \
    SOUND(EFFECT_MARCH_6, 'S', 6, "march6.wav", marchNote6)             \
    SOUND(EFFECT_MARCH_7, 'S', 7, "march7.wav", marchNote7)             \
    SOUND(EFFECT_START, 'S', 8, "start.wav", startChime)                \
    SOUND(EFFECT_SHOT, 'S', 9, "shot.wav", shotZap)                     \
    SOUND(EFFECT_SHIP_HIT, 'S', 10, "shipdown.wav", shipDown)           \
    SOUND(EFFECT_INVADER_HIT, 'S', 11, "invader.wav", invaderBurst)     \
    SOUND(EFFECT_BONUS_SHIP_HIT, 'S', 12, "bonusdown.wav", bonusDown)   \
    SOUND(EFFECT_GRAZE, 'S', 13, "graze.wav", grazeTick)                \
    SOUND(MUSIC_BONUS_SHIP, 'M', 1, "bonusship.wav", bonusMusic)

#define ORV_SOUND_ID(id, kind, number, file, maker) const int id = number;
ORV_SOUNDS(ORV_SOUND_ID)
#undef ORV_SOUND_ID

struct SoundFile {
    char kind;  // 'S' effect, 'M' music
    int number;
    const char* file;
};

#define ORV_SOUND_ROW(id, kind, number, file, maker) { kind, number, file },
const SoundFile SOUND_FILES[] = { ORV_SOUNDS(ORV_SOUND_ROW) };
#undef ORV_SOUND_ROW
const int SOUND_FILE_COUNT = sizeof(SOUND_FILES) / sizeof(SOUND_FILES[0]);

#endif
