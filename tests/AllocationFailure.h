#ifndef ORVANDELLE_ALLOCATION_FAILURE_H
#define ORVANDELLE_ALLOCATION_FAILURE_H

// The test program replaces the global operator new and delete (scalar and
// array, plain, sized and nothrow) with versions that go straight to malloc
// and free, keep a count of live blocks and can be told to fail once.
// Disarmed by default: nothing fails unless a test asks for it.

// Live blocks from operator new not yet given back to operator delete.
// Compare two readings around an operation to see what it kept or leaked.
long liveAllocations();

// Calls of operator new (every form, failed ones included) since the program
// started, and the bytes they asked for.
long allocationCalls();
long allocatedBytes();

// While this object lives, the allocation that follows `successes` more
// successful ones throws std::bad_alloc; every later one succeeds again.
// Arm it right around the call under test: the test framework allocates too.
class FailingAllocation {
public:
    explicit FailingAllocation(long successes);
    ~FailingAllocation();  // disarms if it has not fired yet
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // True once the failure has been thrown.
    bool fired() const;
};

#endif
