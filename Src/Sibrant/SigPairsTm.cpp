#include "Sibrant/SigPairsTm.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CSigPairsTm, CSigPairs)

namespace {

// The whole seconds of x * span, truncated; a time stamp that a float position holds only up to
// its rounding (0.7f is below 0.7) comes back as itself.
LONGLONG WholeSeconds(float x, double span) {
    double const v = static_cast<double>(x) * span;
    return static_cast<LONGLONG>(v + std::copysign(std::fabs(span) * 0x1p-22, v));
}

}  // namespace

CSigPairsTm::CSigPairsTm(int n) : CSigPairs(static_cast<unsigned>(n)) {}

CSigPairsTm::CSigPairsTm(CSigPairs const& o) : CSigPairs(o) {}

CSigPairsTm::CSigPairsTm(CSigPairsTm const& o, bool deepCopyExtName) : CSigPairs(o, deepCopyExtName) { CopyTimes(o); }

CSigPairsTm::~CSigPairsTm() = default;

CSigPairsTm& CSigPairsTm::operator=(CSigPairs const& o) {
    CSigPairs::operator=(o);
    m_start = m_end = 0;
    m_span = 0;
    m_invSpan = 1.0;
    return *this;
}

CSigPairsTm& CSigPairsTm::operator=(CSigPairsTm const& o) {
    if (this != &o) {
        CSigPairs::operator=(o);
        CopyTimes(o);
    }
    return *this;
}

void CSigPairsTm::CopyTimes(CSigPairsTm const& o) {
    m_start = o.m_start;
    m_end = o.m_end;
    m_span = o.m_span;
    m_invSpan = o.m_invSpan;
    PunktgleichheitToleranz(o.Punktgleichheit());
}

// Half a second on the normalised axis; 0 for an empty range, where every time is at 0.
void CSigPairsTm::SetRange(LONGLONG start, LONGLONG end) {
    m_start = start;
    m_end = end;
    m_span = static_cast<double>(end - start);
    m_invSpan = m_span != 0 ? 1.0 / m_span : 1.0;
    PunktgleichheitToleranz(m_span != 0 ? static_cast<float>(1.0 / (2.0 * m_span)) : 0.0f);
}

void CSigPairsTm::Neustart(LONGLONG start, LONGLONG end) {
    CSigPairs::Neustart();
    SetRange(start, end);
}

int CSigPairsTm::NeuesPaar(LONGLONG t, float value) {
    if (t < m_start)
        ZeitraumAendern(t, m_end);
    if (t > m_end)
        ZeitraumAendern(m_start, t);
    return NeuesPaarEinsortieren(Time2Float(t), value);
}

// Positions are moved in floating point, so that times between whole seconds survive.
void CSigPairsTm::ZeitraumAendern(LONGLONG start, LONGLONG end) {
    double c = static_cast<double>(end - start);
    double offset = static_cast<double>(m_start - start);
    for (unsigned i = 0; i < NPaare(); ++i) {
        double x = c != 0 ? (offset + static_cast<double>(Punkt(i)) * m_span) / c : 0.0;
        Setzen(i, static_cast<float>(x), Wert(i));
    }
    SetRange(start, end);
}

float CSigPairsTm::Time2Float(LONGLONG t) const {
    if (m_span == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(t - m_start) * m_invSpan);
}

LONGLONG CSigPairsTm::Float2Time(float x) const { return m_start + WholeSeconds(x, m_span); }

float CSigPairsTm::Time2Float(CTime t, CTime start, CTime end) {
    double c = static_cast<double>((end - start).GetTotalSeconds());
    if (c == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>((t - start).GetTotalSeconds()) / c);
}

CTime CSigPairsTm::Float2Time(float x, CTime start, CTime end) {
    double c = static_cast<double>((end - start).GetTotalSeconds());
    return start + CTimeSpan(static_cast<time_t>(WholeSeconds(x, c)));
}

CTime CSigPairsTm::ErsteZeit() const { return NPaare() == 0 ? StartZeit() : Zeitpunkt(0); }

CTime CSigPairsTm::LetzteZeit() const { return NPaare() == 0 ? EndZeit() : Zeitpunkt(NPaare() - 1); }

bool CSigPairsTm::ZeitImBereich(CTime t) const {
    if (NPaare() == 0)
        return false;
    float x = Position(t);
    return x >= Punkt(0) && x <= Punkt(NPaare() - 1);
}

bool CSigPairsTm::HatWertBei(CTime t, CTimeSpan tolerance) const {
    float tol = m_span != 0 ? static_cast<float>(static_cast<double>(tolerance.GetTotalSeconds()) * m_invSpan) : 0.0f;
    return CSigPairs::HatWertBei(Position(t), tol);
}
