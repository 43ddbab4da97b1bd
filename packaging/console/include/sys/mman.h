/* Memory maps on the console's Linux 2.4 kernel (the ARM values). */
#ifndef CONSOLE_SYS_MMAN_H
#define CONSOLE_SYS_MMAN_H
#include <sys/types.h>
#ifdef __cplusplus
extern "C" {
#endif
#define PROT_NONE 0x0
#define PROT_READ 0x1
#define PROT_WRITE 0x2
#define PROT_EXEC 0x4
#define MAP_SHARED 0x01
#define MAP_PRIVATE 0x02
#define MAP_FIXED 0x10
#define MAP_ANONYMOUS 0x20
#define MAP_ANON MAP_ANONYMOUS
/* A failed mmap returns this and not NULL, so a test against NULL would miss the failure. */
#define MAP_FAILED ((void*)-1)
/* The offset must be a multiple of the page size; closing fd afterwards leaves the map in place. */
void* mmap(void* start, size_t length, int protection, int flags, int fd, off_t offset);
int munmap(void* start, size_t length);
#ifdef __cplusplus
}
#endif
#endif
