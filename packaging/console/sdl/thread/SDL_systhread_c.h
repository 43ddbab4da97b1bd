/* Threads on the console's Linux 2.4 kernel, made with clone: each has its
 * own stack, its task id from the kernel, and a pipe on which it says it
 * has finished running the thread's function. */
#include "SDL_config.h"

#ifndef _SDL_systhread_c_h
#define _SDL_systhread_c_h

typedef struct {
	long pid;         /* the task clone made */
	void *stack;      /* its stack, freed once it no longer runs on it */
	void *args;       /* what SDL_RunThread is given */
	int done[2];      /* the thread writes one byte here as its last act */
	int grouped;      /* made in the caller's thread group (no wait4) */
	int killed;
} SYS_ThreadHandle;

#endif /* _SDL_systhread_c_h */
