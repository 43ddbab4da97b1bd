#ifndef ORVANDELLE_REGULAR_FILE_H
#define ORVANDELLE_REGULAR_FILE_H

// How the game opens every file it reads (pictures, the sound list, sounds):
// only a regular file is kept, and the open never waits on what the name
// turns out to be. A FIFO would block a plain open until a writer came, and
// a signal handler installed with SA_RESTART could not end that wait.

#include <cstdio>

struct SDL_RWops;

// Why a file was not opened: a few words for a message, and whether nothing
// has that name (a missing file, which the game mostly passes over quietly).
struct FileProblem {
    const char* reason;  // the system's text ("Permission denied"), or "not a regular file"
    bool missing;
};

// Opens a regular file for reading in binary, with the descriptor's
// non-blocking flag cleared again once it is known to be a regular file.
// Null when refused or when it cannot be opened; `problem` then says why.
std::FILE* openRegularFile(const char* path, FileProblem& problem);

// The same as an SDL source that closes the file when the source is closed.
SDL_RWops* openRegularSource(const char* path, FileProblem& problem);

#endif
