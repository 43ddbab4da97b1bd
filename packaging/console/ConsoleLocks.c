/* newlib's locks (malloc, stdio, atexit, the environment) for a program
 * with threads: SDL's sound and timer threads run beside the game's, and
 * newlib would otherwise let them into malloc's free lists together. Each
 * lock is a word taken with swp, which is atomic on the console's single
 * core; a thread that finds it taken yields its turn. A recursive lock
 * knows its owner by the kernel's task id.
 *
 * The compiler's atomic calls (__sync_*, which libc++ asks for) take such a
 * lock too: ARMv4T has no exclusive loads and stores, and the 2.4 kernel no
 * helper page for them. */
#include <stdlib.h>
#include <sys/lock.h>

long __sys_sched_yield(void);
long __sys_getpid(void);

struct __lock {
    volatile unsigned long taken;
    long owner;      /* a recursive lock's holder, 0 when free */
    unsigned depth;  /* how many times the holder has taken it */
};

struct __lock __lock___sinit_recursive_mutex;
struct __lock __lock___sfp_recursive_mutex;
struct __lock __lock___atexit_recursive_mutex;
struct __lock __lock___at_quick_exit_mutex;
struct __lock __lock___malloc_recursive_mutex;
struct __lock __lock___env_recursive_mutex;
struct __lock __lock___tz_mutex;
struct __lock __lock___dd_hash_mutex;
struct __lock __lock___arc4random_mutex;

/* The calling task's id: gettid (224), or getpid where the kernel has no
 * gettid (then threads made the LinuxThreads way are tasks of their own). */
static long taskId(void)
{
    static int noGettid = 0;
    if (!noGettid) {
        register long r0 __asm__("r0");
        __asm__ __volatile__("swi 0x900000 + 224" : "=r"(r0) : : "memory");
        if (r0 > 0) {
            return r0;
        }
        noGettid = 1;
    }
    return __sys_getpid();
}

static int tryTake(struct __lock* lock)
{
    unsigned long was;
    __asm__ __volatile__("swp %0, %1, [%2]" : "=&r"(was) : "r"(1UL), "r"(&lock->taken) : "memory");
    return was == 0;
}

static void take(struct __lock* lock)
{
    while (!tryTake(lock)) {
        __sys_sched_yield();
    }
}

static void give(struct __lock* lock)
{
    __asm__ __volatile__("" ::: "memory");
    lock->taken = 0;
}

static int tryTakeRecursive(struct __lock* lock, long self)
{
    if (lock->owner == self) {
        ++lock->depth;
        return 1;
    }
    if (!tryTake(lock)) {
        return 0;
    }
    lock->owner = self;
    lock->depth = 1;
    return 1;
}

void __retarget_lock_init(_LOCK_T* lock)
{
    *lock = calloc(1, sizeof **lock);
}

void __retarget_lock_init_recursive(_LOCK_T* lock)
{
    __retarget_lock_init(lock);
}

void __retarget_lock_close(_LOCK_T lock)
{
    free(lock);
}

void __retarget_lock_close_recursive(_LOCK_T lock)
{
    free(lock);
}

/* A lock that could not be made (calloc failed) locks nothing. */
void __retarget_lock_acquire(_LOCK_T lock)
{
    if (lock != NULL) {
        take(lock);
    }
}

int __retarget_lock_try_acquire(_LOCK_T lock)
{
    return lock == NULL || tryTake(lock);
}

void __retarget_lock_release(_LOCK_T lock)
{
    if (lock != NULL) {
        give(lock);
    }
}

void __retarget_lock_acquire_recursive(_LOCK_T lock)
{
    long self;
    if (lock == NULL) {
        return;
    }
    self = taskId();
    while (!tryTakeRecursive(lock, self)) {
        __sys_sched_yield();
    }
}

int __retarget_lock_try_acquire_recursive(_LOCK_T lock)
{
    return lock == NULL || tryTakeRecursive(lock, taskId());
}

void __retarget_lock_release_recursive(_LOCK_T lock)
{
    if (lock != NULL && --lock->depth == 0) {
        lock->owner = 0;
        give(lock);
    }
}

/* The compiler's compare-and-swap, for each size it asks for. The functions
 * are defined under other names and given the compiler's by asm labels: C
 * may not define a builtin's name. */
static struct __lock atomics;

#define COMPARE_AND_SWAP(size, type)                                                     \
    type valCompareAndSwap##size(volatile type* at, type expected, type wanted)        \
        __asm__("__sync_val_compare_and_swap_" #size);                                 \
    type valCompareAndSwap##size(volatile type* at, type expected, type wanted)        \
    {                                                                                  \
        type was;                                                                      \
        take(&atomics);                                                                \
        was = *at;                                                                     \
        if (was == expected) {                                                         \
            *at = wanted;                                                              \
        }                                                                              \
        give(&atomics);                                                                \
        return was;                                                                    \
    }                                                                                  \
    _Bool boolCompareAndSwap##size(volatile type* at, type expected, type wanted)      \
        __asm__("__sync_bool_compare_and_swap_" #size);                                \
    _Bool boolCompareAndSwap##size(volatile type* at, type expected, type wanted)      \
    {                                                                                  \
        return valCompareAndSwap##size(at, expected, wanted) == expected;              \
    }

COMPARE_AND_SWAP(1, unsigned char)
COMPARE_AND_SWAP(2, unsigned short)
COMPARE_AND_SWAP(4, unsigned int)

/* One core: a compiler barrier is all the order there is to keep. */
void synchronize(void) __asm__("__sync_synchronize");
void synchronize(void) { __asm__ __volatile__("" ::: "memory"); }
