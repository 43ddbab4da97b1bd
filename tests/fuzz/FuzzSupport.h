#ifndef ORVANDELLE_FUZZ_SUPPORT_H
#define ORVANDELLE_FUZZ_SUPPORT_H

// Once per fuzzer process: SDL's audio on the dummy driver, the mixer open
// as the game opens it, and a private folder as the working directory
// holding a few sound files the inputs may name: good.wav, lying.wav (its
// data chunk declares 0xFFFFFFFF bytes), a folder and a FIFO.
void openFuzzSound();

// While it lives, standard error goes nowhere: the sound bank says a line
// for refused files, and a fuzzer tries thousands of inputs a second.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

#endif
