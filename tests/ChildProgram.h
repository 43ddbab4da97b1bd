#ifndef ORVANDELLE_CHILD_PROGRAM_H
#define ORVANDELLE_CHILD_PROGRAM_H

#include <sys/types.h>

#include <string>

// Long enough for a loaded machine, an emulator and a sanitizer build
// together; a program that still runs after it is taken as hung.
const int CHILD_DEADLINE_SECONDS = 60;

// A program started through the shell in the current folder, with its
// standard output and error in files; killed if it outlives the test. Every
// wait polls to CHILD_DEADLINE_SECONDS; nothing measures time.
class ChildProgram {
public:
    // `shell` is run by /bin/sh -c after "exec ", so that the program
    // itself is the child and gets the signals sent to it; `audio` is its
    // SDL_AUDIODRIVER, on SDL's dummy video driver.
    explicit ChildProgram(const std::string& shell, const char* audio = "dummy");
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Polls until the program has ended; false if it runs on to the deadline.
    bool waitForEnd();
    // Polls until standard error holds `text` or the program ends; false if
    // neither happens by the deadline or it ended without saying it.
    bool waitToSay(const std::string& text);
    // Polls until `ready` answers true or the program ends; false if neither
    // happens by the deadline or it ended first.
    template <typename Ready>
    bool waitUntil(Ready ready)
    {
        for (int waited = 0; waited < CHILD_DEADLINE_SECONDS * 1000; waited += pollMs()) {
            if (ready()) {
                return true;
            }
            if (!running()) {
                return ready();
            }
            pause();
        }
        return false;
    }
    // Polls until the shell has become the program.
    void waitForExec();
    // Polls until the program waits in a kernel function whose name holds
    // `call` (as /proc/PID/wchan shows it: "pipe_write" is "anon_pipe_write"
    // on some kernels); gives up quietly at the deadline, as some kernels do
    // not say.
    void waitInKernel(const std::string& call);
    bool running();
    void signal(int number) const;
    std::string out() const;
    std::string err() const;
    // How it ended, as a shell reports it: 128 and the signal for one it
    // did not catch.
    int shellStatus() const;
    bool exited() const;

private:
    static int pollMs();
    static void pause();

    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

#endif
