#ifndef ORVANDELLE_STANDARD_STREAMS_H
#define ORVANDELLE_STANDARD_STREAMS_H

// Standard input, output and error (descriptors 0, 1 and 2). A program
// started with one of them closed finds the next file it opens in its place
// (SDL's display socket, a picture), and what it then writes to standard
// output or error goes into that file. Both checks run first thing, before
// anything is opened.

// Which of the three are closed: bit (1 << descriptor) for each.
int closedStandardStreams();
// Opens /dev/null on each closed one, so that nothing else lands there.
// False when one of them cannot be opened.
bool fillClosedStandardStreams();
// For a tool whose output is the point: true when standard output and
// error are open, a closed standard input then getting /dev/null.
// Otherwise false, having said which one is closed wherever that can still
// be read, as "PROGRAM: standard output is closed".
bool toolStreamsReady(const char* program);

#endif
