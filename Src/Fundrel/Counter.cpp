/*
 * Moves a count by its step and folds it back into the range after each move; the postfix forms
 * and step() all go through the two prefix operators.
 */
#include "Fundrel/Counter.h"

#include <algorithm>

CCounter::CCounter() : m_low(0), m_high(0), m_count(0), m_step(1) {}

CCounter::CCounter(int first, int second) : m_low(0), m_high(0), m_count(first), m_step(1) { set_range(first, second); }

void CCounter::set_range(int a, int b) {
    m_low = std::min(a, b);
    m_high = std::max(a, b);
}

// In a range of 0 to 10, 15 becomes 9 and -3 becomes 0. With equal bounds the low one wins.
void CCounter::set_count(int c) { m_count = std::max(m_low, std::min(c, m_high - 1)); }

void CCounter::set_step(int s) { m_step = s; }

// Applied once per step, so a step wider than the range can leave the count outside it.
void CCounter::wrap() {
    if (m_count < m_low)
        m_count += m_high - m_low;
    else if (m_count >= m_high)
        m_count -= m_high - m_low;
}

int CCounter::operator++() {
    m_count += m_step;
    wrap();
    return m_count;
}

int CCounter::operator--() {
    m_count -= m_step;
    wrap();
    return m_count;
}

int CCounter::operator++(int) {
    int old = m_count;
    ++*this;
    return old;
}

int CCounter::operator--(int) {
    int old = m_count;
    --*this;
    return old;
}

int CCounter::step(bool up) { return up ? ++*this : --*this; }
