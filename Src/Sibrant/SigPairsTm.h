#pragma once
// Value pairs over calendar time: the times are kept as positions 0..1 within a time range.

#include "Sibrant/SigPairs.h"

#include "platform/core/Time.h"
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigPairsTm : public CSigPairs {
    DECLARE_DYNCREATE(CSigPairsTm)
public:
    CSigPairsTm() = default;
    explicit CSigPairsTm(int n);
    explicit CSigPairsTm(CSigPairs const& o);
    CSigPairsTm(CSigPairsTm const& o, bool deepCopyExtName = true);
    ~CSigPairsTm() override;
    CSigPairsTm& operator=(CSigPairs const& o);
    CSigPairsTm& operator=(CSigPairsTm const& o);

    // Empties the pairs and sets the range.
    void Neustart(LONGLONG start, LONGLONG end);
    void Neustart(CTime start, CTime end) { Neustart(LONGLONG(start.GetTime()), LONGLONG(end.GetTime())); }
    // Adds a pair in time order, widening the range to t when needed.
    int NeuesPaar(LONGLONG t, float value);
    int NeuesPaar(CTime t, float value) { return NeuesPaar(LONGLONG(t.GetTime()), value); }
    // Changes the range; the pairs keep their times.
    void ZeitraumAendern(LONGLONG start, LONGLONG end);
    void ZeitraumAendern(CTime start, CTime end) {
        ZeitraumAendern(LONGLONG(start.GetTime()), LONGLONG(end.GetTime()));
    }

    float Time2Float(LONGLONG t) const;
    LONGLONG Float2Time(float x) const;
    static float Time2Float(CTime t, CTime start, CTime end);
    static CTime Float2Time(float x, CTime start, CTime end);

    CTime StartZeit() const { return CTime(time_t(m_start)); }
    CTime EndZeit() const { return CTime(time_t(m_end)); }
    CTime ErsteZeit() const;
    CTime LetzteZeit() const;
    CTime Zeitpunkt(unsigned i) const { return CTime(time_t(Float2Time(Punkt(i)))); }

    bool ZeitImBereich(CTime t) const;
    float WertBei(CTime t) const { return CSigPairs::WertBei(Position(t)); }
    int IndexZu(CTime t, int n) const { return CSigPairs::IndexZu(Position(t), n); }
    bool HatWertBei(CTime t, CTimeSpan tolerance) const;

private:
    float Position(CTime t) const { return Time2Float(LONGLONG(t.GetTime())); }
    void SetRange(LONGLONG start, LONGLONG end);
    void CopyTimes(CSigPairsTm const& o);

    LONGLONG m_start = 0;
    LONGLONG m_end = 0;
    double m_span = 0;
    double m_invSpan = 1.0;
};
