/* Recursive mutexes on the console: a semaphore of one count guards the
 * mutex; its holder's SDL_ThreadID marks it as taken, so the holder may
 * lock it again (counted in nested) and only the holder may unlock it. */
#include "SDL_config.h"

#include "SDL_thread.h"
#include "SDL_sysmutex_c.h"

SDL_mutex *SDL_CreateMutex(void)
{
	SDL_mutex *mutex = (SDL_mutex *)SDL_malloc(sizeof(*mutex));
	if ( mutex == NULL ) {
		SDL_OutOfMemory();
		return NULL;
	}
	mutex->sem = SDL_CreateSemaphore(1);
	if ( mutex->sem == NULL ) {
		SDL_free(mutex);
		return NULL;
	}
	mutex->owner = 0;
	mutex->nested = 0;
	return mutex;
}

void SDL_DestroyMutex(SDL_mutex *mutex)
{
	if ( mutex ) {
		SDL_DestroySemaphore(mutex->sem);
		SDL_free(mutex);
	}
}

int SDL_mutexP(SDL_mutex *mutex)
{
	Uint32 self;
	if ( mutex == NULL ) {
		SDL_SetError("Passed a NULL mutex");
		return -1;
	}
	self = SDL_ThreadID();
	/* Only this thread ever writes its own id here, so reading it unlocked
	   tells rightly whether this thread holds the mutex. */
	if ( mutex->owner == self ) {
		++mutex->nested;
		return 0;
	}
	if ( SDL_SemWait(mutex->sem) != 0 ) {
		return -1;
	}
	mutex->owner = self;
	mutex->nested = 0;
	return 0;
}

int SDL_mutexV(SDL_mutex *mutex)
{
	if ( mutex == NULL ) {
		SDL_SetError("Passed a NULL mutex");
		return -1;
	}
	if ( mutex->owner != SDL_ThreadID() ) {
		SDL_SetError("mutex not owned by this thread");
		return -1;
	}
	if ( mutex->nested > 0 ) {
		--mutex->nested;
		return 0;
	}
	/* Clear the owner before the count goes back, so a thread taking the
	   mutex next never sees this one's id. */
	mutex->owner = 0;
	return SDL_SemPost(mutex->sem);
}
