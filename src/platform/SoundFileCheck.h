#ifndef ORVANDELLE_SOUND_FILE_CHECK_H
#define ORVANDELLE_SOUND_FILE_CHECK_H

// What the sound bank checks before SDL_mixer sees a file. Every sound the
// game ships is a plain PCM WAV, and SDL_mixer is handed nothing else (PCM
// in a WAVE_FORMAT_EXTENSIBLE format chunk, as many editors write it, is
// shown to it as plain PCM): its
// other loaders (AIFF, VOC, Ogg, FLAC, MIDI, tracker modules) are never
// reached. SDL_mixer 1.2 trusts a WAV's chunk sizes (a data chunk declaring
// 0xFFFFFFF0 bytes or more makes its music loader free one block twice), its
// music loader expects the format chunk first (another chunk there is freed
// twice), walks the chunks without pad bytes and loops for ever when it
// finds no data chunk, and it converts whatever rate it is given to the
// mixer's (a 17 KB file declaring 2 Hz took 79 s and 1.6 GB).

struct SDL_RWops;

// The sample formats taken: 8 or 16 bits of PCM, mono or stereo, at rates
// from the telephone's to twice a DVD's. The format chunk's tag is 1 (plain
// PCM), or 0xFFFE (WAVE_FORMAT_EXTENSIBLE) in a chunk of at least 40 bytes
// naming the PCM subformat, with every bit of a sample valid.
const int SOUND_RATE_MIN = 8000;
const int SOUND_RATE_MAX = 96000;
const int SOUND_CHANNELS_MAX = 2;
// The most one effect may hold, in bytes, both as stored and once converted
// to the mixer's format (44100 Hz, 16-bit stereo: about 24 s). The game's
// longest effect takes a fifteenth of it. Music is streamed, not held, and
// has no such limit.
const unsigned long SOUND_EFFECT_MAX_BYTES = 4UL << 20;
// Room for the longest refusal a check writes, with its zero.
const int SOUND_REFUSAL_SIZE = 96;

// How a sound is played: an effect is loaded whole and converted, music is
// streamed from its file.
enum SoundUse { SOUND_AS_EFFECT, SOUND_AS_MUSIC };

// True when the source is a RIFF WAVE that SDL_mixer's WAV loaders walk
// safely and whose samples are within the limits above: the RIFF chunk and
// every chunk inside it end within the source's real size; "fact" or "LIST"
// chunks, then a format chunk of at least 16 bytes, then a data chunk, with
// no odd-sized chunk before it; and for an effect, a data chunk that holds
// and converts to at most SOUND_EFFECT_MAX_BYTES. `convertedBytes` is then
// what the sound takes in the mixer's format, and `extensibleTagAt`, when
// given, where in the source the format tag of a WAVE_FORMAT_EXTENSIBLE file
// lies (-1 for plain PCM). Otherwise false, with why in a few words in
// `why`. Reads from the current position and leaves the position where it
// was; false for no source.
bool wavFits(SDL_RWops* source, SoundUse use, unsigned long& convertedBytes, char (&why)[SOUND_REFUSAL_SIZE],
             int* extensibleTagAt = 0);

// A regular file holding a WAV that wavFits, opened (without waiting on
// whatever else has the name) for SDL_mixer, an extensible one through
// plainPcmSource (PlatformBackend.h); the caller closes it, or hands it to a
// loader that does. Null otherwise, with why in `why`: empty for a
// missing file, which the game passes over quietly as it does any missing
// sound; "not a regular file", "Permission denied" or wavFits' reason.
SDL_RWops* openSoundFile(const char* path, SoundUse use, unsigned long& convertedBytes,
                         char (&why)[SOUND_REFUSAL_SIZE]);

#endif
