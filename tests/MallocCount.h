#ifndef ORVANDELLE_MALLOC_COUNT_H
#define ORVANDELLE_MALLOC_COUNT_H

// The test program counts the calls of malloc, calloc and realloc made by
// anything in it (SDL included), handing each on to the C library. Not in
// the sanitizer build, whose runtime owns those functions.

// False when the calls are not counted.
bool mallocCounted();
// The calls so far.
long mallocCalls();

#endif
