#ifndef ORVANDELLE_INPUT_RECORDER_H
#define ORVANDELLE_INPUT_RECORDER_H

#include <cstddef>
#include <cstdio>

// Lines kept before they go to the file, in bytes: a few hundred changes of
// the buttons, minutes of play.
const std::size_t RECORDER_BUFFER_BYTES = 4096;

// Writes a session's input as an input script (InputScript.h): a '#' line
// naming the game and the pad layout, then one "<update> <word>" line for
// every update at which pad 0's held word differs from the one before. The
// lines are kept in a buffer of whole lines; flush() puts them in the file
// (the game calls it at every game over), as does a full buffer, so the
// file always ends with a whole line, whenever the process is killed.
// close() ends the session. The first write that fails is said once on
// standard error, and nothing more is written: the game goes on.
class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();

    // Creates or empties `path` and writes the header line naming `layout`
    // (the pad layout joystick buttons are read with). False when the file
    // cannot be created, errno saying why.
    bool open(const char* path, const char* layout);
    bool recording() const { return file != 0; }

    // Pad 0's word for update `update` (counted from 1, one call per
    // update, in order). Costs one comparison unless the word changed.
    void note(long update, unsigned int word)
    {
        if (word != lastWord) {
            writeChange(update, word);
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
    // Says once why the file cannot be written, and stops recording.
    void fail();

    std::FILE* file;
    const char* path;
    unsigned int lastWord;
    long lastLine;  // the update the latest line names
    char buffer[RECORDER_BUFFER_BYTES];
    std::size_t used;
};

#endif
