/*
 * Binds a handheld program to the oldest glibc symbols of its port
 * (ORV_GLIBC_FLOOR: GLIBC_2.17 on aarch64, GLIBC_2.4 on armhf), so that it
 * runs on the firmwares' C libraries (glibc 2.28 to 2.31 and later) although
 * Debian 12's compiler and C library build it. Linked into every program of
 * the handheld build with
 *   -Wl,--wrap=__libc_start_main -Wl,--wrap=stat -Wl,--wrap=fstat
 *   -Wl,--wrap=fcntl
 * (CMakeLists.txt), the symbols that glibc 2.34, 2.33 and (on 32-bit ARM)
 * 2.28 gave new versions.
 */

#include <stdarg.h>
#include <stddef.h>
#include <sys/stat.h>

#ifndef ORV_GLIBC_FLOOR
#error "ORV_GLIBC_FLOOR names the port's oldest glibc version, e.g. \"GLIBC_2.17\""
#endif

typedef int (*MainFunction)(int, char**, char**);
typedef void (*InitFunction)(int, char**, char**);
typedef void (*PlainFunction)(void);

/* The start routine as every glibc since the port's first has it. Since
 * glibc 2.34 the program's start code passes no init function and the C
 * library runs the program's constructors itself; before 2.34 the C library
 * calls the init function it is given and nothing else, so a program that
 * passed none there would start without its static constructors. */
int orvFloorStartMain(MainFunction main, int argc, char** argv, InitFunction init,
                      PlainFunction fini, PlainFunction rtldFini, void* stackEnd);
__asm__(".symver orvFloorStartMain, __libc_start_main@" ORV_GLIBC_FLOOR);

/* What the linker and the start files (crti.o) define for the program. */
extern void _init(void);
extern InitFunction __init_array_start[];
extern InitFunction __init_array_end[];

/* The program's own init: what the C library runs for a program started
 * the new way, and what glibc's start files ran before 2.34. The dynamic
 * linker runs the pre-init array either way. */
static void runProgramInit(int argc, char** argv, char** envp)
{
    size_t count = (size_t)(__init_array_end - __init_array_start);
    size_t i;
    _init();
    for (i = 0; i < count; ++i) {
        __init_array_start[i](argc, argv, envp);
    }
}

int __wrap___libc_start_main(MainFunction main, int argc, char** argv, InitFunction init,
                             PlainFunction fini, PlainFunction rtldFini, void* stackEnd)
{
    /* Debian 12's start code passes null for both; the program's
     * destructors are the dynamic linker's business in every version. */
    (void)init;
    (void)fini;
    return orvFloorStartMain(main, argc, argv, runProgramInit, NULL, rtldFini, stackEnd);
}

/* Before glibc 2.33, stat and fstat were header inlines that called __xstat
 * and __fxstat with the version of struct stat's layout: 0 on aarch64 (the
 * generic layout), 3 on 32-bit ARM (the kernel's stat, glibc's
 * _STAT_VER_LINUX). */
#if defined(__aarch64__)
#define ORV_STAT_VERSION 0
#elif defined(__arm__)
#define ORV_STAT_VERSION 3
#else
#error "no stat layout version for this CPU"
#endif

int orvFloorXstat(int version, const char* path, struct stat* info);
__asm__(".symver orvFloorXstat, __xstat@" ORV_GLIBC_FLOOR);

int __wrap_stat(const char* path, struct stat* info)
{
    return orvFloorXstat(ORV_STAT_VERSION, path, info);
}

int orvFloorFxstat(int version, int fd, struct stat* info);
__asm__(".symver orvFloorFxstat, __fxstat@" ORV_GLIBC_FLOOR);

int __wrap_fstat(int fd, struct stat* info)
{
    return orvFloorFxstat(ORV_STAT_VERSION, fd, info);
}

/* glibc 2.28 gave 32-bit ARM a new fcntl for 64-bit file locks; the first
 * one does the same for everything but those locks, which the game never
 * takes (it reads and sets a descriptor's flags). Every command's argument
 * fits a long on both CPUs. */
int orvFloorFcntl(int fd, int command, ...);
__asm__(".symver orvFloorFcntl, fcntl@" ORV_GLIBC_FLOOR);

int __wrap_fcntl(int fd, int command, ...)
{
    va_list arguments;
    long argument;
    va_start(arguments, command);
    argument = va_arg(arguments, long);
    va_end(arguments);
    return orvFloorFcntl(fd, command, argument);
}
