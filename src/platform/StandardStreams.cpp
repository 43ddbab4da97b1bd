/*
 * Finds which of descriptors 0 to 2 are closed and plugs them with /dev/null, so that a file
 * opened later cannot land on one and receive stray output. For a tool, a closed output or error
 * stream is reported as failure, while closed input alone is filled.
 */
#include "StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

const int STANDARD_STREAMS = 3;

bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

}  // namespace

int closedStandardStreams()
{
    int closed = 0;
    for (int fd = 0; fd < STANDARD_STREAMS; ++fd) {
        if (!isOpen(fd)) {
            // One bit a descriptor: 0 and 2 closed give 1 | 4 = 5.
            closed |= 1 << fd;
        }
    }
    return closed;
}

bool fillClosedStandardStreams()
{
    // Each open takes the lowest free descriptor: the closed ones, in order.
    for (int fd = 0; fd < STANDARD_STREAMS; ++fd) {
        if (isOpen(fd)) {
            continue;
        }
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0) {
                close(opened);
            }
            return false;
        }
    }
    return true;
}

bool toolStreamsReady(const char* program)
{
    const int closed = closedStandardStreams();
    const int output = 1 << STDOUT_FILENO;
    const int error = 1 << STDERR_FILENO;
    if ((closed & (output | error)) == 0) {
        return fillClosedStandardStreams();
    }
    char message[256];
    const int length = std::snprintf(message, sizeof message, "%s: %s is closed\n", program,
                                     (closed & output) != 0 ? "standard output" : "standard error");
    const int fd = (closed & error) == 0 ? STDERR_FILENO : STDOUT_FILENO;
    // snprintf returns the untruncated length, so a longer message is cut to 255 bytes. With both
    // streams closed, fd is standard output and nothing is written.
    if (length > 0 && (closed & (1 << fd)) == 0 &&
        write(fd, message, static_cast<size_t>(length) < sizeof message ? static_cast<size_t>(length)
                                                                          : sizeof message - 1) < 0) {
        // Nowhere left to say it: the exit status alone tells.
    }
    return false;
}
