#include "StopSignals.h"

#include <signal.h>

#include <cstring>

namespace {

const int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
const int STOP_SIGNAL_COUNT = 3;

volatile sig_atomic_t deferring = 0;
volatile sig_atomic_t caught = 0;

// SIGPIPE's action before ignoreBrokenPipes, while it is ignored.
struct sigaction brokenPipeBefore;
bool brokenPipeIgnored = false;

extern "C" void onStopSignal(int number)
{
    if (deferring != 0 && caught == 0) {
        caught = number;
        return;
    }
    // The default action, then the signal again: it stays blocked until this
    // handler returns, and then ends the program as if never caught.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, 0);
    raise(number);
}

}  // namespace

void catchStopSignals()
{
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i) {
        struct sigaction before;
        if (sigaction(STOP_SIGNALS[i], 0, &before) != 0 || before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // All three are held off while the handler runs. No SA_RESTART:
        // a call a deferred signal interrupts fails instead of waiting on.
        for (int j = 0; j < STOP_SIGNAL_COUNT; ++j) {
            sigaddset(&action.sa_mask, STOP_SIGNALS[j]);
        }
        action.sa_flags = 0;
        sigaction(STOP_SIGNALS[i], &action, 0);
    }
}

void deferStopSignals(bool defer)
{
    deferring = defer ? 1 : 0;
}

int stopSignalCaught()
{
    return caught;
}

void ignoreBrokenPipes()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    brokenPipeIgnored = sigaction(SIGPIPE, &action, &brokenPipeBefore) == 0;
}

void restoreBrokenPipes()
{
    if (brokenPipeIgnored) {
        sigaction(SIGPIPE, &brokenPipeBefore, 0);
        brokenPipeIgnored = false;
    }
}
