/* Mutexes on the console: a semaphore (a pipe holding one byte while the
 * mutex is free) with an owner and a count of nested locks. */
#include "SDL_config.h"

#ifndef _SDL_sysmutex_c_h
#define _SDL_sysmutex_c_h

#include "SDL_thread.h"

struct SDL_mutex {
	SDL_sem *sem;
	Uint32 owner;     /* SDL_ThreadID of the holder, 0 when free */
	int nested;       /* locks taken again by the holder */
};

#endif /* _SDL_sysmutex_c_h */
