/* Semaphores on the console's Linux 2.4 kernel, which has no futex: a pipe
 * holding one byte per count. Waiting reads a byte; with nothing to read
 * the thread sleeps in select until a byte comes (or the time is up), so a
 * blocked thread never spins. Both ends are non-blocking: several waiters
 * may wake for one byte, and those that find the pipe empty sleep again.
 * A pipe holds a page (4096 counts); a post beyond that fails. */
#include "SDL_config.h"

#include <stddef.h>
#include <sys/time.h>
#include <unistd.h>

#include "SDL_thread.h"

long __sys_read(long fd, void *buffer, long count);
long __sys_write(long fd, const void *buffer, long count);
long __sys_ioctl(long fd, unsigned long request, void *argument);
long __sys_fcntl64(long fd, long command, long argument);
long __sys_select(long count, void *readable, void *writable, void *failed, struct timeval *timeout);

#define K_EINTR 4
#define K_EAGAIN 11
#define K_FIONREAD 0x541B
#define K_F_SETFD 2
#define K_FD_CLOEXEC 1
#define K_F_SETFL 4
#define K_O_NONBLOCK 04000
/* The kernel's fd_set has 1024 bits (newlib's only 64). */
#define K_FD_WORDS (1024 / 32)

struct SDL_semaphore {
	int fds[2]; /* read end, write end */
};

/* 1: took a count; 0: none there; -1: the pipe failed. */
static int takeCount(SDL_sem *sem)
{
	char byte;
	const long got = __sys_read(sem->fds[0], &byte, 1);
	if ( got == 1 ) {
		return 1;
	}
	if ( got == -K_EAGAIN || got == -K_EINTR ) {
		return 0;
	}
	SDL_SetError("Semaphore pipe failed");
	return -1;
}

/* Sleeps until the pipe has a byte or the timeout (NULL: none) is up. */
static void sleepUntilPosted(SDL_sem *sem, struct timeval *timeout)
{
	unsigned long readable[K_FD_WORDS];
	const int fd = sem->fds[0];
	if ( fd >= 1024 ) {
		/* select cannot watch it: nap a millisecond instead */
		usleep(1000);
		return;
	}
	SDL_memset(readable, 0, sizeof readable);
	readable[fd / 32] = 1UL << (fd % 32);
	__sys_select(fd + 1, readable, NULL, NULL, timeout);
}

SDL_sem *SDL_CreateSemaphore(Uint32 initial_value)
{
	SDL_sem *sem = (SDL_sem *)SDL_malloc(sizeof(*sem));
	char bytes[64];
	Uint32 left = initial_value;

	if ( sem == NULL ) {
		SDL_OutOfMemory();
		return NULL;
	}
	if ( pipe(sem->fds) != 0 ) {
		SDL_free(sem);
		SDL_SetError("Couldn't create semaphore (no pipe)");
		return NULL;
	}
	__sys_fcntl64(sem->fds[0], K_F_SETFL, K_O_NONBLOCK);
	__sys_fcntl64(sem->fds[1], K_F_SETFL, K_O_NONBLOCK);
	__sys_fcntl64(sem->fds[0], K_F_SETFD, K_FD_CLOEXEC);
	__sys_fcntl64(sem->fds[1], K_F_SETFD, K_FD_CLOEXEC);
	SDL_memset(bytes, 1, sizeof bytes);
	while ( left > 0 ) {
		const long chunk = left < sizeof bytes ? (long)left : (long)sizeof bytes;
		const long put = __sys_write(sem->fds[1], bytes, chunk);
		if ( put == -K_EINTR ) {
			continue;
		}
		if ( put <= 0 ) {
			SDL_DestroySemaphore(sem);
			SDL_SetError("Couldn't create semaphore of value %u", (unsigned)initial_value);
			return NULL;
		}
		left -= (Uint32)put;
	}
	return sem;
}

void SDL_DestroySemaphore(SDL_sem *sem)
{
	if ( sem ) {
		close(sem->fds[0]);
		close(sem->fds[1]);
		SDL_free(sem);
	}
}

int SDL_SemTryWait(SDL_sem *sem)
{
	int took;
	if ( sem == NULL ) {
		SDL_SetError("Passed a NULL semaphore");
		return -1;
	}
	took = takeCount(sem);
	if ( took < 0 ) {
		return -1;
	}
	return took ? 0 : SDL_MUTEX_TIMEDOUT;
}

int SDL_SemWait(SDL_sem *sem)
{
	if ( sem == NULL ) {
		SDL_SetError("Passed a NULL semaphore");
		return -1;
	}
	for ( ;; ) {
		const int took = takeCount(sem);
		if ( took != 0 ) {
			return took > 0 ? 0 : -1;
		}
		sleepUntilPosted(sem, NULL);
	}
}

int SDL_SemWaitTimeout(SDL_sem *sem, Uint32 timeout)
{
	struct timeval now, deadline;

	if ( sem == NULL ) {
		SDL_SetError("Passed a NULL semaphore");
		return -1;
	}
	if ( timeout == SDL_MUTEX_MAXWAIT ) {
		return SDL_SemWait(sem);
	}
	gettimeofday(&deadline, NULL);
	deadline.tv_sec += (long)(timeout / 1000);
	deadline.tv_usec += (long)(timeout % 1000) * 1000;
	if ( deadline.tv_usec >= 1000000 ) {
		deadline.tv_sec += 1;
		deadline.tv_usec -= 1000000;
	}
	for ( ;; ) {
		struct timeval left;
		const int took = takeCount(sem);
		if ( took != 0 ) {
			return took > 0 ? 0 : -1;
		}
		gettimeofday(&now, NULL);
		left.tv_sec = deadline.tv_sec - now.tv_sec;
		left.tv_usec = deadline.tv_usec - now.tv_usec;
		if ( left.tv_usec < 0 ) {
			left.tv_sec -= 1;
			left.tv_usec += 1000000;
		}
		if ( left.tv_sec < 0 || (left.tv_sec == 0 && left.tv_usec == 0) ) {
			return SDL_MUTEX_TIMEDOUT;
		}
		if ( (Uint32)left.tv_sec > timeout / 1000 + 1 ) {
			/* the clock went back: wait no longer than asked */
			left.tv_sec = (long)(timeout / 1000);
			left.tv_usec = (long)(timeout % 1000) * 1000;
		}
		sleepUntilPosted(sem, &left);
	}
}

Uint32 SDL_SemValue(SDL_sem *sem)
{
	int count = 0;
	if ( sem == NULL ) {
		return 0;
	}
	/* the bytes in the pipe are the count */
	if ( __sys_ioctl(sem->fds[0], K_FIONREAD, &count) < 0 || count < 0 ) {
		return 0;
	}
	return (Uint32)count;
}

int SDL_SemPost(SDL_sem *sem)
{
	static const char byte = 1;
	long put;
	if ( sem == NULL ) {
		SDL_SetError("Passed a NULL semaphore");
		return -1;
	}
	do {
		put = __sys_write(sem->fds[1], &byte, 1);
	} while ( put == -K_EINTR );
	if ( put != 1 ) {
		SDL_SetError(put == -K_EAGAIN ? "Semaphore count at its limit" : "Semaphore pipe failed");
		return -1;
	}
	return 0;
}
