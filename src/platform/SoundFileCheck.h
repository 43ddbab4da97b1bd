#ifndef ORVANDELLE_SOUND_FILE_CHECK_H
#define ORVANDELLE_SOUND_FILE_CHECK_H

// What the sound bank checks before SDL_mixer sees a file. SDL_mixer 1.2
// trusts a WAV's chunk sizes (a data chunk declaring 0xFFFFFFF0 bytes or more
// makes its music loader free one block twice), its music loader expects the
// format chunk first (another chunk there is freed twice), walks the chunks
// without pad bytes and loops for ever when it finds no data chunk, and it
// opens whatever it is given (a directory leaks inside its music loader, a
// device never ends).

struct SDL_RWops;

// True when the source is not a RIFF file at all (SDL_mixer's other loaders
// judge it), or when the RIFF chunk and every chunk inside it end within the
// source's real size and, for a WAVE, the chunks are what SDL_mixer's music
// loader can walk: "fact" or "LIST" chunks, a format chunk of at least 16
// bytes, then a data chunk, with no odd-sized chunk before it. Reads from the current position and leaves the position
// where it was; false for no source.
bool riffSizesFit(SDL_RWops* source);

// True for an existing regular file whose RIFF sizes, if it has any, fit.
// A missing file answers false silently, as the game treats any missing
// sound; a file that exists but is refused answers false and, when `report`
// is set, says why in one line on standard error.
bool soundFileUsable(const char* path, bool report);

#endif
