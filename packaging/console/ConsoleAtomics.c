/* The compiler's atomic calls (__sync_*) for the console. ARMv4T has no
 * exclusive loads and stores, and the 2.4 kernel no helper page for them, so
 * every call takes one lock made with swp, which is atomic on the console's
 * single core against threads and signal handlers alike. The functions are
 * defined under other names and given the compiler's by asm labels: C may
 * not define a builtin's name. */
long __sys_sched_yield(void);

/* Zero means free and one means held. Operations of every size share this one word, so two threads
   working on unrelated addresses still wait for each other. */
static volatile unsigned long atomicLock = 0;

/* Takes the lock by swapping in a one until the value that comes out is zero. It does not nest: a
   holder that called it again would wait for itself, so the code between lock and unlock must not
   use another of these operations. */
static void lockAtomics(void)
{
    unsigned long was;
    for (;;) {
        /* swp stores 1 and fetches the old word in one instruction, so two threads cannot both see
           zero. Storing 1 over a lock already held changes nothing, which makes a failed try
           harmless to repeat. The early-clobber mark keeps the result register apart from the
           address and the source, as swp requires, and the memory clobber keeps the guarded
           accesses from being moved above this point. */
        __asm__ __volatile__("swp %0, %1, [%2]" : "=&r"(was) : "r"(1UL), "r"(&atomicLock) : "memory");
        if (was == 0) {
            return;
        }
        /* On a single core the holder cannot run while this thread spins, so the rest of the time
           slice is given up before the next try. */
        __sys_sched_yield();
    }
}

/* Releases the lock, and may be called only by its holder. An ordinary word store is enough here,
   because nobody else changes the word from one to zero. */
static void unlockAtomics(void)
{
    /* The volatile store below does not order ordinary memory accesses around it; this barrier
       keeps the compiler from moving them past the release. */
    __asm__ __volatile__("" ::: "memory");
    atomicLock = 0;
}

/* Defines the operations for one operand size. Each has a separate prototype because GCC takes an
   asm label on a declaration, not on a definition. Compare-and-swap returns the old value: with 5
   stored, expecting 5 and wanting 9, it stores 9 and returns 5; with 7 stored it returns 7 and
   writes nothing. The bool form reads success from that result. Add-and-fetch repeats the sum on
   the value fetched under the lock, and the casts wrap it as the store did: an unsigned char 255
   plus 1 gives 0 in both places. */
#define COMPARE_AND_SWAP(size, type)                                                         \
    type valCompareAndSwap##size(volatile type* at, type expected, type wanted)            \
        __asm__("__sync_val_compare_and_swap_" #size);                                     \
    type valCompareAndSwap##size(volatile type* at, type expected, type wanted)            \
    {                                                                                      \
        type was;                                                                          \
        lockAtomics();                                                                     \
        was = *at;                                                                         \
        if (was == expected) {                                                             \
            *at = wanted;                                                                  \
        }                                                                                  \
        unlockAtomics();                                                                   \
        return was;                                                                        \
    }                                                                                      \
    _Bool boolCompareAndSwap##size(volatile type* at, type expected, type wanted)          \
        __asm__("__sync_bool_compare_and_swap_" #size);                                    \
    _Bool boolCompareAndSwap##size(volatile type* at, type expected, type wanted)          \
    {                                                                                      \
        return valCompareAndSwap##size(at, expected, wanted) == expected;                  \
    }                                                                                      \
    type fetchAndAdd##size(volatile type* at, type value)                                  \
        __asm__("__sync_fetch_and_add_" #size);                                            \
    type fetchAndAdd##size(volatile type* at, type value)                                  \
    {                                                                                      \
        type was;                                                                          \
        lockAtomics();                                                                     \
        was = *at;                                                                         \
        *at = (type)(was + value);                                                         \
        unlockAtomics();                                                                   \
        return was;                                                                        \
    }                                                                                      \
    type addAndFetch##size(volatile type* at, type value)                                  \
        __asm__("__sync_add_and_fetch_" #size);                                            \
    type addAndFetch##size(volatile type* at, type value)                                  \
    {                                                                                      \
        return (type)(fetchAndAdd##size(at, value) + value);                               \
    }                                                                                      \
    type lockTestAndSet##size(volatile type* at, type value)                               \
        __asm__("__sync_lock_test_and_set_" #size);                                        \
    type lockTestAndSet##size(volatile type* at, type value)                               \
    {                                                                                      \
        type was;                                                                          \
        lockAtomics();                                                                     \
        was = *at;                                                                         \
        *at = value;                                                                       \
        unlockAtomics();                                                                   \
        return was;                                                                        \
    }

/* The number becomes the suffix of the symbol and must be the size of the type in bytes, since the
   compiler picks the function by operand size. The expansion ends in a function body, so no
   semicolon follows. */
COMPARE_AND_SWAP(1, unsigned char)
COMPARE_AND_SWAP(2, unsigned short)
COMPARE_AND_SWAP(4, unsigned int)

/* One core: a compiler barrier is all the order there is to keep. */
void synchronize(void) __asm__("__sync_synchronize");
void synchronize(void) { __asm__ __volatile__("" ::: "memory"); }
