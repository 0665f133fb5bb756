#pragma once
// A diagnostic for developers: called with a data train, it traces one message that lists the
// train's wagons, one line per wagon, with details for float signals, synchronisation objects and
// triggers. Bit n of the mask enables the lines of the wagon type with bit number n (0 scalar
// result, 1 scalar target, 2 raw signal, 3 float signal, 4 resampling info, 5 synchronisation
// object, 6 speed list, 7 slow control-value list, 8 trigger); wagons of other types are always
// listed. The message goes to the output window's debugging category, after the source file and
// line.
//
// Every instance shares one static table, receiving objects and state-machine client, without a
// lock: spot on one thread at a time, and make the first instance before trains are spotted on
// more than one thread.

#include "evaluation/VerdanExport.h"

class CTrain;

class VERDAN_EXPORT CTrainSpotter {
public:
    // Fills the shared table when it is empty and lets the shared client follow every state
    // machine known then.
    CTrainSpotter();
    ~CTrainSpotter() {}
    CTrainSpotter(CTrainSpotter const&) {}
    CTrainSpotter& operator=(CTrainSpotter const&) { return *this; }

    void operator()(CTrain const& train, int mask);
};
