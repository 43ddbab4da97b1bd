/* Threads on the console's Linux 2.4 kernel, which has no futex and no
 * thread library: each SDL thread is a task made with clone that shares the
 * memory, files and signal handlers of the program, on a 64 KB stack of its
 * own.
 *
 * The thread is made the LinuxThreads way (its own task id, exit signal 0,
 * so its creator reaps it with wait4 and __WCLONE). Where the kernel will
 * only make threads inside the caller's thread group (qemu's user-mode
 * emulation refuses a shared memory without CLONE_THREAD), it is made there
 * instead; such a thread cannot be waited for with wait4, so every thread
 * also writes one byte to a pipe as its very last act, from registers,
 * after which it never touches its stack again, and then exits. */
#include "SDL_config.h"

#include <stddef.h>
#include <unistd.h>

#include "SDL_thread.h"
#include "SDL_thread_c.h"
#include "SDL_systhread.h"

long __sys_clone(int flags, void *stack, int (*fn)(void *), void *arg);
long __sys_wait4(long pid, int *status, long options, void *rusage);
long __sys_getpid(void);
long __sys_kill(long pid, long signal);
long __sys_read(long fd, void *buffer, long count);
long __sys_rt_sigprocmask(long how, const void *set, void *before, size_t maskSize);

/* The kernel's values (newlib numbers signals and errors its own way). */
#define K_CLONE_VM      0x00000100
#define K_CLONE_FS      0x00000200
#define K_CLONE_FILES   0x00000400
#define K_CLONE_SIGHAND 0x00000800
#define K_CLONE_THREAD  0x00010000
#define K_CLONE_SYSVSEM 0x00040000
#define K_WCLONE        0x80000000L
#define K_EINTR         4
#define K_EINVAL        22
#define K_SIGKILL       9
#define K_SIG_BLOCK     0
#define K_PR_SET_PDEATHSIG 1

#define SHARED_FLAGS (K_CLONE_VM | K_CLONE_FS | K_CLONE_FILES | K_CLONE_SIGHAND)
#define GROUP_FLAGS (SHARED_FLAGS | K_CLONE_THREAD | K_CLONE_SYSVSEM)

#define THREAD_STACK_SIZE (64 * 1024)

/* The asynchronous signals the program's main thread handles, never the
 * other threads (kernel numbers). */
static const int blockedSignals[] = {
	1 /* HUP */, 2 /* INT */, 3 /* QUIT */, 13 /* PIPE */, 14 /* ALRM */,
	15 /* TERM */, 17 /* CHLD */, 26 /* VTALRM */, 27 /* PROF */, 28 /* WINCH */
};

/* gettid (224) gives each task its own id even inside a thread group;
 * a kernel without it answers -ENOSYS, and then getpid, which differs
 * between tasks made the LinuxThreads way, is used. */
static long sysGettid(void)
{
	register long r0 __asm__("r0");
	__asm__ __volatile__("swi 0x900000 + 224" : "=r"(r0) : : "memory");
	return r0;
}

static long sysPrctl(long option, long value)
{
	register long r0 __asm__("r0") = option;
	register long r1 __asm__("r1") = value;
	__asm__ __volatile__("swi 0x900000 + 172" : "+r"(r0) : "r"(r1) : "memory");
	return r0;
}

static const char finishedByte = 1;

/* Writes the byte that says the thread is finished, then exits, all in
 * registers: once the byte is written the stack may be freed. */
static void finish(int fd) __attribute__((noreturn));
static void finish(int fd)
{
	register long r0 __asm__("r0") = fd;
	register const char *r1 __asm__("r1") = &finishedByte;
	register long r2 __asm__("r2") = 1;
	__asm__ __volatile__(
		"swi 0x900000 + 4\n\t"  /* write(fd, &finishedByte, 1) */
		"mov r0, #0\n\t"
		"swi 0x900000 + 1\n\t"  /* exit(0) */
		"b .\n"
		: : "r"(r0), "r"(r1), "r"(r2) : "memory");
	__builtin_unreachable();
}

static int RunThread(void *data)
{
	SDL_Thread *thread = (SDL_Thread *)data;
	if ( ! thread->handle.grouped ) {
		/* A task of its own would outlive a creator that exits without
		   waiting for it. */
		sysPrctl(K_PR_SET_PDEATHSIG, K_SIGKILL);
	}
	SDL_RunThread(thread->handle.args);
	finish(thread->handle.done[1]);
}

int SDL_SYS_CreateThread(SDL_Thread *thread, void *args)
{
	SYS_ThreadHandle *handle = &thread->handle;
	char *top;
	long pid;

	handle->args = args;
	handle->grouped = 0;
	handle->killed = 0;
	handle->stack = SDL_malloc(THREAD_STACK_SIZE);
	if ( handle->stack == NULL ) {
		SDL_OutOfMemory();
		return -1;
	}
	if ( pipe(handle->done) != 0 ) {
		SDL_free(handle->stack);
		SDL_SetError("Couldn't create a thread's pipe");
		return -1;
	}
	top = (char *)handle->stack + THREAD_STACK_SIZE;
	top = (char *)((size_t)top & ~(size_t)7);

	pid = __sys_clone(SHARED_FLAGS, top, RunThread, thread);
	if ( pid == -K_EINVAL ) {
		handle->grouped = 1;
		pid = __sys_clone(GROUP_FLAGS, top, RunThread, thread);
	}
	if ( pid < 0 ) {
		close(handle->done[0]);
		close(handle->done[1]);
		SDL_free(handle->stack);
		SDL_SetError("Not enough resources to create thread");
		return -1;
	}
	handle->pid = pid;
	return 0;
}

void SDL_SYS_SetupThread(void)
{
	unsigned long mask[2] = { 0, 0 };
	size_t i;
	for ( i = 0; i < sizeof blockedSignals / sizeof blockedSignals[0]; ++i ) {
		mask[0] |= 1UL << (blockedSignals[i] - 1);
	}
	__sys_rt_sigprocmask(K_SIG_BLOCK, mask, NULL, sizeof mask);
}

Uint32 SDL_ThreadID(void)
{
	static int noGettid = 0;
	if ( ! noGettid ) {
		const long id = sysGettid();
		if ( id > 0 ) {
			return (Uint32)id;
		}
		noGettid = 1;
	}
	return (Uint32)__sys_getpid();
}

void SDL_SYS_WaitThread(SDL_Thread *thread)
{
	SYS_ThreadHandle *handle = &thread->handle;
	int reaped = 0;
	int stackFree = 1;

	if ( ! handle->grouped ) {
		int status;
		long result;
		do {
			result = __sys_wait4(handle->pid, &status, K_WCLONE, NULL);
		} while ( result == -K_EINTR );
		/* Only the creator may reap; another thread waits on the pipe. */
		reaped = (result == handle->pid);
	}
	if ( ! reaped ) {
		if ( handle->killed ) {
			/* No byte will come; the task may still be dying on its
			   stack, which is therefore left allocated. */
			stackFree = 0;
		} else {
			char byte;
			long got;
			do {
				got = __sys_read(handle->done[0], &byte, 1);
			} while ( got == -K_EINTR );
		}
	}
	close(handle->done[0]);
	close(handle->done[1]);
	if ( stackFree ) {
		SDL_free(handle->stack);
	}
	handle->stack = NULL;
}

void SDL_SYS_KillThread(SDL_Thread *thread)
{
	SYS_ThreadHandle *handle = &thread->handle;
	/* In a thread group SIGKILL would end the whole program: such a
	   thread is left to finish by itself. */
	if ( ! handle->grouped ) {
		if ( __sys_kill(handle->pid, K_SIGKILL) == 0 ) {
			handle->killed = 1;
		}
	}
}
