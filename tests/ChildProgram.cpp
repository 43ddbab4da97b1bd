/*
 * Forks a child that becomes the wanted program through the shell, then lets the test follow it by
 * polling its exit status, output files and /proc entries. The polls share one step of 50 ms, so
 * the 60-second deadline is 1200 sleeps rather than measured time. Once waitpid has collected the
 * child, ended is set, and later polls and the destructor leave waitpid alone.
 */
#include "ChildProgram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TraceRun.h"

namespace {

const int POLL_MS = 50;

}  // namespace

ChildProgram::ChildProgram(const std::string& shell, const char* audio)
{
    pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", audio, 1);
        execl("/bin/sh", "sh", "-c", ("exec " + shell + " >child.out 2>child.err").c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. 127 is the shell's status for a command not found, and
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
}

ChildProgram::~ChildProgram()
{
    // A failed fork leaves pid at -1, and kill on -1 would signal every process it may reach.
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

int ChildProgram::pollMs()
{
    return POLL_MS;
}

void ChildProgram::pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
}

bool ChildProgram::waitForEnd()
{
    for (int waited = 0; !ended && waited < CHILD_DEADLINE_SECONDS * 1000; waited += POLL_MS) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
        } else {
            pause();
        }
    }
    return ended;
}

bool ChildProgram::waitToSay(const std::string& text)
{
    return waitUntil([&] { return err().find(text) != std::string::npos; });
}

void ChildProgram::waitForExec()
{
    for (int waited = 0; waited < CHILD_DEADLINE_SECONDS * 1000; waited += POLL_MS) {
        // The length of 3 keeps the zero byte, so only a first argument of exactly sh counts as
        // the shell.
        if (slurp("/proc/" + std::to_string(pid) + "/cmdline").rfind(std::string("sh\0", 3), 0) != 0) {
            return;
        }
        pause();
    }
}

void ChildProgram::waitInKernel(const std::string& call)
{
    for (int waited = 0; waited < CHILD_DEADLINE_SECONDS * 1000; waited += POLL_MS) {
        if (slurp("/proc/" + std::to_string(pid) + "/wchan").find(call) != std::string::npos) {
            return;
        }
        pause();
    }
}

bool ChildProgram::running()
{
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
    }
    return !ended;
}

void ChildProgram::signal(int number) const
{
    ASSERT_EQ(kill(pid, number), 0);
}

std::string ChildProgram::out() const
{
    return slurp("child.out");
}

std::string ChildProgram::err() const
{
    return slurp("child.err");
}

int ChildProgram::shellStatus() const
{
    // A child killed by SIGKILL, number 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

bool ChildProgram::exited() const
{
    return WIFEXITED(status);
}
