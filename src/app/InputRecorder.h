#ifndef ORVANDELLE_INPUT_RECORDER_H
#define ORVANDELLE_INPUT_RECORDER_H

#include <cstddef>

// Lines kept before they go to the file, in bytes: a few hundred changes of
// the buttons, minutes of play.
const std::size_t RECORDER_BUFFER_BYTES = 4096;
// Updates between two writes of the lines kept: 250 updates, 4 s of play.
// A game killed outright, or a machine that loses its power, loses at most
// that much of the recording.
const long RECORDER_FLUSH_UPDATES = 250;

// Writes a session's input as an input script (InputScript.h): a '#' line
// naming the game and the pad layout, then one "<update> <word>" line for
// every update at which pad 0's held word differs from the one before. The
// lines are kept in a buffer of whole lines and go to the file every
// RECORDER_FLUSH_UPDATES updates, whenever the buffer is full and at every
// flush() (the game calls it at every game over), so the file only ever ends
// with a whole line. A write that fails part way (a full disk) is taken back
// to the last whole line it wrote, where the file can be cut; the first
// failure is said once on standard error, nothing more is written, and the
// game goes on. close() ends the session.
class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();

    // Creates or empties `path` and writes the header line naming `layout`
    // (the pad layout joystick buttons are read with). False when the file
    // cannot be created, errno saying why.
    bool open(const char* path, const char* layout);
    bool recording() const { return fd >= 0; }
    // Whether close() put every line of the session in the file.
    bool saved() const { return closedWhole; }

    // Pad 0's word for update `update` (counted from 1, one call per
    // update, in order). Costs two comparisons unless the word changed or
    // the kept lines are due in the file.
    void note(long update, unsigned int word)
    {
        if (word != lastWord) {
            writeChange(update, word);
        }
        if (update >= flushDue) {
            flushDue = update + RECORDER_FLUSH_UPDATES;
            flush();
        }
    }
    void flush();
    // Ends the script with a line for `lastUpdate` when no line names it
    // yet, so that a replay runs as long as the session did; then flushes
    // and closes the file.
    void close(long lastUpdate);

private:
    InputRecorder(const InputRecorder&);
    InputRecorder& operator=(const InputRecorder&);

    void writeChange(long update, unsigned int word);
    // Adds one whole line to the buffer, first emptying a buffer it would
    // not fit in.
    void keepLine(const char* line, std::size_t length);
    // Writes the kept lines, cutting a line the file took only part of.
    void writeKept(bool ending);
    // Says once why the file cannot be written (`error`, an errno value),
    // closes it and stops recording; `ending` says the session was closing.
    void fail(int error, bool ending);

    int fd;
    bool closedWhole;
    // Whether the file can be cut back (a regular file; a pipe cannot).
    bool seekable;
    const char* path;
    unsigned int lastWord;
    long lastLine;  // the update the latest line names
    long flushDue;  // the update at which the kept lines go to the file
    // Bytes of whole lines in the file so far.
    unsigned long written;
    char buffer[RECORDER_BUFFER_BYTES];
    std::size_t used;
};

#endif
