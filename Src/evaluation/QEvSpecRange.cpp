#include "evaluation/QEvSpecRange.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "Bellcove/PrWin.h"

#include <cfloat>
#include <cmath>

namespace {

wchar_t const* const kSpecRangeSingleValue = L"SingleValueOfSpectrum";
wchar_t const* const kSpecRangeErcVector = L"ApplyECOnSpectralErcVector";
wchar_t const* const kSpecRangeHatLimit = L"ApplyHatOnSpectralLimit";

unsigned SpecRangeCount(CQtSpecInterval::IndexInterval const& range) { return range.stopLine - range.startLine + 1; }

// A line that is not finite is the extreme of every range that holds it: the spectrum's own
// evaluation passes over the lines of a hat. The first such line stays.
bool SpecRangeNotFinite(float const* data, CQtSpecInterval::IndexInterval const& range, float& extreme, int& line) {
    if (!std::isfinite(extreme))
        return true;
    for (uint32_t i = range.startLine; i <= range.stopLine; ++i)
        if (!std::isfinite(data[i])) {
            extreme = data[i];
            line = static_cast<int>(i);
            return true;
        }
    return false;
}

}  // namespace

CQEvSpecRange::EntryRange CQEvSpecRange::Start(QClavis const& spectrum, QClavis const& hat) {
    m_calculator.LoadTransformParams(hat.part[0], spectrum.part[3], hat.part[3]);
    return m_instance->SpecIntervalRange(static_cast<unsigned>(hat.part[4]));
}

CString CQEvSpecRange::HatAndLocation(QClavis const& spectrum, QClavis const& hat) const {
    CString text(m_instance->FormatClavisText(hat, std::bitset<6>().set()));
    text += L"' and signal location '";
    wchar_t const* location = m_instance->LocationName(spectrum.part[3]);
    text += location != nullptr ? location : L"";
    text += L"'.\n";
    return text;
}

void CQEvSpecRange::ReportBandWidth(wchar_t const* operation, QClavis const& spectrum, QClavis const& hat) const {
    CString message(L"Parameter error in CQEvSpecRange::");
    message += operation;
    message += L":\nunable to calculate band width for hat '";
    message += HatAndLocation(spectrum, hat);
    PrWin::Output(message.GetString(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
}

CQEvSpecRange::interval_lines_t CQEvSpecRange::IntervalLines(CQtSpecInterval const& calculator,
                                                             QVSpecIntervalEntry const& entry,
                                                             CQtSpecInterval::IndexInterval& range, unsigned lines,
                                                             float spacing) {
    if (Domain(entry) == QVSpecIntervalEntry::domainBoth)
        return lines_failed;
    switch (calculator.IndexRange(entry, range, lines, spacing, 0.0f)) {
    case CQtSpecInterval::range_ok: return lines_ok;
    case CQtSpecInterval::range_beyond_spectrum: return lines_beyond_spectrum;
    default: return lines_failed;
    }
}

void CQEvSpecRange::MinOfRange(float const* data, CQtSpecInterval::IndexInterval const& range, float& extreme,
                               int& line) {
    if (SpecRangeNotFinite(data, range, extreme, line))
        return;
    float value = 0.0f;
    unsigned index = 0;
    DVL::VectorMinIdx(data + range.startLine, SpecRangeCount(range), 1, value, index);
    if (value < extreme) {
        extreme = value;
        line = static_cast<int>(range.startLine + index);
    }
}

void CQEvSpecRange::MaxOfRange(float const* data, CQtSpecInterval::IndexInterval const& range, float& extreme,
                               int& line) {
    if (SpecRangeNotFinite(data, range, extreme, line))
        return;
    float value = 0.0f;
    unsigned index = 0;
    DVL::VectorMaxIdx(data + range.startLine, SpecRangeCount(range), 1, value, index);
    if (value > extreme) {
        extreme = value;
        line = static_cast<int>(range.startLine + index);
    }
}

bool CQEvSpecRange::SingleValueOfSpectrum(QClavis const& spectrum, QClavis const& hat, int interpretation,
                                          QEvSigLimitCurve const& curve, float& value, float& position) {
    const EntryRange entries = Start(spectrum, hat);
    const auto first = entries.first;
    const auto last = entries.second;
    const unsigned n = curve.size();
    const float spacing = curve.delta(0);
    float const* data = curve.CurveData();
    bool error = false;
    bool found = false;
    int line = -1;
    float v = 0.0f;
    CQtSpecInterval::IndexInterval range;
    // Walks the entries; `fold` takes each line range; false when a band width failed.
    auto walk = [&](auto&& fold) {
        for (auto it = first; it != last; ++it) {
            const interval_lines_t result = IntervalLines(m_calculator, it->second, range, n, spacing);
            if (result == lines_failed) {
                error = true;
                return;
            }
            if (result == lines_beyond_spectrum)
                continue;
            fold(range);
            found = true;
        }
    };
    switch (interpretation) {
    case 1:
    case 5:
        v = FLT_MAX;
        walk([&](CQtSpecInterval::IndexInterval const& r) { MinOfRange(data, r, v, line); });
        break;
    case 2:
    case 6:
        v = -FLT_MAX;
        walk([&](CQtSpecInterval::IndexInterval const& r) { MaxOfRange(data, r, v, line); });
        break;
    case 4:
    case 8:
        line = 0;
        if (curve.YUnit().is_log()) {
            const float k = 0.23025851f;
            const float reference = n != 0 ? std::exp(k * data[0]) : 1.0f;
            walk([&](CQtSpecInterval::IndexInterval const& r) {
                float sum = 0.0f;
                for (uint32_t i = r.startLine; i <= r.stopLine; ++i)
                    sum += std::exp(k * data[i]) / reference;
                v += sum;
            });
            v = std::log(v * reference) / k;
        } else {
            walk([&](CQtSpecInterval::IndexInterval const& r) {
                v += DVL::VectorSqrSum(data + r.startLine, SpecRangeCount(r), 1);
            });
            v = std::sqrt(v);
        }
        break;
    default:
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"Interval interpretation %d not yet implemented in CQEvSpecRange::SingleValueOfSpectrum\n",
                      interpretation);
        break;
    }
    if (error) {
        ReportBandWidth(kSpecRangeSingleValue, spectrum, hat);
        return false;
    }
    value = v;
    position = static_cast<float>(line) * spacing;
    return found;
}

void CQEvSpecRange::ApplyECOnSpectralErcVector(QClavis const& spectrum, QClavis const& hat, int* errorCodes,
                                               int* instruments, unsigned lines, float spacing, int errorCode) {
    ASSERT(hat.part[1] == kHatOfSpectrum || hat.part[1] == kHatOfOrders);
    const auto [first, last] = Start(spectrum, hat);
    for (auto it = first; it != last; ++it) {
        if (Domain(it->second) != QVSpecIntervalEntry::domainOrder) {
            CString message(L"Parameter error in CQEvSpecRange::ApplyECOnSpectralErcVector:\nnot a pure "
                            L"order/frequency definition for hat '");
            message += HatAndLocation(spectrum, hat);
            PrWin::Output(message.GetString(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
            continue;
        }
        CQtSpecInterval::IndexInterval range;
        const auto result = m_calculator.IndexRange(it->second, range, lines, spacing, 0.0f);
        if (result == CQtSpecInterval::range_beyond_spectrum)
            continue;
        if (result != CQtSpecInterval::range_ok) {
            ReportBandWidth(kSpecRangeErcVector, spectrum, hat);
            continue;
        }
        DVL::SetConstant(errorCodes + range.startLine, SpecRangeCount(range), 1, errorCode);
        DVL::SetConstant(instruments + range.startLine, SpecRangeCount(range), 1, hat.part[1]);
    }
}

void CQEvSpecRange::ApplyHatOnSpectralLimit(QClavis const& spectrum, QClavis const& hat, QEvSigLimitCurve& curve,
                                            float value) {
    ASSERT(hat.part[1] == kHatOfSpectrum || hat.part[1] == kHatOfOrders);
    const auto [first, last] = Start(spectrum, hat);
    const unsigned n = curve.size();
    const float spacing = curve.delta(0);
    for (auto it = first; it != last; ++it) {
        CQtSpecInterval::IndexInterval range;
        const interval_lines_t result = IntervalLines(m_calculator, it->second, range, n, spacing);
        if (result == lines_beyond_spectrum)
            continue;
        if (result == lines_failed) {
            ReportBandWidth(kSpecRangeHatLimit, spectrum, hat);
            return;
        }
        DVL::SetConstant(curve.LimitData() + range.startLine, SpecRangeCount(range), 1, value);
    }
}
