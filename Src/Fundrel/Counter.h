#pragma once
// An integer counter that steps through the half-open range low .. high and wraps at its ends.

#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CCounter {
public:
    CCounter();
    // Starts at `first`; when first > second it sits on the high bound until the first step.
    CCounter(int first, int second);

    void set_range(int a, int b);
    // Limited to low .. high - 1.
    void set_count(int c);
    void set_step(int s);

    int operator++();
    int operator--();
    int operator++(int);
    int operator--(int);
    int step(bool up);

    int operator()() const { return m_count; }
    int count() const { return m_count; }

private:
    void wrap();

    int m_low;
    int m_high;
    int m_count;
    int m_step;
};
