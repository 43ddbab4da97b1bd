/*
 * Opens first and checks afterwards, on the descriptor itself, then wraps it in a stdio stream,
 * which openRegularSource turns into an SDL source.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "PlatformBackend.h"

namespace {

const char* const NOT_REGULAR = "not a regular file";

void refuse(FileProblem& problem, int error)
{
    problem.reason = std::strerror(error);
    // ENOTDIR counts as missing too: with "a/b" where "a" is a plain file, nothing can have that
    // name.
    problem.missing = error == ENOENT || error == ENOTDIR;
}

}  // namespace

std::FILE* openRegularFile(const char* path, FileProblem& problem)
{
    problem.reason = 0;
    problem.missing = false;
    // O_NONBLOCK makes the open of a FIFO return at once; O_NOCTTY keeps a
    // terminal under the name from becoming ours.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        refuse(problem, errno);
        return 0;
    }
    struct stat info;
    // Asking the descriptor, not the path, judges the very file that will be read, even if the
    // name is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        // Comes before close, which may overwrite errno.
        refuse(problem, errno);
        close(fd);
        return 0;
    }
    if (!S_ISREG(info.st_mode)) {
        problem.reason = NOT_REGULAR;
        close(fd);
        return 0;
    }
    // F_SETFL replaces the status flags together, so they are read first and one bit cleared.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        refuse(problem, errno);
        close(fd);
        return 0;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == 0) {
        refuse(problem, errno);
        // A failed fdopen leaves the descriptor ours; after success, fclose closes it.
        close(fd);
    }
    return file;
}

SDL_RWops* openRegularSource(const char* path, FileProblem& problem)
{
    std::FILE* file = openRegularFile(path, problem);
    if (file == 0) {
        return 0;
    }
    SDL_RWops* source = fileSource(file);
    if (source == 0) {
        problem.reason = "out of memory";
    }
    return source;
}
