/*
 * Finds the lines of final spectra that violate their limit curves and turns them into error
 * entries. Evaluate walks the curves waiting for validation, lets UpdateMinLimDist store the limit
 * distance and calls ReportExceedances only when that shows a violation. There the spectrum's
 * error vector gives the code and instrument of a line's entry and tells whether a hat covers it.
 * The vectors are built on first use, shared by keys with the same base mode, and kept until
 * OnInsertCandidate unless the line count or spacing changes.
 */
#include "evaluation/QEvEvalSpec.h"

#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvalHelpers.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A negative line count gives empty arrays; without the clamp the cast would turn it into a huge
// size.
std::shared_ptr<CQEvSpecErrorVector::Lines> EvalSpecLines(int32_t n) {
    auto lines = std::make_shared<CQEvSpecErrorVector::Lines>(0u, nullptr, 32u);
    lines->alloc(static_cast<unsigned>(std::max(n, 0)));
    return lines;
}

}  // namespace

CQEvSpecErrorVector::CQEvSpecErrorVector(int32_t lines, float spacing)
    : length(lines), delta(spacing), errorCodes(EvalSpecLines(lines)), instruments(EvalSpecLines(lines)) {}

// Copies of a vector share its arrays, so both are replaced unless this object is the only owner
// of each. Other copies keep the old arrays unchanged. A default-made vector has no arrays and
// gets empty ones here.
void CQEvSpecErrorVector::Detach() {
    if (errorCodes && instruments && errorCodes.use_count() == 1 && instruments.use_count() == 1)
        return;
    auto codes = EvalSpecLines(length);
    auto ids = EvalSpecLines(length);
    if (length > 0 && errorCodes && instruments) {
        std::memcpy(codes->data(), errorCodes->data(), sizeof(int32_t) * static_cast<size_t>(length));
        std::memcpy(ids->data(), instruments->data(), sizeof(int32_t) * static_cast<size_t>(length));
    }
    errorCodes = codes;
    instruments = ids;
}

// A key without parameters gets code 0 and a message, not a failure: its lines still carry the
// key's own instrument and can be reported.
void CQEvSpecErrorVector::SetDefaults(CQtParamInstance const& instance, QClavis const& key) {
    const auto param = instance.IpParamAndStore().find(key);
    int32_t code = 0;
    if (param != instance.IpParamAndStore().end())
        code = param->second.ErrorCode;
    else
        PrWin::Output(
            QEval::FormatClavisMessage(L"Spectrum without error code: its lines carry error code 0.", instance, key)
                .GetString(),
            PrWin::CatParameterDataBase, PrWin::StyleLine);
    if (length <= 0)
        return;
    DVL::SetConstant(errorCodes->data(), static_cast<unsigned>(length), 1, code);
    DVL::SetConstant(instruments->data(), static_cast<unsigned>(length), 1, key.part[1]);
}

void CQEvSpecErrorVector::ApplyHats(CQtParamInstance const& instance, QClavis const& key) {
    const int interval =
        key.part[1] == CQEvEvalSpec::kOrderSpectrumOfHats ? CQEvSpecRange::kHatOfOrders : CQEvSpecRange::kHatOfSpectrum;
    auto const& table = instance.LimSValue();
    // The half-open range holds this mode's hat limits for one part[2]: with 7 there it runs from
    // (7, 0, 0, 0) up to, but without, (8, 0, 0, 0) in the last four parts.
    const auto first = table.lower_bound(QClavis(key.part[0], interval, key.part[2], 0, 0, 0));
    const auto last = table.lower_bound(QClavis(key.part[0], interval, key.part[2] + 1, 0, 0, 0));
    CQEvSpecRange ranges(instance);
    for (auto entry = first; entry != last; ++entry) {
        const auto [match, hat] = QEval::SpectralHatMatches(instance, entry->first, key);
        if (match != QEval::shmMatch || !QEval::IsSpectralHatLimit(instance, hat->second.interpretation, entry))
            continue;
        // A hat with a reference other than -1 is applied with that reference in part[3]. The
        // error code is still looked up under the unchanged key of the limit entry.
        QClavis hatKey = entry->first;
        if (hat->second.reference != -1)
            hatKey.part[3] = hat->second.reference;
        const auto param = instance.IpParamAndStore().find(entry->first);
        if (param == instance.IpParamAndStore().end()) {
            PrWin::Output(
                QEval::FormatClavisMessage(L"Spectral hat without error code skipped.", instance, entry->first)
                    .GetString(),
                PrWin::CatParameterDataBase, PrWin::StyleLine);
            continue;
        }
        ranges.ApplyECOnSpectralErcVector(key, hatKey, errorCodes->data(), instruments->data(),
                                          static_cast<unsigned>(std::max(length, 0)), delta, param->second.ErrorCode);
    }
}

// The order matters: Detach comes first so that the writes do not reach other copies, and the
// defaults come before the hats because they overwrite every line.
void CQEvSpecErrorVector::Fill(CQtParamInstance const& instance, QClavis const& key) {
    Detach();
    SetDefaults(instance, key);
    ApplyHats(instance, key);
}

CQEvEvalSpec::CQEvEvalSpec(CQtParamInstance const& instance, CQEvValueStore& values, CResultShop& results,
                           CQEvLearnStore& learn)
    : m_instance(instance), m_values(values), m_results(results), m_learn(learn), m_vectors(L"QEvSpecErrorVector") {}

// Changed error codes or hats reach the kept vectors only through this, or when a spectrum's line
// count or spacing changes.
void CQEvEvalSpec::OnInsertCandidate() { m_vectors.Clear(); }

// A line that cannot be set against its limit is a violation whatever the others are: the
// distance is then minus infinity at the first such line.
float CQEvEvalSpec::UpdateMinLimDist(QEvSigLimitCurve& curve) const {
    const unsigned n = curve.size();
    // Evaluate takes 0 as no violation; the stored distance of an empty curve stays as it was.
    if (n == 0)
        return 0.0f;
    float const* values = curve.CurveData();
    float const* limits = curve.LimitData();
    // Swapping the two for a lower limit makes a positive difference a violation in both modes.
    float const* a = values;
    float const* b = limits;
    if (curve.LimitState() == QVInstrumentParam::evalLower)
        std::swap(a, b);
    // The last of equal maxima.
    float d = 0.0f;
    unsigned line = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (!QEval::Comparable(values[i], limits[i])) {
            curve.SetMinLimDist(-std::numeric_limits<float>::infinity(), i);
            return std::numeric_limits<float>::infinity();
        }
        const float difference = a[i] - b[i];
        if (i == 0 || difference >= d) {
            d = difference;
            line = i;
        }
    }
    curve.SetMinLimDist(-d, line);
    return d;
}

// The virtual mode is mapped to its base mode first, so such spectra use one entry and replace
// each other's vector when their sizes differ. The reference points into the table and must not be
// kept past OnInsertCandidate.
CQEvSpecErrorVector const& CQEvEvalSpec::ErrorVector(QEvSigLimitCurve const& curve, QClavis const& key) {
    QClavis base = key;
    base.part[0] = CQtParamInstance::VirtMode2BaseMode(base.part[0]);
    const auto n = static_cast<int32_t>(curve.size());
    const float spacing = curve.delta(0);
    auto found = m_vectors.find(base);
    if (found == m_vectors.end()) {
        CQEvSpecErrorVector vector(n, spacing);
        vector.Fill(m_instance, base);
        found = m_vectors.insert_or_assign(base, vector).first;
    } else if (found->second.length != n) {
        CQEvSpecErrorVector vector(n, spacing);
        vector.Fill(m_instance, base);
        found->second = vector;
    } else if (!(found->second.delta == spacing)) {
        // The hats are laid over the lines by their spacing, so the same number of lines at a new
        // spacing needs a refill.
        found->second.delta = spacing;
        found->second.Fill(m_instance, base);
    }
    return found->second;
}

// Leaves value untouched when it returns false; ReportExceedances relies on this for its fallback.
bool CQEvEvalSpec::LearnedValue(QClavis const& key, unsigned line, unsigned points, float spacing, float& value) const {
    auto const& learned = m_learn.LearnedSigCurveMap();
    const auto found = learned.find(key);
    if (found == learned.end() || found->second.LearnCount == 0)
        return false;
    QEvSigCurve const& average = found->second.Average();
    // Only with equal size and spacing does a line number mean the same position in both curves.
    if (average.size() != points || !(average.delta(0) == spacing) || line >= points)
        return false;
    value = average.data()[line];
    return true;
}

// The key passed in, virtual mode included, goes into the entries; only the error vector is looked
// up by base mode.
int CQEvEvalSpec::ReportExceedances(QEvSigLimitCurve const& curve, QClavis const& key) {
    CQEvSpecErrorVector const& vector = ErrorVector(curve, key);
    if (curve.LimitState() == QVInstrumentParam::evalNone)
        return 0;
    const unsigned n = curve.size();
    if (n == 0 || static_cast<unsigned>(vector.length) != n)
        return 0;
    float const* values = curve.CurveData();
    float const* limits = curve.LimitData();
    float const* a = values;
    float const* b = limits;
    if (curve.LimitState() == QVInstrumentParam::evalLower)
        std::swap(a, b);
    const float spacing = curve.delta(0);
    // A line counts as outside the hats while it carries one of the two spectrum instruments,
    // which SetDefaults takes from the key; any other instrument means a hat has claimed it.
    auto underHat = [&vector](unsigned line) {
        const int instrument = vector.Instrument(line);
        return instrument != kSpectrumOfHats && instrument != kOrderSpectrumOfHats;
    };
    auto enter = [&](unsigned line) {
        QClavis entry = key;
        entry.part[1] = vector.Instrument(line);
        // Without a usable learned average the measured value itself is entered as the reference.
        float reference = values[line];
        LearnedValue(key, line, n, spacing, reference);
        const float position = static_cast<float>(line) * spacing;
        if (!QEval::Comparable(values[line], limits[line]))
            QEval::ReportNotComparable(m_instance, entry, values[line], limits[line], position);
        m_results.AddErrorEntry(entry, vector.ErrorCode(line), values[line], limits[line], reference, position);
    };
    auto comparable = [&](unsigned line) { return QEval::Comparable(values[line], limits[line]); };
    int count = 0;
    // Stretches of comparable lines, with their exceedance runs, and between them runs of lines
    // that cannot be compared, each entered once at its first line outside a hat.
    for (unsigned first = 0; first < n;) {
        const bool stretchComparable = comparable(first);
        unsigned last = first;
        while (last < n && comparable(last) == stretchComparable)
            ++last;
        // The lines of such a run have no difference to rank, so the first one outside a hat
        // stands for it. If hats cover the whole run, nothing is entered.
        if (!stretchComparable) {
            for (unsigned line = first; line < last; ++line)
                if (!underHat(line)) {
                    enter(line);
                    ++count;
                    break;
                }
            first = last;
            continue;
        }
        unsigned start = 0;
        unsigned next = 0;
        unsigned peak = 0;
        while (DVL::LocalMaxDifferencePosition(a + first, b + first, last - first, start, next, peak)) {
            // Must come before the hat test, or a skipped peak would be found again without end. A
            // run is judged by its peak alone: if that lies under a hat, the whole run is left
            // out.
            start = next;
            if (underHat(first + peak))
                continue;
            enter(first + peak);
            ++count;
        }
        first = last;
    }
    return count;
}

int CQEvEvalSpec::Evaluate() {
    auto const& limits = m_instance.LimCValue();
    int count = 0;
    for (auto& [key, item] : m_values.FinalCurveStore().ToValidateMap()) {
        // Curves with tag 0 are passed over before the deletion, so their earlier entries stay.
        if (item.tag == 0)
            continue;
        // Deleting ahead of the limit checks also removes old entries of a spectrum that is no
        // longer evaluated.
        if (m_results.MeasurementRepetitionClearsErrors())
            m_results.DeleteErrorEntry(key);
        QEvSigLimitCurve& curve = item.entry->second;
        if (curve.LimitState() == QVInstrumentParam::evalNone)
            continue;
        const auto limit = limits.find(key);
        if (limit == limits.end() || limit->second.EvalOn != 1)
            continue;
        // A curve that just touches its limit has distance 0 and is no violation; an incomparable
        // line returns plus infinity and so gets reported.
        if (UpdateMinLimDist(curve) > 0.0f)
            count += ReportExceedances(curve, key);
    }
    return count;
}
