#ifndef ORVANDELLE_RANDOM_GENERATOR_H
#define ORVANDELLE_RANDOM_GENERATOR_H

// The game's own pseudo-random generator. It gives, seed for seed and draw
// for draw, the numbers of glibc's rand and srand (the additive feedback
// generator x[i] = x[i-3] + x[i-31], its state filled from the seed by
// 16807 x mod (2^31 - 1) and warmed up by 310 draws). Other C libraries
// (newlib, emscripten's) have generators of their own; with this one every
// build of the game draws the same numbers, so a replay is the same game
// everywhere. Only 32-bit integer arithmetic: the same on every CPU.
class RandomGenerator {
public:
    // The largest number next answers, as glibc's RAND_MAX.
    static const int RANDOM_MAX = 2147483647;

    explicit RandomGenerator(unsigned int seedValue = 1);

    // Restarts the sequence, as srand(seedValue); 0 counts as 1.
    void seed(unsigned int seedValue);
    // The next number, 0..RANDOM_MAX, as rand().
    int next();

private:
    // Degree and separation of the feedback: glibc's TYPE_3 generator.
    static const int DEGREE = 31;
    static const int SEPARATION = 3;

    unsigned int state[DEGREE];
    int front;
    int rear;
};

#endif
