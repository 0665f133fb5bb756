#pragma once
// Samplers that map an x range linearly or logarithmically onto a y range and step through it
// (frequency axes of filter responses and spectra).

#include "numeric/ZifraExport.h"

namespace numeric {

class ZIFRA_EXPORT CScaleSampler {
public:
    CScaleSampler(float xStart, float xEnd, float yStart, float yEnd);
    virtual ~CScaleSampler() = default;

    virtual float y(float x) const = 0;
    virtual float x(float y) const = 0;
    virtual float x_i() const = 0;
    // Recomputes what depends on the bounds, then restarts.
    virtual void reset() { restart(); }
    virtual void restart() {}
    virtual float operator++(int) = 0;

    // The index range: the sampler has x_end() - x_start() points.
    float x_start() const { return m_xStart; }
    float x_end() const { return m_xEnd; }

protected:
    CScaleSampler(CScaleSampler const&) = default;
    CScaleSampler& operator=(CScaleSampler const&) = default;

    float m_xStart;
    float m_xEnd;
    float m_yStart;
    float m_yEnd;
};

// Steps through y start, y start + step, ...
class ZIFRA_EXPORT CLinScaleSampler : public CScaleSampler {
public:
    CLinScaleSampler(float xStart, float xEnd, float yStart, float yEnd);
    CLinScaleSampler(CLinScaleSampler const& other);
    CLinScaleSampler& operator=(CLinScaleSampler const& other);

    float y(float x) const override;
    float x(float y) const override;
    // x of the value last returned by operator++.
    float x_i() const override;
    void reset() override;
    void restart() override;
    float operator++(int) override;
    float step() const { return m_step; }

private:
    float m_step;
    float m_current;
};

// Returns y at x = 0, 1, 2, ...; needs positive y values and a y start other than 1.
class ZIFRA_EXPORT CLogScaleSampler : public CScaleSampler {
public:
    CLogScaleSampler(float xStart, float xEnd, float yStart, float yEnd);
    CLogScaleSampler(CLogScaleSampler const& other);
    CLogScaleSampler& operator=(CLogScaleSampler const& other);

    float y(float x) const override;
    float x(float y) const override;
    // The value the next operator++ returns.
    float x_i() const override;
    void reset() override;
    void restart() override;
    float operator++(int) override;

private:
    float m_k;
    unsigned m_index;
};

}  // namespace numeric
