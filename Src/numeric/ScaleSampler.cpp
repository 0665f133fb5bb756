/*
 * Maps x to y along a straight line or a power curve, inverts that mapping, and walks the curve
 * one point per call of operator++. The constructors derive a slope or exponent factor from the
 * four bounds, and y() and x() use it in opposite directions. After a change of bounds, reset()
 * must run before further use. Copying takes over the curve but not the position, so a copy starts
 * from the beginning.
 */
#include "numeric/ScaleSampler.h"

#include <cmath>

namespace numeric {

namespace {

float LinearStep(float xStart, float xEnd, float yStart, float yEnd) { return (yEnd - yStart) / (xEnd - xStart); }

// Exponent growth per x unit: y = yStart ^ ((x - xStart) k + 1).
float LogExponent(float xStart, float xEnd, float yStart, float yEnd) {
    // For y from 10 to 1000 over x from 0 to 2 this gives (3 - 1) / 2 = 1, so y(1) = 10 ^ 2 = 100.
    return (std::log(yEnd) / std::log(yStart) - 1) / (xEnd - xStart);
}

}  // namespace

CScaleSampler::CScaleSampler(float xStart, float xEnd, float yStart, float yEnd)
    : m_xStart(xStart), m_xEnd(xEnd), m_yStart(yStart), m_yEnd(yEnd) {}

CLinScaleSampler::CLinScaleSampler(float xStart, float xEnd, float yStart, float yEnd)
    : CScaleSampler(xStart, xEnd, yStart, yEnd), m_step(LinearStep(xStart, xEnd, yStart, yEnd)),
      m_current(yStart - m_step) {}

CLinScaleSampler::CLinScaleSampler(CLinScaleSampler const& other)
    : CScaleSampler(other), m_step(other.m_step), m_current(0) {
    CLinScaleSampler::restart();
}

CLinScaleSampler& CLinScaleSampler::operator=(CLinScaleSampler const& other) {
    CScaleSampler::operator=(other);
    m_step = other.m_step;
    restart();
    return *this;
}

float CLinScaleSampler::y(float x) const { return (x - m_xStart) * m_step + m_yStart; }

float CLinScaleSampler::x(float y) const { return (y - m_yStart) / m_step + m_xStart; }

float CLinScaleSampler::x_i() const { return x(m_current); }

void CLinScaleSampler::reset() {
    m_step = LinearStep(m_xStart, m_xEnd, m_yStart, m_yEnd);
    restart();
}

// One step before the start, because operator++ adds first: with y start 10 and step 5 this stores
// 5, and the first call returns 10.
void CLinScaleSampler::restart() { m_current = m_yStart - m_step; }

float CLinScaleSampler::operator++(int) {
    m_current += m_step;
    return m_current;
}

CLogScaleSampler::CLogScaleSampler(float xStart, float xEnd, float yStart, float yEnd)
    : CScaleSampler(xStart, xEnd, yStart, yEnd), m_k(LogExponent(xStart, xEnd, yStart, yEnd)), m_index(0) {}

CLogScaleSampler::CLogScaleSampler(CLogScaleSampler const& other) : CScaleSampler(other), m_k(other.m_k), m_index(0) {}

CLogScaleSampler& CLogScaleSampler::operator=(CLogScaleSampler const& other) {
    CScaleSampler::operator=(other);
    m_k = other.m_k;
    restart();
    return *this;
}

float CLogScaleSampler::y(float x) const { return std::pow(m_yStart, (x - m_xStart) * m_k + 1); }

float CLogScaleSampler::x(float y) const { return (std::log(y) / std::log(m_yStart) - 1) / m_k + m_xStart; }

float CLogScaleSampler::x_i() const { return y(float(m_index)); }

void CLogScaleSampler::reset() {
    m_k = LogExponent(m_xStart, m_xEnd, m_yStart, m_yEnd);
    restart();
}

void CLogScaleSampler::restart() { m_index = 0; }

// Computed afresh from the index, so rounding errors don't build up as in the linear sampler's
// running sum.
float CLogScaleSampler::operator++(int) { return y(float(m_index++)); }

}  // namespace numeric
