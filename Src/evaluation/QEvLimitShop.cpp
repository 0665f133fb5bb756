/*
 * Turns learned statistics and the bounds of the parameter tables into limits for four kinds of
 * quantities: single values, scalar tracks, curves and curve tracks. The generating methods walk
 * the validation maps of the value store, write limits into the stored items and add missing
 * learned entries so that learning finds a place for them. The retrieving methods answer for one
 * key, from the stored limit if wanted and present, otherwise by running the same calculation on
 * local data made from the learned means. Single-value limits have to be generated before curve
 * limits, because curve limits read them back from the store.
 */
#include "evaluation/QEvLimitShop.h"

#include "numeric/NumericFunctions.h"
#include "numeric/VectorOps.h"

#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr unsigned kLimitShopPolygonRoom = 64;

// A cell of a track counts as learned from the base count on (unsigned: a missing learn
// procedure, -1, never counts).
bool LimitShopCellLearned(CQEvLimitShop::LearnedCells const* learned, int64_t cell, unsigned baseCount) {
    // Without a table of learned cells, no cell counts as learned. The test for a count of zero
    // matters when the base count is 0: a cell that has never been learned would otherwise pass.
    // With a base count of 5, a cell learned 4 times fails and one learned 5 times passes.
    if (learned == nullptr)
        return false;
    const auto found = learned->find(cell);
    return found != learned->end() && found->second.LearnCount != 0 && found->second.LearnCount >= baseCount;
}

// The cell one step further along the dimension.
int64_t LimitShopNextCell(int64_t cell, int dimension) { return cell + (int64_t(1) << (16 * dimension)); }

// trunc(v + 0.5) limited to 0..most.
int LimitShopRoundedLines(float v, int most) {
    // With most = 100, 2.4 gives 2, 2.5 gives 3, -3 gives 0 and 250 gives 100. The negated
    // comparison below also sends NaN to 0, and the comparison with most comes before the cast, so
    // a huge quotient never reaches the conversion to int, where it would be undefined.
    const float rounded = std::trunc(v + 0.5f);
    if (!(rounded > 0.0f))
        return 0;
    return rounded >= static_cast<float>(most) ? most : static_cast<int>(rounded);
}

// An empty learned curve takes the shape of the limit curve, without values.
void LimitShopShapeLearned(QEvLearnCurve& learned, QEvSigLimitCurve const& curve) {
    // A curve that already has lines is left alone, so learned values are not overwritten, even
    // when their shape differs from the limit curve. Mean and mean of squares get the same shape,
    // which SigCurveLearnedLimit requires before it combines them line by line.
    if (learned.Average().size() != 0)
        return;
    learned.Average().ImportData(nullptr, curve.size(), curve.delta(0), curve.XUnit(0), curve.YUnit());
    learned.SqAverage().ImportData(nullptr, curve.size(), curve.delta(0), curve.XUnit(0), curve.YUnit());
}

}  // namespace

// Both stores are held by reference and must outlive this object. The scratch buffer exists from
// the start, so Scratch has a valid pointer to return or to release.
CQEvLimitShop::CQEvLimitShop(CQEvValueStore& values, CQEvLearnStore& learn)
    : m_values(values), m_learn(learn), m_scratch(DVL::NewAlignedFloat(kInitialScratch)),
      m_scratchSize(kInitialScratch) {}

// The buffer comes from the aligned allocator and has to go back through its counterpart; plain
// delete would not match.
CQEvLimitShop::~CQEvLimitShop() { DVL::DeleteAlignedFloat(m_scratch); }

// The buffer grows on demand and is not shrunk here. Growing drops the old contents and
// invalidates pointers from earlier calls, so a caller must finish with one result before asking
// for a larger one. As const methods share this buffer, two of them must not use it at the same
// time on one object.
float* CQEvLimitShop::Scratch(unsigned int n) const {
    if (n > m_scratchSize) {
        DVL::DeleteAlignedFloat(m_scratch);
        m_scratch = DVL::NewAlignedFloat(n);
        m_scratchSize = n;
    }
    return m_scratch;
}

// The format needs exactly one %s, which receives the key as text with all six parts shown. The
// formatted string is a temporary that lives until the Output call returns.
void CQEvLimitShop::Report(wchar_t const* format, QClavis const& key) const {
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, format,
                  m_instance.FormatClavisText(key, std::bitset<6>().set()).GetString());
}

// Parameter tables are searched with this base-mode key, whereas learned single values and curves
// are searched with the original key. Mixing the two up would merge the learned data of different
// virtual modes or miss parameter rows. The key is taken by value, so the caller's copy keeps its
// mode.
QClavis CQEvLimitShop::BaseModeKey(QClavis key) const {
    key.part[0] = CQtParamInstance::VirtMode2BaseMode(key.part[0]);
    return key;
}

// The factor corrects the standard deviation for the number of values learned under the
// exponential time constant of the key. Without a time constant the result is 0, which the callers
// hand on to numeric::stddev like any other factor.
float CQEvLimitShop::GetCorrFactor(unsigned long count, QClavis const& key) const {
    const auto [tc, found] = m_learn.ExpTc(key);
    if (!found)
        return 0.0f;
    return CExpAverFacGenerator::GetCorrFactor(static_cast<long>(count), QEval::TruncatedTimeConstant(tc));
}

// The width is the sum of a percentage of the centre, a multiple of the standard deviation and a
// fixed offset. With centre 50, MeanPercent 10, a deviation of 2, StdDevFactor 3 and LimitOffset 1
// it is 5 + 6 + 1 = 12. The centre is passed separately because a track cell that has not been
// learned uses its measured value instead of the learned mean.
float CQEvLimitShop::Width(QClavis const& key, QEvLearnSValue const& learned, float centre,
                           QVIpParamAndStore const& param) const {
    const float sigma = numeric::stddev(learned.Mean, learned.MeanSquares, GetCorrFactor(learned.LearnCount, key));
    return centre * 0.01f * param.MeanPercent + sigma * param.StdDevFactor + param.LimitOffset;
}

// Chooses between a limit made from the learned mean and the plain table bound. The learned way
// needs enough learned values and a one-sided mode; a one-sided value with too few falls back to
// the bound on its own side. The other modes end with the state evalNone.
void CQEvLimitShop::SValueLimits(QClavis const& key, QEvStoreSValue& value, QEvLearnSValue const& learned,
                                 QVLimSValue const& bounds, QVInstrumentParam const& instrument,
                                 QVIpParamAndStore const& param, int baseCount) const {
    value.Reference = learned.Mean;
    int direction = instrument.EvalMode;
    const bool oneSided =
        instrument.EvalMode == QVInstrumentParam::evalLower || instrument.EvalMode == QVInstrumentParam::evalUpper;
    // Signed: a missing learn procedure (base count -1) counts every value learned once.
    const bool learnedEnough = learned.LearnCount != 0 && static_cast<int64_t>(learned.LearnCount) >= baseCount;
    if (learnedEnough && oneSided) {
        const float width = Width(key, learned, learned.Mean, param);
        float limit = instrument.EvalMode == QVInstrumentParam::evalLower ? learned.Mean - width : learned.Mean + width;
        // MinBound is applied last and therefore wins if the two bounds cross. Example: a mean of
        // 50 and a width of 12 give an upper limit of 62, which a MaxBound of 60 cuts to 60.
        limit = std::max(std::min(limit, bounds.MaxBound), bounds.MinBound);
        value.Limit = limit;
    } else if (instrument.EvalMode == QVInstrumentParam::evalLower) {
        value.Limit = bounds.MinBound;
    } else if (instrument.EvalMode == QVInstrumentParam::evalUpper) {
        value.Limit = bounds.MaxBound;
    } else if (instrument.EvalMode == QVInstrumentParam::evalInterval) {
        // One limit per value: a single value cannot be held between two bounds.
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"Todo: No MinMax for Single Values\n");
        value.Limit = bounds.MaxBound;
        direction = QVInstrumentParam::evalNone;
    } else {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"No limit direction in SValueLimits\n");
        value.Limit = 0.0f;
        direction = QVInstrumentParam::evalNone;
    }
    // The limit number is written even when the evaluation is switched off; LimitState is what
    // tells readers whether it applies. RetrieveSValueLimit relies on this and refuses stored
    // values whose state is evalNone.
    value.LimitState = bounds.EvalOn == 1 ? direction : QVInstrumentParam::evalNone;
}

// A tag of 0 excludes an item, and a quantity without a bounds row is skipped silently, as it
// simply has no limit. Missing instrument or limit parameters are reported and skipped. The walk
// goes on after a failure, and one warning at the end sums up the individual reports.
void CQEvLimitShop::GenerateSValueLimits() {
    bool failed = false;
    QEvLearnSValueTable& learned = m_learn.LearnedSingleValue();
    for (auto& [key, item] : m_values.FinalScalarStore().ToValidateMap()) {
        if (item.tag == 0)
            continue;
        const QClavis base = BaseModeKey(key);
        const auto bounds = m_instance.LimSValue().find(base);
        if (bounds == m_instance.LimSValue().end())
            continue;
        const auto instrument = m_instance.InstrumentParam().find(QIdx1(base.part[4]));
        if (instrument == m_instance.InstrumentParam().end()) {
            Report(L"SValue Limit: illegal instrument parameter in %s\n", base);
            failed = true;
            continue;
        }
        const auto param = m_instance.IpParamAndStore().find(base);
        if (param == m_instance.IpParamAndStore().end()) {
            Report(L"SValue Limit not parametrized for %s\n", base);
            failed = true;
            continue;
        }
        // A missing learn procedure is reported as a failure but does not stop the calculation.
        // The count stays at -1, which the signed comparison in SValueLimits treats as reached
        // once a single value has been learned.
        int baseCount = -1;
        if (const auto [count, found] = m_learn.NrOfBaseLearn(base); found) {
            baseCount = static_cast<int>(count);
        } else {
            Report(L"Found no learn parameters for %s or they specify an undefined procedure\n", base);
            failed = true;
        }
        // Searched with the original key, not the base key, so each virtual mode keeps its own
        // statistics. A missing entry is created here, which means that generating limits also
        // extends the learned table.
        auto entry = learned.find(key);
        if (entry == learned.end())
            entry = learned.emplace(key, QEvLearnSValue()).first;
        SValueLimits(base, item.entry->second, entry->second, bounds->second, instrument->second, param->second,
                     baseCount);
    }
    if (failed)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQEvLimitShop::GenerateSValueLimits(): Some limits couldn't be generated. Please find details "
                      L"in the output window.\n");
}

// A stored value decides the answer once it is found: with the state evalNone the result is false,
// without trying the learned data. The calculation below runs when the store is not wanted or has
// no such value. The key comes from a row of the limit table, so it is used as it is, without
// BaseModeKey.
bool CQEvLimitShop::RetrieveSValueLimit(LimSValueIterator entry, float& limit, bool useStored) const {
    const QClavis& key = entry->first;
    if (useStored) {
        auto const& stored = m_values.FinalScalarStore().ValueMap();
        if (const auto found = stored.find(key); found != stored.end()) {
            if (found->second.LimitState == QVInstrumentParam::evalNone)
                return false;
            limit = found->second.Limit;
            return true;
        }
    }
    auto const& learned = m_learn.LearnedSingleValue();
    const auto learnedEntry = learned.find(key);
    if (learnedEntry == learned.end())
        return false;
    const auto param = m_instance.IpParamAndStore().find(key);
    if (param == m_instance.IpParamAndStore().end())
        return false;
    const auto instrument = m_instance.InstrumentParam().find(QIdx1(key.part[4]));
    if (instrument == m_instance.InstrumentParam().end())
        return false;
    // A local value stands in for the stored one, so SValueLimits can be reused without changing
    // the value store or adding a learned entry. Its Limit is the part that is read afterwards.
    QEvStoreSValue value(0.0f, 0.0f, QVInstrumentParam::eval_mode_t(instrument->second.EvalMode), 0.0f, 0.0f);
    const auto [count, found] = m_learn.NrOfBaseLearn(key);
    SValueLimits(key, value, learnedEntry->second, entry->second, instrument->second, param->second,
                 found ? static_cast<int>(count) : -1);
    limit = value.Limit;
    return true;
}

// Writes a band around the centre into the points, with both sides filled whatever the mode is;
// LimitState tells which side applies. ApplyPolygon2Limit has to run afterwards, since it narrows
// these numbers for learned cells and replaces them for cells with too few learned values.
void CQEvLimitShop::ValueTrackLimits(QClavis const& key, TrackPoints& points, LearnedCells const* learned,
                                     QVInstrumentParam const& instrument, QVIpParamAndStore const& param) const {
    const QEvLearnSValue none;
    for (auto& [cell, point] : points) {
        QEvLearnSValue const* cellLearned = &none;
        if (learned != nullptr)
            if (const auto found = learned->find(cell); found != learned->end())
                cellLearned = &found->second;
        // A cell that was never learned centres its band on the measured value, because there is
        // no mean to use yet. Its Reference still comes from the empty learned value, not from the
        // measurement.
        const float centre = cellLearned->LearnCount != 0 ? cellLearned->Mean : point.Value;
        const float width = Width(key, *cellLearned, centre, param);
        point.UpperLimit = centre + width;
        point.LowerLimit = centre - width;
        point.LimitState = instrument.EvalMode;
        point.Reference = cellLearned->Mean;
    }
}

// Applies one polygon to the limits of a track. The polygon's corners are neighbours in a table
// sorted by polygon id and then by point number, so two lower_bound calls enclose them; INT_MAX is
// handled apart because adding 1 would overflow. A polygon without corners changes nothing and
// counts as success.
bool CQEvLimitShop::ApplyPolygon2Limit(TrackPoints& points, LearnedCells const* learned, int polygon, int dimension,
                                       CTriggerStore::CInterval const& interval, ePolyLimit how,
                                       unsigned baseCount) const {
    auto const& all = m_instance.IpPolygonValues();
    const auto first = all.lower_bound({polygon, INT_MIN});
    const auto last = polygon == INT_MAX ? all.end() : all.lower_bound({polygon + 1, INT_MIN});
    if (first == last)
        return true;
    const unsigned dim = static_cast<unsigned>(dimension);
    // Converts a position on the trigger axis to the cell where a segment starts or ends. On a
    // falling interval, a position above the start is moved one cell further along the tracked
    // dimension.
    auto cellOf = [&](float x) {
        int64_t cell = 0;
        CTriggerStore::cell(interval, dim, x, cell, true);
        if (!interval.raising() && x > interval.start())
            cell = LimitShopNextCell(cell, dimension);
        return cell;
    };
    // Each pair of neighbouring corners covers the cells from c0 up to but not including c1, so a
    // shared corner is not handled twice. Two corners at the same x give the same cell and are
    // skipped, which also keeps the slope below from dividing by zero.
    for (auto from = first, to = std::next(first); to != last; ++from, ++to) {
        const CVPoint p0 = from->second;
        const CVPoint p1 = to->second;
        const int64_t c0 = cellOf(p0.x);
        const int64_t c1 = cellOf(p1.x);
        if (!(c0 < c1))
            continue;
        const float slope = (p1.y - p0.y) / (p1.x - p0.x);
        for (auto it = points.lower_bound(c0); it != points.end() && it->first < c1; ++it) {
            float position = 0.0f;
            CTriggerStore::position(interval, it->first, dim, position);
            // Linear interpolation at the position of the cell. Between the corners (1000, 2) and
            // (2000, 4) the slope is 0.002, so a cell at 1500 gets y = 2 + 500 * 0.002 = 3.
            const float y = p0.y + (position - p0.x) * slope;
            QEvStoreTrackPoint& point = it->second;
            const bool cellLearned = LimitShopCellLearned(learned, it->first, baseCount);
            // The outer bounds, polyCapUpper and polyFloorLower, become the limit itself where too
            // little has been learned; the inner ones, polyFloorUpper and polyCapLower, leave such
            // cells alone. For a learned upper limit of 8 and y = 5, polyCapUpper gives 5; for a
            // learned upper limit of 3 it stays 3, while an unlearned cell gets 5 in both cases.
            switch (how) {
            case polyCapUpper: point.UpperLimit = cellLearned ? std::min(point.UpperLimit, y) : y; break;
            case polyFloorUpper:
                if (cellLearned)
                    point.UpperLimit = std::max(point.UpperLimit, y);
                break;
            case polyCapLower:
                if (cellLearned)
                    point.LowerLimit = std::min(point.LowerLimit, y);
                break;
            case polyFloorLower: point.LowerLimit = cellLearned ? std::max(point.LowerLimit, y) : y; break;
            }
        }
    }
    // Both comparisons are strict, so a polygon that merely touches an end of the trigger interval
    // counts as not overlapping. The corners exist here because an empty polygon returned earlier.
    return interval.stop() > first->second.x && interval.start() < std::prev(last)->second.x;
}

// Fills the limits of one track: first the band from ValueTrackLimits, then two polygon steps
// chosen by the evaluation mode. A quantity without a limit row succeeds and leaves its points as
// they are. With createLearned the learned table gets a cell for each point; without it the
// learned data are only read, as RetrieveSvTrackLimit needs.
bool CQEvLimitShop::GenerateValueTrackLimitOfQuinter(QClavis const& key, QIdx1 const& track, TrackPoints& points,
                                                     bool createLearned) const {
    const QClavis base = BaseModeKey(key);
    const auto limits = m_instance.LimCValue().find(base);
    if (limits == m_instance.LimCValue().end())
        return true;
    const auto instrument = m_instance.InstrumentParam().find(QIdx1(base.part[4]));
    const auto param = m_instance.IpParamAndStore().find(base);
    if (instrument == m_instance.InstrumentParam().end() || param == m_instance.IpParamAndStore().end()) {
        Report(L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): No instrument parameter or limit parameters "
               L"found for '%s'\n",
               base);
        return false;
    }
    CTriggerStore::CInterval interval;
    // A negative result is an error code rather than a dimension: -2 is reported as missing
    // trigger parameters, other negative values as no definite dimension. It has to be caught
    // here, because the dimension later selects bits of the cell number by a shift.
    const int dimension = m_values.TrackScalarStore().GetTrackInterval(key, interval);
    if (dimension < 0) {
        wchar_t const* trigger = m_instance.TriggerName(m_instance.TriggerId(key.part[4]));
        CString message(dimension == -2 ? L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): No parameters found "
                                          L"for trigger '"
                                        : L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): No definite dimension "
                                          L"tracked by trigger '");
        message += trigger != nullptr ? trigger : L"";
        message += dimension == -2 ? L"' and quantity '" : L"' for quantity '";
        message += m_instance.FormatClavisText(base, std::bitset<6>().set());
        message += L"'\n";
        PrWin::Output(message.GetString(), PrWin::CatParameterDataBase, PrWin::StyleLine);
        return false;
    }
    // The unsigned -1 is the largest possible count, so without a learn procedure the track cells
    // are treated as not learned and take the outer polygon as their limit. This is the opposite
    // of SValueLimits, where a signed -1 accepts a value learned once.
    unsigned baseCount = static_cast<unsigned>(-1);
    const auto [count, procedure] = m_learn.NrOfBaseLearn(base);
    if (procedure)
        baseCount = count;
    else
        Report(L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): No learn procedure found for '%s'\n", base);

    LearnedCells const* learned = nullptr;
    if (createLearned) {
        // try_emplace adds empty cells where none exist and leaves cells with learned values
        // untouched. Cells of the learned track that have no point now are kept too.
        LearnedCells& cells = m_learn.LearnedScalarTrack().Map()[track];
        for (auto const& point : points)
            cells.try_emplace(point.first);
        learned = &cells;
    } else {
        auto const& map = m_learn.LearnedScalarTrack().Map();
        if (const auto found = map.find(track); found != map.end())
            learned = &found->second;
    }
    ValueTrackLimits(base, points, learned, instrument->second, param->second);

    // Per mode: the polygon ids and how each acts, in the order applied.
    const QVLimCValue& bounds = limits->second;
    struct Step {
        int polygon;
        ePolyLimit how;
    };
    // The outer bound comes second for one-sided modes, so it wins where the two polygons cross.
    // Example for evalUpper: a learned limit of 4, a floor of 7 and a cap of 6 give max(4, 7) = 7
    // and then min(7, 6) = 6. In interval mode the two steps act on different sides, and their
    // order does not matter.
    Step steps[2] = {};
    bool overlaps = true;
    switch (instrument->second.EvalMode) {
    case QVInstrumentParam::evalLower:
        steps[0] = {bounds.MaxBoundIdx, polyCapLower};
        steps[1] = {bounds.MinBoundIdx, polyFloorLower};
        break;
    case QVInstrumentParam::evalUpper:
        steps[0] = {bounds.MinBoundIdx, polyFloorUpper};
        steps[1] = {bounds.MaxBoundIdx, polyCapUpper};
        break;
    case QVInstrumentParam::evalInterval:
        steps[0] = {bounds.MinBoundIdx, polyFloorLower};
        steps[1] = {bounds.MaxBoundIdx, polyCapUpper};
        break;
    default: overlaps = false; break;
    }
    // The call stands to the left of the && on purpose: with the operands swapped, a first polygon
    // that does not overlap would keep the second one from being applied.
    if (overlaps)
        for (Step const& step : steps)
            overlaps =
                ApplyPolygon2Limit(points, learned, step.polygon, dimension, interval, step.how, baseCount) && overlaps;
    if (!overlaps)
        Report(L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): Polygon doesn't overlap with trigger interval for "
               L"'%s'\n",
               key);
    // A result of false does not mean that the points are untouched: with a missing learn
    // procedure or a polygon outside the interval, the limits calculated so far stay in them.
    return procedure && overlaps;
}

// Shared start of both track retrievals; the limit table is a template parameter because scalar
// tracks and curve tracks are bounded by different tables. The query is filled step by step, so
// its contents are complete only when the result is true. A track key whose first part is -1 means
// that the store has no track for this quantity.
template <class LimitTable>
bool CQEvLimitShop::StartTrackQuery(LimitTable const& limits, CQEvTrackStoreBase const& store, QClavis const& key,
                                    TrackQuery& query) const {
    if (limits.find(key) == limits.end())
        return false;
    query.track = store.KeyOfQuinter(key);
    if (query.track.part[0] == -1)
        return false;
    query.dimension = store.GetTrackInterval(key, query.interval);
    if (query.dimension < 0)
        return false;
    const auto instrument = m_instance.InstrumentParam().find(QIdx1(key.part[4]));
    if (instrument == m_instance.InstrumentParam().end())
        return false;
    query.mode = QVInstrumentParam::eval_mode_t(instrument->second.EvalMode);
    return true;
}

// Works directly on the points of the value store, and passes createLearned as true so that the
// cells seen here also exist in the learned track. The store translates the track key back into a
// full key, which the parameter tables need.
void CQEvLimitShop::GenerateValueTrackLimits() {
    bool failed = false;
    CQEvTrackScalarStore& store = m_values.TrackScalarStore();
    for (auto const& [track, item] : store.ToValidateMap()) {
        if (item.tag == 0)
            continue;
        const QClavis key = store.QuinterOfKey(track);
        if (!GenerateValueTrackLimitOfQuinter(key, track, item.entry->second.Points(), true))
            failed = true;
    }
    if (failed)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQEvLimitShop::GenerateValueTrackLimits(): Some limits couldn't be generated. Please find "
                      L"details in the output window.\n");
}

// Delivers the track limits as polygons over the trigger position. Both polygons are restarted
// before the first check, so an early return leaves no points of an earlier call to be taken for a
// result. The returned mode tells the caller which of the two to use: evalInterval fills both, a
// one-sided mode just its own.
QVInstrumentParam::eval_mode_t CQEvLimitShop::RetrieveSvTrackLimit(QClavis const& key, CVisDataPolygon& upper,
                                                                   CVisDataPolygon& lower, bool useStored) const {
    upper.StartPolygon(kLimitShopPolygonRoom);
    lower.StartPolygon(kLimitShopPolygonRoom);
    CQEvTrackScalarStore const& store = m_values.TrackScalarStore();
    TrackQuery query;
    if (!StartTrackQuery(m_instance.LimCValue(), store, key, query))
        return QVInstrumentParam::evalNone;
    auto const& [track, interval, dimension, mode] = query;

    TrackPoints points;
    auto const& values = store.ValueMap();
    const auto stored = values.find(track);
    if (useStored && stored != values.end() && !stored->second.Points().empty()) {
        points = stored->second.Points();
    } else {
        // Without usable stored points, the learned means take the place of measured values, one
        // point for each cell learned at least once. The limits are then calculated on this local
        // map with createLearned false, so a query changes neither the value store nor the learned
        // table.
        auto const& map = m_learn.LearnedScalarTrack().Map();
        if (const auto found = map.find(track); found != map.end())
            for (auto const& [cell, learned] : found->second)
                if (learned.LearnCount != 0) {
                    QEvStoreTrackPoint point;
                    point.Value = learned.Mean;
                    point.LimitState = mode;
                    points.emplace(cell, point);
                }
        GenerateValueTrackLimitOfQuinter(key, track, points, false);
    }
    for (auto const& [cell, point] : points) {
        float position = 0.0f;
        CTriggerStore::position(interval, cell, static_cast<unsigned>(dimension), position);
        if (point.LimitState == QVInstrumentParam::evalUpper || point.LimitState == QVInstrumentParam::evalInterval)
            upper.AddPoint(position, point.UpperLimit);
        if (point.LimitState == QVInstrumentParam::evalLower || point.LimitState == QVInstrumentParam::evalInterval)
            lower.AddPoint(position, point.LowerLimit);
    }
    upper.PolygonCompleted(0);
    lower.PolygonCompleted(0);
    return mode;
}

// The single values have to come before the curves: SigFixedCurveLimit asks RetrieveSValueLimit
// for stored limits, so in another order curves would be built on the limits of an earlier run.
void CQEvLimitShop::GenerateLimits() {
    GenerateSValueLimits();
    GenerateValueTrackLimits();
    GenerateSigCurveLimits();
    GenerateCurveTrackLimits();
}

// Returns -1 when the learned mean has another number of lines or another line distance than the
// curve, as the two cannot be combined line by line. Example: a mean of 400 lines learned 20 times
// gives -1 for a curve of 800 lines. An empty mean has no shape to contradict and returns its
// plain count.
int64_t CQEvLimitShop::LearnedCurveCount(QEvLearnCurve const& learned, QEvSigLimitCurve const& curve) {
    QEvSigCurve const& mean = learned.Average();
    if (mean.size() == 0 || (mean.size() == curve.size() && mean.delta(0) == curve.delta(0)))
        return learned.LearnCount;
    return -1;
}

// The mismatch value -1 fails against a base count of 0 or more, and the test for zero rejects a
// curve never learned even when the base count is 0.
bool CQEvLimitShop::CurveCountsAsLearned(QEvLearnCurve const& learned, QEvSigLimitCurve const& curve, int baseCount) {
    const int64_t count = LearnedCurveCount(learned, curve);
    // An empty learned curve has nothing to make a limit of, whatever its count says.
    return count != 0 && count >= baseCount && learned.Average().size() != 0;
}

// A missing procedure becomes INT_MAX, which a learn count does not reach in practice, so such
// curves use the fixed bounds. The second member lets the caller still report the missing
// procedure.
std::pair<int, bool> CQEvLimitShop::CurveBaseCount(QClavis const& key) const {
    const auto [count, found] = m_learn.NrOfBaseLearn(key);
    return {found ? static_cast<int>(count) : INT_MAX, found};
}

// Applies the same sum as Width to each line, with the learned mean as centre, and adds it for an
// upper limit or subtracts it for a lower one. For a mean of 10, MeanPercent 20, a deviation of 1,
// StdDevFactor 3 and LimitOffset 0.5 the width is 5.5, giving 15.5 or 4.5. If mean, squares and
// curve differ in shape, the limit data stay unchanged.
void CQEvLimitShop::SigCurveLearnedLimit(QClavis const& key, QEvSigLimitCurve& curve, QEvLearnCurve const& learned,
                                         QVIpParamAndStore const& param, QVInstrumentParam::eval_mode_t mode) const {
    float sign = 0.0f;
    if (mode == QVInstrumentParam::evalUpper)
        sign = 1.0f;
    else if (mode == QVInstrumentParam::evalLower)
        sign = -1.0f;
    else {
        Report(L"CQEvLimitShop::SigCurveLearnedLimit(): invalid limit type for %s\n", key);
        return;
    }
    QEvSigCurve const& mean = learned.Average();
    QEvSigCurve const& squares = learned.SqAverage();
    const unsigned n = curve.size();
    if (mean.size() != n || squares.size() != n || mean.delta(0) != curve.delta(0) || n == 0)
        return;
    const float factor = GetCorrFactor(learned.LearnCount, key);
    float* limit = curve.LimitData();
    float const* m = mean.data();
    float const* q = squares.data();
    for (unsigned i = 0; i < n; ++i)
        limit[i] = m[i] + sign * (m[i] * 0.01f * param.MeanPercent +
                                  numeric::stddev(m[i], q[i], factor) * param.StdDevFactor + param.LimitOffset);
}

// Widens peaks of the limit sideways, so that a spectral line that moves a little stays under its
// own limit. Each line takes the extreme of its neighbourhood: with one line on both sides and
// MaximizeVectors, 1 1 5 1 1 becomes 1 5 5 5 1. Lower limits use MinimizeVectors and widen dips
// instead.
void CQEvLimitShop::SigChimney(QEvSigLimitCurve& curve, chimney_t chimney, CombineFunction combine) const {
    const float dx = curve.delta(0);
    const unsigned n = curve.size();
    if (!(dx > 0.0f) || n == 0)
        return;
    // Widths are given in units of the line distance axis and become whole lines: a width of 1.0
    // at dx = 0.5 gives 2 lines. The cap on the lines also caps the number of passes over the
    // curve below.
    const int left = LimitShopRoundedLines(chimney.first / dx, kMaxChimneyLines);
    const int right = LimitShopRoundedLines(chimney.second / dx, kMaxChimneyLines);
    float* limit = curve.LimitData();
    float* buffer = Scratch(n);
    // The result grows in the buffer while limit keeps the original values. Combining in place
    // would let a line that was already raised spread again, and the chimney would become wider
    // than asked for.
    std::copy(limit, limit + n, buffer);
    // In pass i, line k takes in line k + i, which spreads a peak to lower lines; the second loop
    // shifts the other way and spreads it to higher ones. The length n - i keeps both vectors
    // inside the curve, and i < n stops the passes when the chimney is wider than the curve.
    for (unsigned i = 1; i <= static_cast<unsigned>(left) && i < n; ++i)
        combine(buffer, limit + i, n - i);
    for (unsigned i = 1; i <= static_cast<unsigned>(right) && i < n; ++i)
        combine(buffer + i, limit, n - i);
    std::copy(buffer, buffer + n, limit);
}

// Draws a polygon over the curve segment by segment; the function passed in decides whether it
// replaces the limit, caps it or lifts it. The result is false when there is nothing to draw or no
// curve to draw on, which SigCurveLimit uses to find out whether a limit was written at all.
bool CQEvLimitShop::SigPolygonLimit(QClavis const& key, QEvSigLimitCurve& curve, int polygon, PolygonFunction f) const {
    auto const& all = m_instance.IpPolygonValues();
    const auto first = all.lower_bound({polygon, INT_MIN});
    const auto last = polygon == INT_MAX ? all.end() : all.lower_bound({polygon + 1, INT_MIN});
    const float dx = curve.delta(0);
    const unsigned n = curve.size();
    if (first == last || !(dx > 0.0f) || n == 0)
        return false;
    float factor = 1.0f;
    const auto property = m_instance.IpPolygonProperty().find(QIdx1(polygon));
    if (property != m_instance.IpPolygonProperty().end() && property->second.RotorId != -1)
        factor =
            std::fabs(m_instance.FrequencyRatioToGeneratingRotor(key.part[0], key.part[3], property->second.RotorId));
    const int lastLine = static_cast<int>(n) - 1;
    float* limit = curve.LimitData();
    int previousLine = 0;
    float previousY = first->second.y;
    for (auto it = first; it != last; ++it) {
        const int line = LimitShopRoundedLines(it->second.x * factor / dx, lastLine);
        f(limit, previousLine, line, previousY, it->second.y);
        previousLine = line;
        previousY = it->second.y;
    }
    f(limit, previousLine, lastLine, previousY, previousY);
    return true;
}

// Puts limits of single values onto the lines of a curve, for those values whose spectral hat
// matches it. Returns true once at least one hat has been applied. The key is expected to differ
// from the rows in its instrument part, which is why the search uses the hat instrument chosen
// here.
bool CQEvLimitShop::SigFixedCurveLimit(QClavis const& key, QEvSigLimitCurve& curve) const {
    const int instrument = key.part[1] == 2700 ? CQEvSpecRange::kHatOfOrders : CQEvSpecRange::kHatOfSpectrum;
    const int mode = CQtParamInstance::VirtMode2BaseMode(key.part[0]);
    auto const& table = m_instance.LimSValue();
    // The two bounds enclose the rows that share base mode, hat instrument and part[2], relying on
    // keys being sorted part by part. The finer match on the remaining parts is left to
    // SpectralHatMatches.
    const auto first = table.lower_bound(QClavis(mode, instrument, key.part[2], 0, 0, 0));
    const auto last = table.lower_bound(QClavis(mode, instrument, key.part[2] + 1, 0, 0, 0));
    CQEvSpecRange ranges(m_instance);
    bool applied = false;
    for (auto entry = first; entry != last; ++entry) {
        const auto [match, hat] = QEval::SpectralHatMatches(m_instance, entry->first, key);
        if (match != QEval::shmMatch || !QEval::IsSpectralHatLimit(m_instance, hat->second.interpretation, entry))
            continue;
        float limit = 0.0f;
        // Asks for the stored limit first, so the curve shows the same number the single value is
        // judged by. A value whose stored state is evalNone contributes nothing.
        if (!RetrieveSValueLimit(entry, limit, true))
            continue;
        QClavis hatKey = entry->first;
        // A hat with a reference of its own is applied relative to that reference, so it replaces
        // part[3] in a copy; the table row keeps its key.
        if (hat->second.reference != -1)
            hatKey.part[3] = hat->second.reference;
        ranges.ApplyHatOnSpectralLimit(key, hatKey, curve, limit);
        applied = true;
    }
    return applied;
}

// Builds the limit of one curve either from learned data or from the fixed bounds. The result
// reports whether a learn procedure was found and the mode was one-sided, not whether a limit
// exists: that is told by the LimitState of the curve, so callers who need the limit have to check
// both.
bool CQEvLimitShop::SigCurveLimit(QClavis const& key, QEvSigLimitCurve& curve, QEvLearnCurve& learned,
                                  QVLimCValue const& limits, QVIpParamAndStore const& param,
                                  QVInstrumentParam::eval_mode_t mode, chimney_t chimney) const {
    curve.LimitState(mode);
    const auto [baseCount, procedure] = CurveBaseCount(key);
    if (mode != QVInstrumentParam::evalLower && mode != QVInstrumentParam::evalUpper) {
        Report(L"CQEvLimitShop::SigCurveLimit(): invalid limit type for %s\n", key);
        return false;
    }
    const bool upper = mode == QVInstrumentParam::evalUpper;
    if (CurveCountsAsLearned(learned, curve, baseCount)) {
        // The order matters. The chimney comes before the polygons, so widened peaks are still
        // held within the bounds. The MinBound polygon follows the MaxBound polygon and wins where
        // they cross, and the hat limits come last, on top of the finished curve.
        SigCurveLearnedLimit(key, curve, learned, param, mode);
        SigChimney(curve, chimney, upper ? &DVL::MaximizeVectors : &DVL::MinimizeVectors);
        SigPolygonLimit(key, curve, limits.MaxBoundIdx, &DVL::MinimizeVectorAndPolygon);
        SigPolygonLimit(key, curve, limits.MinBoundIdx, &DVL::MaximizeVectorAndPolygon);
        SigFixedCurveLimit(key, curve);
    } else {
        bool written =
            SigPolygonLimit(key, curve, upper ? limits.MaxBoundIdx : limits.MinBoundIdx, &DVL::SetVectorToPolygon);
        // The hat call stands first in the expression, so it runs even when the polygon has
        // already written a limit.
        written = SigFixedCurveLimit(key, curve) || written;
        // Nothing wrote a limit: the limit values are whatever the buffer held.
        if (!written)
            curve.LimitState(QVInstrumentParam::evalNone);
        LimitShopShapeLearned(learned, curve);
    }
    return procedure;
}

// The learned entry is created before the parameter checks, so a curve without limit parameters
// still gets a place in the learned table. Learned data and chimney width use the original key,
// the parameter tables the base key. A failed curve is reported, and the loop goes on with the
// next one.
void CQEvLimitShop::GenerateSigCurveLimits() {
    bool failed = false;
    QEvLearnCurveTable& learnedCurves = m_learn.LearnedSigCurveMap();
    for (auto& [key, item] : m_values.FinalCurveStore().ToValidateMap()) {
        const QClavis base = BaseModeKey(key);
        auto learned = learnedCurves.find(key);
        if (learned == learnedCurves.end())
            learned = learnedCurves.emplace(key, QEvLearnCurve()).first;
        const auto limits = m_instance.LimCValue().find(base);
        if (limits == m_instance.LimCValue().end())
            continue;
        const auto param = m_instance.IpParamAndStore().find(base);
        if (param == m_instance.IpParamAndStore().end()) {
            Report(L"CQEvLimitShop::GenerateSigCurveLimits(): not parametrized for %s\n", base);
            failed = true;
            continue;
        }
        const auto instrument = m_instance.InstrumentParam().find(QIdx1(base.part[4]));
        if (instrument == m_instance.InstrumentParam().end()) {
            Report(L"CQEvLimitShop::GenerateSigCurveLimits(): illegal instrument parameter in %s\n", base);
            failed = true;
            continue;
        }
        if (!SigCurveLimit(base, item.entry->second, learned->second, limits->second, param->second,
                           QVInstrumentParam::eval_mode_t(instrument->second.EvalMode), m_learn.ChimneyWidth(key))) {
            Report(L"CQEvLimitShop::GenerateSigCurveLimits(): error calculating limits for %s\n", base);
            failed = true;
        }
    }
    if (failed)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQEvLimitShop::GenerateSigCurveLimits(): Some limits couldn't be generated. Please find "
                      L"details in the output window.\n");
}

// Treats the cells of a track like single curves, except that the bounds are constants from the
// area table instead of polygons and hats. The learned map must not be null, and it is changed:
// missing cells are inserted and empty ones take the shape of their curve.
void CQEvLimitShop::CurveTrackLimits(QClavis const& key, CurvePoints& points, LearnedCurveCells* learned,
                                     QVLimArea const& area, QVIpParamAndStore const& param,
                                     QVInstrumentParam::eval_mode_t mode, int baseCount) const {
    if (mode != QVInstrumentParam::evalLower && mode != QVInstrumentParam::evalUpper) {
        Report(L"CQEvLimitShop::CurveTrackLimits(): invalid limit type for %s\n", key);
        return;
    }
    const bool upper = mode == QVInstrumentParam::evalUpper;
    const chimney_t chimney = m_learn.ChimneyWidth(key);
    for (auto& [cell, curve] : points) {
        curve.LimitState(mode);
        QEvLearnCurve& cellLearned = (*learned)[cell];
        if (CurveCountsAsLearned(cellLearned, curve, baseCount)) {
            SigCurveLearnedLimit(key, curve, cellLearned, param, mode);
            SigChimney(curve, chimney, upper ? &DVL::MaximizeVectors : &DVL::MinimizeVectors);
        } else {
            if (curve.size() != 0)
                DVL::SetConstant(curve.LimitData(), curve.size(), 1, upper ? area.MaxBound : area.MinBound);
            LimitShopShapeLearned(cellLearned, curve);
        }
    }
}

// Curve track counterpart of GenerateValueTrackLimitOfQuinter, with the same meaning of true for a
// quantity without a limit row. The tracked dimension is just checked for an error and not kept,
// since constant bounds need no position along the track.
bool CQEvLimitShop::GenerateCurveTrackLimitOfQuinter(QClavis const& key, QIdx1 const& track, CurvePoints& points,
                                                     bool createLearned) const {
    const QClavis base = BaseModeKey(key);
    const auto area = m_instance.LimArea().find(base);
    if (area == m_instance.LimArea().end())
        return true;
    const auto instrument = m_instance.InstrumentParam().find(QIdx1(base.part[4]));
    const auto param = m_instance.IpParamAndStore().find(base);
    if (instrument == m_instance.InstrumentParam().end() || param == m_instance.IpParamAndStore().end()) {
        Report(L"CQEvLimitShop::GenerateCurveTrackLimitOfQuinter(): No instrument parameter or limit parameters "
               L"found for '%s'\n",
               base);
        return false;
    }
    CTriggerStore::CInterval interval;
    if (m_values.TrackCurveStore().GetTrackInterval(key, interval) < 0) {
        wchar_t const* trigger = m_instance.TriggerName(m_instance.TriggerId(key.part[4]));
        CString message(L"CQEvLimitShop::GenerateCurveTrackLimitOfQuinter(): No parameters found for trigger '");
        message += trigger != nullptr ? trigger : L"";
        message += L"' and quantity with '";
        message += m_instance.FormatClavisText(base, std::bitset<6>().set());
        message += L"'\n";
        PrWin::Output(message.GetString(), PrWin::CatParameterDataBase, PrWin::StyleLine);
        return false;
    }
    const auto [baseCount, procedure] = CurveBaseCount(base);
    if (!procedure)
        Report(L"CQEvLimitShop::GenerateCurveTrackLimitOfQuinter(): No learn procedure found for clavis '%s'\n", base);
    // CurveTrackLimits inserts and shapes learned cells, so without createLearned it gets a local
    // copy. Passing the real map would let a mere query alter the learned data.
    LearnedCurveCells copy;
    LearnedCurveCells* learned = &copy;
    if (createLearned) {
        learned = &m_learn.LearnedCurveTrack().Map()[track];
    } else {
        auto const& map = m_learn.LearnedCurveTrack().Map();
        if (const auto found = map.find(track); found != map.end())
            copy = found->second;
    }
    CurveTrackLimits(base, points, learned, area->second, param->second,
                     QVInstrumentParam::eval_mode_t(instrument->second.EvalMode), baseCount);
    return procedure;
}

// Items with a tag of 0 are left out. The limits go straight into the stored curves, and
// createLearned is true, so the learned track gains the cells it lacks.
void CQEvLimitShop::GenerateCurveTrackLimits() {
    bool failed = false;
    CQEvTrackCurveStore& store = m_values.TrackCurveStore();
    for (auto const& [track, item] : store.ToValidateMap()) {
        if (item.tag == 0)
            continue;
        if (!GenerateCurveTrackLimitOfQuinter(store.QuinterOfKey(track), track, item.entry->second.Points(), true))
            failed = true;
    }
    if (failed)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQEvLimitShop::GenerateCurveTrackLimits(): Some limits couldn't be generated. Please find "
                      L"details in the output window.\n");
}

// Returns the limit of one curve. As with single values, a stored curve with the state evalNone
// ends the search with false. Otherwise the limit is rebuilt from the learned mean, which must
// have lines and whose key must have limit, parameter and instrument rows.
bool CQEvLimitShop::RetrieveCurveLimit(QClavis const& key, CVisDataVector& limit, bool useStored) const {
    if (useStored) {
        auto const& stored = m_values.SigCurveLimitMap();
        if (const auto found = stored.find(key); found != stored.end()) {
            if (found->second.LimitState() == QVInstrumentParam::evalNone)
                return false;
            found->second.CopyLimitToCurve(&limit);
            return true;
        }
    }
    auto const& learnedCurves = m_learn.LearnedSigCurveMap();
    const auto learned = learnedCurves.find(key);
    if (learned == learnedCurves.end())
        return false;
    const QClavis base = BaseModeKey(key);
    const auto limits = m_instance.LimCValue().find(base);
    const auto param = m_instance.IpParamAndStore().find(base);
    if (limits == m_instance.LimCValue().end() || param == m_instance.IpParamAndStore().end() ||
        learned->second.Average().size() == 0)
        return false;
    const auto instrument = m_instance.InstrumentParam().find(QIdx1(base.part[4]));
    if (instrument == m_instance.InstrumentParam().end())
        return false;
    QEvSigCurve const& mean = learned->second.Average();
    const auto mode = QVInstrumentParam::eval_mode_t(instrument->second.EvalMode);
    // The learned mean plays the part of the measured curve, so number of lines and line distance
    // agree with the learned data, and the learn count alone decides between the learned limit and
    // the fixed bounds.
    QEvSigLimitCurve curve(mean.data(), mean.size(), mean.delta(0), mode);
    if (curve.size() == 0 || curve.delta(0) == 0.0f)
        return false;
    // SigCurveLimit takes the learned curve as changeable, so it works on a copy. Both of its
    // answers are checked: the return value for a missing procedure or a wrong mode, and the state
    // for a curve on which no limit was written.
    QEvLearnCurve copy = learned->second;
    if (!SigCurveLimit(base, curve, copy, limits->second, param->second, mode, m_learn.ChimneyWidth(key)) ||
        curve.LimitState() == QVInstrumentParam::evalNone)
        return false;
    curve.CopyLimitToCurve(&limit);
    return true;
}

// Delivers the limits of a curve track as arrays with one row per cell. If there are no points,
// the mode is returned without preparing the arrays, so the caller finds them as they were passed
// in.
QVInstrumentParam::eval_mode_t CQEvLimitShop::RetrieveCurveTrackLimit(QClavis const& key, CVisDataArray& upper,
                                                                      CVisDataArray& lower, bool useStored) const {
    CQEvTrackCurveStore const& store = m_values.TrackCurveStore();
    TrackQuery query;
    if (!StartTrackQuery(m_instance.LimArea(), store, key, query))
        return QVInstrumentParam::evalNone;
    auto const& [track, interval, dimension, mode] = query;

    CurvePoints points;
    auto const& values = store.ValueMap();
    const auto stored = values.find(track);
    if (useStored && stored != values.end() && !stored->second.Points().empty()) {
        points = stored->second.Points();
    } else {
        // Fallback to the learned means as curves, on a local map. The mode is set here already,
        // and createLearned is false, so neither store is changed.
        auto const& map = m_learn.LearnedCurveTrack().Map();
        if (const auto found = map.find(track); found != map.end())
            for (auto const& [cell, learned] : found->second) {
                QEvSigLimitCurve curve(learned.Average());
                curve.LimitState(mode);
                points.emplace(cell, curve);
            }
        GenerateCurveTrackLimitOfQuinter(key, track, points, false);
    }
    if (points.empty())
        return mode;
    // The first curve fixes the number of lines for the whole array, and the rows follow the order
    // of the cells in the map. Each row carries its own position on the trigger axis, so gaps
    // between cells are kept.
    const unsigned lines = points.begin()->second.size();
    const unsigned rows = static_cast<unsigned>(points.size());
    const bool withLower = mode == QVInstrumentParam::evalLower || mode == QVInstrumentParam::evalInterval;
    const bool withUpper = mode == QVInstrumentParam::evalUpper || mode == QVInstrumentParam::evalInterval;
    if (withLower)
        lower.Prepare(lines, rows);
    if (withUpper)
        upper.Prepare(lines, rows);
    unsigned row = 0;
    for (auto const& [cell, curve] : points) {
        float position = 0.0f;
        CTriggerStore::position(interval, cell, static_cast<unsigned>(dimension), position);
        if (withLower)
            lower.SetVector(row, curve.LimitData(), curve.size(), position);
        if (withUpper)
            upper.SetVector(row, curve.LimitData(), curve.size(), position);
        ++row;
    }
    return mode;
}
