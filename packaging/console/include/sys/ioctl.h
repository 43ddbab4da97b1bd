/* ioctl on the console's Linux 2.4 kernel; the requests come from the
 * kernel's headers of each device. */
#ifndef CONSOLE_SYS_IOCTL_H
#define CONSOLE_SYS_IOCTL_H
#ifdef __cplusplus
extern "C" {
#endif
int ioctl(int fd, unsigned long request, ...);
#ifdef __cplusplus
}
#endif
#endif
