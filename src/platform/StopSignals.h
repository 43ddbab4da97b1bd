#ifndef ORVANDELLE_STOP_SIGNALS_H
#define ORVANDELLE_STOP_SIGNALS_H

// SIGINT, SIGTERM and SIGHUP (a closed terminal), as the game and its tools
// take them. Until a program
// says it can stop at a safe point (stopSignalsDeferred), either signal ends
// it at once, as if it had no handler at all: a long load or a blocking open
// during start-up can never trap it. While deferred, the first one is only
// recorded, for the program to stop after the update under way; calls it
// interrupts fail with EINTR rather than restart (a write to a pipe nobody
// reads gives up); a second one ends the program at once.
//
// Installed before SDL starts, since SDL puts in handlers of its own only
// where it finds the default action (it turns the signals into a quit
// event, which start-up never reads). A signal the program was started with
// ignored (a background job's SIGINT) stays ignored. The handler only sets
// flags, resets the action and raises the signal again: all of it
// async-signal-safe.

// Installs the handler for the three signals, ending the program at once.
void catchStopSignals();
// true: record the first signal instead of ending at once; false: end at
// once again (a signal recorded before stays recorded).
void deferStopSignals(bool defer);
// The signal recorded while deferred, or 0.
int stopSignalCaught();

// SIGPIPE, which by default ends a program that writes to a pipe or socket
// whose reader has gone: ignored, such a write fails with EPIPE instead and
// the writer says so. The game ignores it from start-up on, for its
// recording, and puts back what it was started with before it hands the
// process over to another program (an ignored signal stays ignored across
// exec).
void ignoreBrokenPipes();
void restoreBrokenPipes();

#endif
