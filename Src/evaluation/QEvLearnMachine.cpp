#include "evaluation/QEvLearnMachine.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvalHelpers.h"
#include "evaluation/internal/TrackCoordinate.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/VisDataPolygon.h"
#include "numeric/NumericFunctions.h"
#include "platform/core/WinTypes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

namespace {

constexpr float kLearnMachineLargest = FLT_MAX;

// A value whose square is a finite number: a mean of squares learned from it stays finite.
bool LearnMachineSquareFinite(float x) { return std::isfinite(x * x); }

bool LearnMachineSquaresFinite(float const* values, unsigned count) {
    return std::all_of(values, values + count, [](float x) { return LearnMachineSquareFinite(x); });
}

// One more value learned into an active item: the count rises, a positive remaining number
// falls, and learning stops when it reaches 0 (a negative one learns without end). Gives the
// weight of the old statistic; false when the item does not learn.
bool LearnMachineCountIn(QEvLearnItemBase& item, long timeConstant, float& f) {
    if (item.Learning == 0)
        return false;
    ++item.LearnCount;
    if (item.Remaining > 0)
        --item.Remaining;
    if (item.Remaining == 0)
        item.Learning = 0;
    f = CQEvLearnStore::ExpDecayFactor(static_cast<long>(item.LearnCount), timeConstant);
    return true;
}

void LearnMachineBlend(QEvLearnSValue& item, float f, float x) {
    item.Mean = f * item.Mean + (1.0f - f) * x;
    item.MeanSquares = f * item.MeanSquares + (1.0f - f) * (x * x);
}

void LearnMachineReportDropped(CQtParamInstance const& instance, QClavis const& key) {
    PrWin::Output(QEval::FormatClavisMessage(L"Learned data dropped: the parameter data base has no entry of this "
                                             L"name any more.",
                                             instance, key)
                      .GetString(),
                  PrWin::CatParameterDataBase, PrWin::StyleWarning);
}

// Learned statistics read from a file are used as limits: they must be finite numbers.
bool LearnMachineFinite(QEvLearnSValue const& item) {
    return std::isfinite(item.Mean) && std::isfinite(item.MeanSquares);
}

bool LearnMachineFinite(QEvLearnCurve const& item) {
    return QEval::AllFinite(item.Average().data(), item.Average().size()) &&
           QEval::AllFinite(item.SqAverage().data(), item.SqAverage().size());
}

void LearnMachineReportNotFinite(CQtParamInstance const& instance, QClavis const& key) {
    PrWin::Output(
        QEval::FormatClavisMessage(L"Learned data dropped: the learned values are not finite numbers.", instance, key)
            .GetString(),
        PrWin::CatParameterDataBase, PrWin::StyleWarning);
}

// Entries of `map` (any key) whose statistics are not finite are dropped; gives whether any was.
template <class Map>
bool LearnMachineDropNotFinite(Map& map) {
    bool dropped = false;
    for (auto it = map.begin(); it != map.end();) {
        if (LearnMachineFinite(it->second)) {
            ++it;
            continue;
        }
        it = map.erase(it);
        dropped = true;
    }
    return dropped;
}

// The keys of a quinter-keyed table in the ids of the current database.
template <class Table>
void LearnMachineTranslate(Table& table, CQuinterTranslator const& translator, CQtParamInstance const& instance) {
    if (!translator.HasTables())
        return;
    typename Table::map_type translated;
    for (auto& [key, item] : table) {
        QClavis current = key;
        if (!translator.TranslateKey(current) || !translated.emplace(current, std::move(item)).second)
            LearnMachineReportDropped(instance, key);
    }
    static_cast<typename Table::map_type&>(table).swap(translated);
}

// Reads a track machine's data into copies: the key map into `keys`, the table into `table`.
// Only when both are whole do they replace the machine's; the key map is then translated and
// renumbered 0, 1, ... in the order of the saved numbers.
template <class Store, class Table>
bool LearnMachineReadTracks(CFile& file, Store& values, Table& mine, CQuinterTranslator const& translator,
                            CQtParamInstance const& instance) {
    mine.Purge();
    Store keys;
    Table table(mine.TableName());
    if (!keys.ReadKeyMap(file) || !table.ReadFromFile(file))
        return false;
    for (auto it = table.Map().begin(); it != table.Map().end();) {
        if (!LearnMachineDropNotFinite(it->second)) {
            ++it;
            continue;
        }
        LearnMachineReportNotFinite(instance, keys.QuinterOfKey(it->first));
        it = it->second.empty() ? table.Map().erase(it) : std::next(it);
    }
    if (!translator.HasTables()) {
        values.AssignStructure(keys);
        mine.Map().swap(table.Map());
        return true;
    }
    std::map<int32_t, QClavis> byNumber;
    for (auto const& [key, number] : keys.KeyMap())
        byNumber.emplace(number.part[0], key);
    Store renumbered;
    std::map<int32_t, int32_t> numbers;
    for (auto const& [number, key] : byNumber) {
        QClavis current = key;
        if (!translator.TranslateKey(current) || renumbered.KeyOfQuinter(current).part[0] != -1) {
            if (table.Map().count(QIdx1(number)) != 0)
                LearnMachineReportDropped(instance, key);
            continue;
        }
        numbers.emplace(number, static_cast<int32_t>(renumbered.GenerateKeyOfQuinter(current)));
    }
    values.AssignStructure(renumbered);
    for (auto& [track, positions] : table.Map())
        if (const auto found = numbers.find(track.part[0]); found != numbers.end())
            mine.Map().emplace(QIdx1(found->second), std::move(positions));
    return true;
}

QEvStoreSValue LearnMachineStoredValue(QEvLearnSValue const& learned) {
    return QEvStoreSValue(learned.Mean, 0.0f, QVInstrumentParam::evalUpper,
                          numeric::stddev(learned.Mean, learned.MeanSquares, 1.0f), 0.0f);
}

QEvStoreTrackPoint LearnMachineStoredPoint(QEvLearnSValue const& learned) {
    QEvStoreTrackPoint point;
    point.Value = learned.Mean;
    point.LimitState = QVInstrumentParam::evalUpper;
    point.UpperLimit = numeric::stddev(learned.Mean, learned.MeanSquares, 1.0f);
    point.LowerLimit = 0.0f;
    point.Reference = 0.0f;
    return point;
}

QEvSigLimitCurve LearnMachineStoredCurve(QEvLearnCurve const& learned) {
    QEvSigLimitCurve curve(learned.Average());
    const unsigned n = std::min(learned.Average().size(), learned.SqAverage().size());
    if (n != 0)
        numeric::stddev(curve.LimitData(), learned.Average().data(), learned.SqAverage().data(), n, 1.0f);
    curve.LimitState(QVInstrumentParam::evalUpper);
    return curve;
}

void LearnMachineOverwrite(QEvStoreSValue& stored, QEvLearnSValue const& learned) {
    const QEvStoreSValue value = LearnMachineStoredValue(learned);
    stored.Value = value.Value;
    stored.LimitState = value.LimitState;
    stored.Limit = value.Limit;
}

void LearnMachineOverwrite(QEvSigLimitCurve& stored, QEvLearnCurve const& learned) {
    stored = LearnMachineStoredCurve(learned);
}

void LearnMachineOverwrite(QEvStoreTrackPoint& stored, QEvLearnSValue const& learned) {
    const QEvStoreTrackPoint point = LearnMachineStoredPoint(learned);
    stored.Value = point.Value;
    stored.LimitState = point.LimitState;
    stored.UpperLimit = point.UpperLimit;
}

QEvSigLimitCurve LearnMachineStoredPoint(QEvLearnCurve const& learned) { return LearnMachineStoredCurve(learned); }

// Stored entries and learned ones, both in key order: a stored entry below the current learned
// key is removed (through `remove`, which gives the entry after it), a learned one below the
// current stored key is passed over, equal keys are merged by `overwrite`. What lies behind the
// end of either side stays.
template <class Stored, class Learned, class Remove, class Overwrite>
void LearnMachineMerge(Stored& stored, Learned const& learned, Remove remove, Overwrite overwrite) {
    auto s = stored.begin();
    auto l = learned.begin();
    while (s != stored.end() && l != learned.end()) {
        if (s->first < l->first)
            s = remove(s);
        else if (l->first < s->first)
            ++l;
        else
            overwrite((s++)->second, (l++)->second);
    }
}

// Into an empty value store every learned entry goes; into a filled one the learned entries are
// merged with the stored ones.
template <class Table, class Store, class Make>
void LearnMachineFillKeys(Table const& table, Store& target, bool storeWasEmpty, Make make) {
    auto& values = target.ValueMap();
    if (storeWasEmpty) {
        for (auto const& [key, learned] : table)
            values.emplace(key, make(learned));
        return;
    }
    LearnMachineMerge(
        values, table, [&](auto entry) { return target.RemoveValue(entry); },
        [](auto& stored, auto const& learned) { LearnMachineOverwrite(stored, learned); });
}

template <class Table, class TrackStore, class OwnStore>
void LearnMachineFillTracks(Table const& table, TrackStore& target, OwnStore const& own, bool storeWasEmpty) {
    if (&target != &own)
        target.AssignStructure(own);
    auto& values = target.ValueMap();
    if (storeWasEmpty) {
        for (auto const& [track, positions] : table.Map()) {
            typename TrackStore::Item item(QValueStoreItemBase::kDefaultContext, QValueStoreItemBase::kDefaultExpire);
            for (auto const& [position, learned] : positions)
                item.insert(position, LearnMachineStoredPoint(learned));
            values.emplace(track, std::move(item));
        }
        return;
    }
    LearnMachineMerge(
        values, table.Map(), [&](auto entry) { return target.RemoveTrack(entry); },
        [](auto& stored, auto const& positions) {
            auto& points = stored.Points();
            LearnMachineMerge(
                points, positions, [&](auto point) { return points.erase(point); },
                [](auto& point, auto const& learned) { LearnMachineOverwrite(point, learned); });
        });
}

bool LearnMachineSpacingDiffers(QEvSigCurve const& learned, QEvSigLimitCurve const& stored) {
    return !(learned.delta(0) == stored.delta(0));
}

}  // namespace

// ---- CQEvLearnMachine ----

CQEvLearnMachine::CQEvLearnMachine(CQEvLearnStore const& store) : m_learnStore(store) {}

CQEvLearnMachine::~CQEvLearnMachine() = default;

// ---- CQEvLearnKeyMachine ----

template <class TableT, class ValuesT>
bool CQEvLearnKeyMachine<TableT, ValuesT>::Read(CFile& file) {
    m_table.Purge();
    const bool read = m_table.ReadFromFile(file);
    for (auto it = m_table.begin(); it != m_table.end();) {
        if (LearnMachineFinite(it->second)) {
            ++it;
            continue;
        }
        LearnMachineReportNotFinite(m_instance, it->first);
        it = m_table.erase(it);
    }
    LearnMachineTranslate(m_table, m_learnStore.QuinterTranslator(), m_instance);
    return read;
}

template <class TableT, class ValuesT>
void CQEvLearnKeyMachine<TableT, ValuesT>::Write(CFile& file) const {
    m_table.WriteToFile(file);
}

template <class TableT, class ValuesT>
void CQEvLearnKeyMachine<TableT, ValuesT>::CleanUp() {
    for (auto it = m_table.begin(); it != m_table.end();)
        it = m_learnStore.is_configured_quinter(it->first) ? std::next(it) : m_table.erase(it);
}

template <class TableT, class ValuesT>
void CQEvLearnKeyMachine<TableT, ValuesT>::LearnNewEverything() {
    for (auto& [key, item] : m_table) {
        const auto [n, found] = m_learnStore.NrToLearn(key);
        if (found)
            item.InitNewLearn(static_cast<unsigned>(n));
    }
}

template class CQEvLearnKeyMachine<QEvLearnSValueTable, CQEvFinalScalarStore>;
template class CQEvLearnKeyMachine<QEvLearnCurveTable, CQEvFinalCurveStore>;

// ---- CQEvLearnTrackMachine ----

template <class TableT, class ValuesT>
bool CQEvLearnTrackMachine<TableT, ValuesT>::Read(CFile& file) {
    return LearnMachineReadTracks(file, m_values, m_table, m_learnStore.QuinterTranslator(), m_instance);
}

template <class TableT, class ValuesT>
void CQEvLearnTrackMachine<TableT, ValuesT>::Write(CFile& file) const {
    m_values.WriteKeyMap(file);
    m_table.WriteToFile(file);
}

template <class TableT, class ValuesT>
void CQEvLearnTrackMachine<TableT, ValuesT>::CleanUp() {
    auto& map = m_table.Map();
    for (auto it = map.begin(); it != map.end();)
        it = m_learnStore.is_configured_quinter(QuinterOfKey(it->first)) ? std::next(it) : map.erase(it);
}

template <class TableT, class ValuesT>
void CQEvLearnTrackMachine<TableT, ValuesT>::LearnNewEverything() {
    for (auto& [track, positions] : m_table.Map()) {
        const auto [n, found] = m_learnStore.NrToLearn(QuinterOfKey(track));
        if (!found)
            continue;
        for (auto& [position, item] : positions)
            item.InitNewLearn(static_cast<unsigned>(n));
    }
}

template class CQEvLearnTrackMachine<QEvLearnScalarTrackTable, CQEvTrackScalarStore>;
template class CQEvLearnTrackMachine<QEvLearnCurveTrackTable, CQEvTrackCurveStore>;

// ---- CQEvLearnSValue ----
// The machines learn no value that is not a finite number, nor one whose square is not: it would
// become the learned mean or mean of squares, and an infinite spread lets every value pass.

CQEvLearnSValue::CQEvLearnSValue(CQEvLearnStore const& store, CQEvFinalScalarStore& values)
    : CQEvLearnKeyMachine(store, values, L"<EvLearnSValue>") {}

void CQEvLearnSValue::FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const {
    LearnMachineFillKeys(m_table, store.FinalScalarStore(), storeWasEmpty, &LearnMachineStoredValue);
}

unsigned int CQEvLearnSValue::Learn(int mode, QEval::sequencer_events_t event) {
    return EachCandidate(mode, event, [&](QClavis const& key, QEvStoreSValue const& value) -> unsigned int {
        if (!LearnMachineSquareFinite(value.Value))
            return 0;
        QEvLearnSValue& item = m_table[key];
        if (item.Learning != 0 && item.LearnCount == 0) {
            const auto [n, found] = m_learnStore.NrToLearn(key);
            if (!found)
                return 0;
            item.InitNewLearn(static_cast<unsigned>(n));
        }
        return UpdateLearn(value, item, key);
    });
}

unsigned int CQEvLearnSValue::UpdateLearn(QEvStoreSValue const& value, QEvLearnSValue& item, QClavis const& key) const {
    const auto [timeConstant, found] = m_learnStore.ExpTc(key);
    float f = 0.0f;
    if (item.Learning == 0 || !found || !LearnMachineCountIn(item, QEval::TruncatedTimeConstant(timeConstant), f))
        return 0;
    LearnMachineBlend(item, f, value.Value);
    return 1;
}

// ---- CQEvLearnSigCurve ----

CQEvLearnSigCurve::CQEvLearnSigCurve(CQEvLearnStore const& store, CQEvFinalCurveStore& values)
    : CQEvLearnKeyMachine(store, values, L"<EvLearnCurveUpperLimit>") {}

void CQEvLearnSigCurve::FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const {
    LearnMachineFillKeys(m_table, store.FinalCurveStore(), storeWasEmpty, &LearnMachineStoredCurve);
}

unsigned int CQEvLearnSigCurve::Learn(int mode, QEval::sequencer_events_t event) {
    return EachCandidate(mode, event, [&](QClavis const& key, QEvSigLimitCurve const& stored) -> unsigned int {
        if (!LearnMachineSquaresFinite(stored.CurveData(), stored.size()))
            return 0;
        QEvLearnCurve& item = m_table[key];
        if (item.Learning != 0 && (item.LearnCount == 0 || item.Average().size() != stored.size() ||
                                   LearnMachineSpacingDiffers(item.Average(), stored))) {
            const auto [n, found] = m_learnStore.NrToLearn(key);
            if (!found)
                return 0;
            item.InitNewLearn(static_cast<unsigned>(n));
            item.Average().ZeroData(stored);
            item.SqAverage().ZeroData(stored);
        }
        return UpdateLearn(stored, item, key);
    });
}

unsigned int CQEvLearnSigCurve::UpdateLearn(QEvSigLimitCurve const& value, QEvLearnCurve& item,
                                            QClavis const& key) const {
    const auto [timeConstant, found] = m_learnStore.ExpTc(key);
    float f = 0.0f;
    if (item.Learning == 0 || !found || !LearnMachineCountIn(item, QEval::TruncatedTimeConstant(timeConstant), f))
        return 0;
    item.Learn(value.Curve(), f);
    return 1;
}

// ---- CQEvLearnScalarTrack ----

CQEvLearnScalarTrack::CQEvLearnScalarTrack(CQEvLearnStore const& store, CQEvTrackScalarStore& values)
    : CQEvLearnTrackMachine(store, values, L"<EvLearnTrack>") {}

void CQEvLearnScalarTrack::FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const {
    LearnMachineFillTracks(m_table, store.TrackScalarStore(), m_values, storeWasEmpty);
}

CQEvLearnScalarTrack::learn_mode_t CQEvLearnScalarTrack::LearnMode(QClavis const& key) const {
    if (key.part[1] != 5000)
        return lmMean;
    auto const& parameters = m_instance.InstrumentParam();
    const auto parameter = parameters.find(QIdx1(key.part[4]));
    ASSERT(parameter != parameters.end());
    if (parameter == parameters.end())
        return lmMean;
    return parameter->second.EvalMode == QVInstrumentParam::evalLower ? lmMinimum : lmMaximum;
}

unsigned int CQEvLearnScalarTrack::Learn(int mode, QEval::sequencer_events_t event) {
    unsigned int learned = 0;
    for (auto const& [track, entry] : m_values.ToEvaluateMap()) {
        const QClavis key = m_values.QuinterOfKey(track);
        if (key.part[0] != mode || !m_values.evaluation_matches(track, event))
            continue;
        const auto [n, hasNumber] = m_learnStore.NrToLearn(key);
        const auto [timeConstant, hasTime] = m_learnStore.ExpTc(key);
        if (!hasNumber || !hasTime)
            continue;
        const learn_mode_t learnMode = LearnMode(key);
        auto& positions = m_table.Map()[track];
        for (auto const& [position, point] : entry->second.Points()) {
            // Minimum and maximum keep no squares.
            if (learnMode == lmMean ? !LearnMachineSquareFinite(point.Value) : !std::isfinite(point.Value))
                continue;
            QEvLearnSValue& item = positions[position];
            if (item.Learning != 0 && item.LearnCount == 0) {
                item.InitNewLearn(static_cast<unsigned>(n));
                if (learnMode == lmMinimum)
                    item.Mean = kLearnMachineLargest;
                else if (learnMode == lmMaximum)
                    item.Mean = -kLearnMachineLargest;
            }
            learned += UpdateLearn(point, item, QEval::TruncatedTimeConstant(timeConstant), learnMode);
        }
    }
    return learned;
}

// Minimum and maximum keep no mean of squares (0): the variance drawn from them is -mean².
unsigned int CQEvLearnScalarTrack::UpdateLearn(QEvStoreTrackPoint const& point, QEvLearnSValue& item, long timeConstant,
                                               learn_mode_t mode) const {
    const float x = point.Value;
    float f = 0.0f;
    if (!LearnMachineCountIn(item, timeConstant, f))
        return 0;
    switch (mode) {
    case lmMean: LearnMachineBlend(item, f, x); break;
    case lmMinimum:
        item.Mean = std::min(x, item.Mean);
        item.MeanSquares = 0.0f;
        break;
    case lmMaximum:
        item.Mean = std::max(x, item.Mean);
        item.MeanSquares = 0.0f;
        break;
    default: ASSERT(false); break;
    }
    return 1;
}

bool CQEvLearnScalarTrack::GeneratePolygon(QClavis const& key, CVisDataPolygon* polygon, int statistic) const {
    polygon->StartPolygon(64);
    polygon->ClearUnits();
    const auto found = m_table.Map().find(QIdx1(KeyOfQuinter(key)));
    if (found == m_table.Map().end())
        return false;
    CTriggerStore::CInterval interval;
    const int dimension = m_values.GetTrackInterval(key, interval);
    if (dimension < 0)
        return false;
    for (auto const& [position, item] : found->second) {
        const float x = track_position::Coordinate(interval, position, dimension);
        float y = item.Mean;
        if (statistic == 1)
            y = item.MeanSquares - item.Mean * item.Mean;
        else if (statistic == 2)
            y = static_cast<float>(item.LearnCount);
        polygon->AddPoint(x, y);
    }
    return true;
}

// ---- CQEvLearnCurveTrack ----

CQEvLearnCurveTrack::CQEvLearnCurveTrack(CQEvLearnStore const& store, CQEvTrackCurveStore& values)
    : CQEvLearnTrackMachine(store, values, L"<EvLearnCurveTrack>") {}

void CQEvLearnCurveTrack::FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const {
    LearnMachineFillTracks(m_table, store.TrackCurveStore(), m_values, storeWasEmpty);
}

unsigned int CQEvLearnCurveTrack::Learn(int mode, QEval::sequencer_events_t event) {
    unsigned int learned = 0;
    for (auto const& [track, entry] : m_values.ToEvaluateMap()) {
        const QClavis key = m_values.QuinterOfKey(track);
        if (key.part[0] != mode || !m_values.evaluation_matches(track, event))
            continue;
        const auto [n, hasNumber] = m_learnStore.NrToLearn(key);
        if (!hasNumber)
            continue;
        if (n == 0) {
            m_table.Map().erase(track);
            continue;
        }
        const auto [timeConstant, hasTime] = m_learnStore.ExpTc(key);
        if (!hasTime)
            continue;
        const auto points = entry->second.Points();
        auto& positions = m_table.Map()[track];
        for (auto const& [position, curve] : points) {
            if (!LearnMachineSquaresFinite(curve.CurveData(), curve.size()))
                continue;
            QEvLearnCurve& item = positions[position];
            if (item.Learning != 0 && item.LearnCount == 0) {
                item.InitNewLearn(static_cast<unsigned>(n));
                item.Average().ZeroData(curve);
                item.SqAverage().ZeroData(curve);
            }
            learned += UpdateLearn(curve, item, QEval::TruncatedTimeConstant(timeConstant));
        }
    }
    return learned;
}

unsigned int CQEvLearnCurveTrack::UpdateLearn(QEvSigLimitCurve const& curve, QEvLearnCurve& item,
                                              long timeConstant) const {
    float f = 0.0f;
    if (!LearnMachineCountIn(item, timeConstant, f))
        return 0;
    item.Learn(curve.Curve(), f);
    return 1;
}
