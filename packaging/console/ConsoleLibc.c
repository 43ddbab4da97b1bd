/* The console's C library below newlib: start-up, and the calls newlib and
 * the game's POSIX code need, on the Linux 2.4 system calls of
 * ConsoleSyscalls.S. Where newlib's values differ from the kernel's (open
 * flags, struct stat, signal actions, a few errno numbers) they are turned
 * into each other here. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

/* Carries a program from its first C code to its exit and turns C library calls into kernel calls.
   Most functions follow one path: arguments are converted where the two sides differ, the raw
   system call runs, and its result goes through checked(), which splits it into a return value and
   errno. Results that carry flags, file details or signal masks are converted back only after that
   check, since a failed call leaves nothing to convert. The state kept here is small: environ, set
   at start-up and used by execv, and the heap end remembered by _sbrk. */
extern char** environ;
int main(int argc, char** argv, char** envp);

/* ------------------------------------------------------------ system calls */
long __sys_exit(long status);
/* These calls hand back the kernel's raw result: a failure is a negative error number and errno
   stays untouched. Callers that report errors therefore wrap them in checked(). */
long __sys_read(long fd, void* buffer, long count);
long __sys_write(long fd, const void* buffer, long count);
long __sys_open(const char* path, long flags, long mode);
long __sys_close(long fd);
long __sys_link(const char* from, const char* to);
long __sys_unlink(const char* path);
long __sys_execve(const char* path, char* const* argv, char* const* envp);
long __sys_chdir(const char* path);
long __sys_getpid(void);
long __sys_access(const char* path, long mode);
long __sys_sync(void);
long __sys_kill(long pid, long signal);
long __sys_rename(const char* from, const char* to);
long __sys_mkdir(const char* path, long mode);
long __sys_dup(long fd);
long __sys_pipe(int* fds);
long __sys_times(struct tms* buffer);
/* Unlike its neighbours this returns the resulting heap end, not an error number, so failure shows
   only by comparing it with the end asked for. */
long __sys_brk(void* end);
long __sys_ioctl(long fd, unsigned long request, void* argument);
long __sys_dup2(long fd, long to);
long __sys_gettimeofday(struct timeval* now, void* zone);
long __sys_munmap(void* start, size_t length);
long __sys_ftruncate(long fd, unsigned long length);
/* The offset travels as two 32-bit halves and the new position comes back through the result
   pointer; the return value only tells success or failure. */
long __sys_llseek(long fd, unsigned long high, unsigned long low, long long* result, long whence);
long __sys_select(long count, void* readable, void* writable, void* failed, struct timeval* timeout);
long __sys_sched_yield(void);
long __sys_nanosleep(const struct timespec* wanted, struct timespec* left);
long __sys_rt_sigaction(long signal, const void* action, void* before, size_t maskSize);
long __sys_rt_sigprocmask(long how, const void* set, void* before, size_t maskSize);
long __sys_getcwd(char* buffer, size_t size);
/* The last argument counts 4096-byte pages, not bytes. */
long __sys_mmap2(void* start, size_t length, long protection, long flags, long fd, unsigned long page);
long __sys_stat64(const char* path, void* buffer);
long __sys_lstat64(const char* path, void* buffer);
long __sys_fstat64(long fd, void* buffer);
long __sys_fcntl64(long fd, long command, long argument);
/* Never called from here: sigaction gives its address to the kernel as the place a signal handler
   returns to. */
void __console_sigreturn(void);

/* The kernel's errno numbers above 34 are not newlib's. */
static int newlibErrno(long kernel)
{
    /* Indexed by the kernel's number minus 35, so the order matters: 35 gives EDEADLK, 38 gives
       ENOSYS and 40 gives ELOOP. Numbers outside the table pass through unchanged. */
    static const int ABOVE_34[] = {EDEADLK, ENAMETOOLONG, ENOLCK, ENOSYS, ENOTEMPTY, ELOOP};
    if (kernel >= 35 && kernel < 35 + (long)(sizeof ABOVE_34 / sizeof ABOVE_34[0])) {
        return ABOVE_34[kernel - 35];
    }
    return (int)kernel;
}

/* A kernel result: -4095..-1 is an error. */
static long checked(long result)
{
    /* Only this narrow range counts as failure, because a valid result can be negative as a long:
       an address from mmap in the upper half of memory is one. A raw -2 sets errno to 2 and
       returns -1, while -4096 is returned as it is. */
    if (result < 0 && result > -4096) {
        errno = newlibErrno(-result);
        return -1;
    }
    return result;
}

/* ------------------------------------------------------------ start-up */
extern void (*__preinit_array_start[])(void);
extern void (*__preinit_array_end[])(void);
extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);

/* Runs once, before any other C code of the program. The linker supplies the bounds of both
   arrays, and an empty array simply skips its loop. */
void __console_start(int argc, char** argv, char** envp)
{
    size_t i;
    /* Set before the constructors run, so that they can already read the environment. */
    environ = envp;
    for (i = 0; i < (size_t)(__preinit_array_end - __preinit_array_start); ++i) {
        __preinit_array_start[i]();
    }
    /* This array holds the constructors of static objects, which must be finished before main. The
       preinit entries have to come before them. */
    for (i = 0; i < (size_t)(__init_array_end - __init_array_start); ++i) {
        __init_array_start[i]();
    }
    /* Going through exit rather than _exit runs the atexit handlers and flushes the stdio buffers. */
    exit(main(argc, argv, envp));
}

/* Must not return, as its callers have no code to continue with; the loop holds to that even if
   the system call came back. */
void _exit(int status)
{
    for (;;) {
        __sys_exit(status);
    }
}

/* ------------------------------------------------------------ files */
/* newlib's open flags and the kernel's (ARM) for the same meaning. */
static const struct {
    int newlib;
    long kernel;
} OPEN_FLAGS[] = {
    {O_CREAT, 0100}, {O_EXCL, 0200}, {O_NOCTTY, 0400}, {O_TRUNC, 01000},
    {O_APPEND, 02000}, {O_NONBLOCK, 04000}, {O_SYNC, 010000},
};
#define OPEN_FLAG_COUNT (sizeof OPEN_FLAGS / sizeof OPEN_FLAGS[0])

/* The access mode in the low bits has the same values on both sides and is copied; the other flags
   are matched through the table. O_WRONLY with O_CREAT and O_TRUNC becomes octal 1 + 0100 + 01000
   = 01101. A flag without a table row is dropped, so support for a new one starts with a row
   there. */
static long kernelOpenFlags(int flags)
{
    long kernel = flags & O_ACCMODE;
    size_t i;
    for (i = 0; i < OPEN_FLAG_COUNT; ++i) {
        if (flags & OPEN_FLAGS[i].newlib) {
            kernel |= OPEN_FLAGS[i].kernel;
        }
    }
    return kernel;
}

/* The reverse mapping, used for F_GETFL. Kernel bits without a row are dropped here too. */
static int newlibOpenFlags(long kernel)
{
    int flags = (int)(kernel & O_ACCMODE);
    size_t i;
    for (i = 0; i < OPEN_FLAG_COUNT; ++i) {
        if (kernel & OPEN_FLAGS[i].kernel) {
            flags |= OPEN_FLAGS[i].newlib;
        }
    }
    return flags;
}

int _open(const char* path, int flags, ...)
{
    long mode = 0;
    long fd;
    /* The caller passes a mode only together with O_CREAT; reading it otherwise would fetch an
       argument that is not there. */
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    fd = checked(__sys_open(path, kernelOpenFlags(flags), mode));
    /* The 2.4 kernel has no O_CLOEXEC. */
    if (fd >= 0 && (flags & O_CLOEXEC)) {
        /* O_CLOEXEC has no row in the flag table, so the open above ignored it and the descriptor
           is marked in a second call. */
        __sys_fcntl64(fd, F_SETFD, FD_CLOEXEC);
    }
    return (int)fd;
}

/* newlib's own fcntl only says ENOSYS: this one is linked first. */
int fcntl(int fd, int command, ...)
{
    long argument;
    long result;
    va_list arguments;
    va_start(arguments, command);
    argument = va_arg(arguments, long);
    va_end(arguments);
    /* Only the two status-flag commands carry open flags, so only they are converted: F_SETFL on
       the way in, F_GETFL on the way out. The command number itself goes to the kernel unchanged. */
    if (command == F_SETFL) {
        argument = kernelOpenFlags((int)argument);
    }
    result = checked(__sys_fcntl64(fd, command, argument));
    /* A failed call returned -1, which has every bit set and would turn into a plausible set of
       flags if converted. */
    if (command == F_GETFL && result >= 0) {
        result = newlibOpenFlags(result);
    }
    return (int)result;
}

int _fcntl(int fd, int command, int argument) { return fcntl(fd, command, argument); }

int _read(int fd, void* buffer, size_t count) { return (int)checked(__sys_read(fd, buffer, (long)count)); }
int _write(int fd, const void* buffer, size_t count) { return (int)checked(__sys_write(fd, buffer, (long)count)); }
int _close(int fd) { return (int)checked(__sys_close(fd)); }
int _unlink(const char* path) { return (int)checked(__sys_unlink(path)); }
int _link(const char* from, const char* to) { return (int)checked(__sys_link(from, to)); }
int _rename(const char* from, const char* to) { return (int)checked(__sys_rename(from, to)); }

off_t _lseek(int fd, off_t offset, int whence)
{
    long long result = 0;
    const long long wide = offset;
    /* The offset is widened first so that its sign fills the upper half: -1 goes over as two
       halves of all ones, which the kernel joins to -1 again. */
    if (checked(__sys_llseek(fd, (unsigned long)(wide >> 32), (unsigned long)wide, &result, whence)) < 0) {
        return -1;
    }
    /* A position that does not survive the cast to off_t is reported as EOVERFLOW instead of being
       returned cut short. */
    if (result != (off_t)result) {
        errno = EOVERFLOW;
        return -1;
    }
    return (off_t)result;
}

/* The kernel's struct stat64 in the old ABI, where 64-bit members sit on
 * 4-byte boundaries (96 bytes). */
struct KernelStat64 {
    unsigned long long dev;
    unsigned char pad0[4];
    unsigned long shortIno;
    unsigned int mode;
    unsigned int links;
    unsigned long uid;
    unsigned long gid;
    unsigned long long rdev;
    unsigned char pad3[4];
    long long size;
    unsigned long blockSize;
    unsigned long long blocks;
    unsigned long atime, atimeNsec, mtime, mtimeNsec, ctime, ctimeNsec;
    unsigned long long ino;
};
/* Stops the build with a negative array size if the layout drifts. With 8-byte alignment, for
   instance, size and blocks would each move up by 4 and the struct would take 104 bytes. */
typedef char KernelStat64IsOldAbi[sizeof(struct KernelStat64) == 96 ? 1 : -1];

/* Shared end of the three stat calls. It takes the raw result along with the struct, because the
   struct holds nothing usable unless the call succeeded. */
static int newlibStat(long result, const struct KernelStat64* from, struct stat* to)
{
    if (checked(result) < 0) {
        return -1;
    }
    /* Clears the members that have no counterpart below; the kernel's nanoseconds are not carried
       over. */
    memset(to, 0, sizeof *to);
    to->st_dev = (dev_t)from->dev;
    to->st_ino = (ino_t)from->ino;
    to->st_mode = from->mode; /* S_IF* and permission bits are the kernel's */
    to->st_nlink = (nlink_t)from->links;
    to->st_uid = (uid_t)from->uid;
    to->st_gid = (gid_t)from->gid;
    to->st_rdev = (dev_t)from->rdev;
    to->st_size = (off_t)from->size;
    to->st_blksize = (blksize_t)from->blockSize;
    to->st_blocks = (blkcnt_t)from->blocks;
    to->st_atime = (time_t)from->atime;
    to->st_mtime = (time_t)from->mtime;
    to->st_ctime = (time_t)from->ctime;
    /* Tested after the copy, so on EOVERFLOW the other members are already filled in although the
       call reports failure. */
    if (from->size != (off_t)from->size) {
        errno = EOVERFLOW;
        return -1;
    }
    return 0;
}

int _stat(const char* path, struct stat* buffer)
{
    struct KernelStat64 kernel;
    return newlibStat(__sys_stat64(path, &kernel), &kernel, buffer);
}

int lstat(const char* path, struct stat* buffer)
{
    struct KernelStat64 kernel;
    return newlibStat(__sys_lstat64(path, &kernel), &kernel, buffer);
}

int _fstat(int fd, struct stat* buffer)
{
    struct KernelStat64 kernel;
    return newlibStat(__sys_fstat64(fd, &kernel), &kernel, buffer);
}

/* Only a terminal answers this request, so success is the answer and the bytes received are not
   looked at. Any failure is reported as ENOTTY, whatever the kernel said. */
int _isatty(int fd)
{
    unsigned char termios[64]; /* TCGETS fills a struct termios */
    if (checked(__sys_ioctl(fd, 0x5401, termios)) < 0) {
        errno = ENOTTY;
        return 0;
    }
    return 1;
}

/* Always reads one pointer-sized argument and passes it on unread; its meaning depends on the
   request. */
int ioctl(int fd, unsigned long request, ...)
{
    void* argument;
    va_list arguments;
    va_start(arguments, request);
    argument = va_arg(arguments, void*);
    va_end(arguments);
    return (int)checked(__sys_ioctl(fd, request, argument));
}

int access(const char* path, int mode) { return (int)checked(__sys_access(path, mode)); }
int chdir(const char* path) { return (int)checked(__sys_chdir(path)); }
int mkdir(const char* path, mode_t mode) { return (int)checked(__sys_mkdir(path, mode)); }
int dup(int fd) { return (int)checked(__sys_dup(fd)); }
int dup2(int fd, int to) { return (int)checked(__sys_dup2(fd, to)); }
int pipe(int fds[2]) { return (int)checked(__sys_pipe(fds)); }
/* A recording cut back to its last whole line after a full disk. */
int ftruncate(int fd, off_t length) { return (int)checked(__sys_ftruncate(fd, (unsigned long)length)); }
void sync(void) { __sys_sync(); }

char* getcwd(char* buffer, size_t size)
{
    /* The system call returns a length, the C function the buffer, so only the sign of the result
       is used. */
    return checked(__sys_getcwd(buffer, size)) < 0 ? NULL : buffer;
}

void* mmap(void* start, size_t length, int protection, int flags, int fd, off_t offset)
{
    long result;
    /* The kernel call can express only whole pages: 8192 becomes page 2, while 100 has no page
       number and fails with EINVAL before any call is made. */
    if (offset & 4095) {
        errno = EINVAL;
        return (void*)-1;
    }
    result = checked(__sys_mmap2(start, length, protection, flags, fd, (unsigned long)offset >> 12));
    return result == -1 ? (void*)-1 : (void*)result;
}

int munmap(void* start, size_t length) { return (int)checked(__sys_munmap(start, length)); }

/* Linux writes the time left into timeout, so a caller that loops must set it again before each
   call. */
int select(int count, fd_set* readable, fd_set* writable, fd_set* failed, struct timeval* timeout)
{
    return (int)checked(__sys_select(count, readable, writable, failed, timeout));
}

/* ------------------------------------------------------------ processes */
int _getpid(void) { return (int)__sys_getpid(); }
int _kill(int pid, int signal) { return (int)checked(__sys_kill(pid, signal)); }
int raise(int signal) { return _kill(_getpid(), signal); }

/* On success the new program replaces this one, so a return means failure with errno set. */
int _execve(const char* path, char* const argv[], char* const envp[])
{
    return (int)checked(__sys_execve(path, argv, envp));
}

int execv(const char* path, char* const argv[]) { return _execve(path, argv, environ); }

/* Gathers the arguments into an array for execv. Up to 16 fit, the program name included, and the
   array has one more slot for the closing NULL. */
int execl(const char* path, const char* argument, ...)
{
    enum { MOST = 16 };
    char* argv[MOST + 1];
    int count = 0;
    va_list arguments;
    va_start(arguments, argument);
    while (argument != NULL && count < MOST) {
        argv[count++] = (char*)argument;
        argument = va_arg(arguments, const char*);
    }
    va_end(arguments);
    /* The loop stopped on a full array with a seventeenth argument in hand. Failing is better than
       starting the program with a shortened list. */
    if (argument != NULL) {
        errno = E2BIG;
        return -1;
    }
    argv[count] = NULL;
    return execv(path, argv);
}

/* Always refuses. That is why _wait can answer ECHILD without asking the kernel: this library
   starts no child to wait for. */
int _fork(void)
{
    errno = ENOSYS;
    return -1;
}

int _wait(int* status)
{
    (void)status;
    errno = ECHILD;
    return -1;
}

int sched_yield(void) { return (int)checked(__sys_sched_yield()); }

/* ------------------------------------------------------------ time */
int _gettimeofday(struct timeval* now, void* zone) { return (int)checked(__sys_gettimeofday(now, zone)); }
clock_t _times(struct tms* buffer) { return (clock_t)checked(__sys_times(buffer)); }

int nanosleep(const struct timespec* wanted, struct timespec* left)
{
    return (int)checked(__sys_nanosleep(wanted, left));
}

/* Split into seconds and a remainder because the kernel rejects a nanosecond part of a full second
   or more: 2500000 becomes 2 s and 500000000 ns. */
int usleep(useconds_t microseconds)
{
    struct timespec wanted;
    wanted.tv_sec = (time_t)(microseconds / 1000000);
    wanted.tv_nsec = (long)(microseconds % 1000000) * 1000;
    return nanosleep(&wanted, NULL);
}

unsigned sleep(unsigned seconds)
{
    struct timespec wanted, left;
    wanted.tv_sec = (time_t)seconds;
    wanted.tv_nsec = 0;
    /* A signal handler can end the sleep early; the whole seconds still to go are then returned,
       so 2.7 s left gives 2. */
    if (nanosleep(&wanted, &left) != 0) {
        return (unsigned)left.tv_sec;
    }
    return 0;
}

/* ------------------------------------------------------------ memory */
void* _sbrk(ptrdiff_t increment)
{
    /* The heap end as last set here. It is asked for once and then trusted, so nothing else in the
       program may move it. */
    static char* end = NULL;
    char* before;
    if (end == NULL) {
        end = (char*)__sys_brk(NULL);
    }
    before = end;
    if (increment != 0) {
        char* wanted = end + increment;
        char* got = (char*)__sys_brk(wanted);
        /* On refusal the kernel returns the old end, which differs from the one wanted. The
           remembered end then stays as it was, and a later smaller request can still succeed. */
        if (got != wanted) {
            errno = ENOMEM;
            return (void*)-1;
        }
        end = got;
    }
    return before;
}

/* Returns the error number itself instead of setting errno, and leaves the caller's pointer alone
   on failure. */
int posix_memalign(void** memory, size_t alignment, size_t size)
{
    void* got;
    /* A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16, so
       24 is refused. Zero already fails the size test. */
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    got = memalign(alignment, size);
    if (got == NULL) {
        return ENOMEM;
    }
    *memory = got;
    return 0;
}

/* ------------------------------------------------------------ signals */
/* newlib's sigset_t holds signal n at bit n, the kernel's at bit n - 1. */
static unsigned long kernelMask(sigset_t mask) { return (unsigned long)mask >> 1; }
/* Signal 2 is bit 2 (value 4) for newlib and bit 1 (value 2) for the kernel, so one shift each way
   converts a whole mask. */
static sigset_t newlibMask(unsigned long mask) { return (sigset_t)(mask << 1); }

/* The kernel's struct sigaction, with its own 64-bit mask. */
struct KernelSigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)(void);
    /* Two 32-bit words make the 8 bytes given as the mask size in the calls below; the two must
       agree. The masks converted here fill only the first word. */
    unsigned long mask[2];
};

/* Tells the kernel that the restorer member is filled in and that handlers return through it. */
#define KERNEL_SA_RESTORER 0x04000000UL

int sigaction(int signal, const struct sigaction* action, struct sigaction* before)
{
    struct KernelSigaction kernelAction, kernelBefore;
    long result;
    if (action != NULL) {
        kernelAction.handler = action->sa_handler;
        /* Built from nothing, so flags of the caller other than SA_NOCLDSTOP do not reach the
           kernel. Handlers thus stay installed after a signal, and a blocking call they interrupt
           can fail with EINTR. */
        kernelAction.flags = KERNEL_SA_RESTORER;
        if (action->sa_flags & SA_NOCLDSTOP) {
            kernelAction.flags |= 1;
        }
        kernelAction.restorer = __console_sigreturn;
        kernelAction.mask[0] = kernelMask(action->sa_mask);
        kernelAction.mask[1] = 0;
    }
    /* A NULL action only queries and a NULL before asks for nothing back; both are passed on as
       NULL so that the kernel skips that half. */
    result = checked(__sys_rt_sigaction(signal, action != NULL ? &kernelAction : NULL,
        before != NULL ? &kernelBefore : NULL, 8));
    if (result == 0 && before != NULL) {
        memset(before, 0, sizeof *before);
        before->sa_handler = kernelBefore.handler;
        before->sa_mask = newlibMask(kernelBefore.mask[0]);
        before->sa_flags = (int)(kernelBefore.flags & 1);
    }
    return (int)result;
}

_sig_func_ptr signal(int number, _sig_func_ptr handler)
{
    struct sigaction action, before;
    /* Gives an empty mask and no flags: while the handler runs, only its own signal is blocked. */
    memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    if (sigaction(number, &action, &before) != 0) {
        return SIG_ERR;
    }
    return before.sa_handler;
}

int sigprocmask(int how, const sigset_t* set, sigset_t* before)
{
    /* newlib numbers SIG_SETMASK, SIG_BLOCK, SIG_UNBLOCK 0, 1, 2; the kernel
     * numbers SIG_BLOCK, SIG_UNBLOCK, SIG_SETMASK 0, 1, 2. */
    const long kernelHow = how == SIG_BLOCK ? 0 : how == SIG_UNBLOCK ? 1 : 2;
    unsigned long kernelSet[2], kernelBefore[2];
    long result;
    if (set != NULL) {
        kernelSet[0] = kernelMask(*set);
        kernelSet[1] = 0;
    }
    result = checked(__sys_rt_sigprocmask(kernelHow, set != NULL ? kernelSet : NULL,
        before != NULL ? kernelBefore : NULL, 8));
    if (result == 0 && before != NULL) {
        *before = newlibMask(kernelBefore[0]);
    }
    return (int)result;
}
