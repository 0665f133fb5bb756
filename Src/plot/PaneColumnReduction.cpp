#include "plot/PaneColumnReduction.h"

size_t ReduceColumns(const POINT* in, size_t count, POINT* out) {
    size_t written = 0;
    size_t i = 0;
    while (i < count) {
        const POINT first = in[i];
        POINT low = first, high = first, last = first;
        size_t j = i + 1;
        for (; j < count && in[j].x == first.x; ++j) {
            const POINT p = in[j];
            if (p.y < high.y)
                high = p;  // rows grow downwards: the smallest row is the highest point
            if (p.y > low.y)
                low = p;
            last = p;
        }
        // Never more points than the column had: out may be in, written stays behind i.
        if (j - i <= 4) {
            for (; i < j; ++i)
                out[written++] = in[i];
            continue;
        }
        out[written++] = first;
        out[written++] = high;
        out[written++] = low;
        out[written++] = last;
        i = j;
    }
    return written;
}
