// What goes into a measurement of the archive: the value store's single values, final curves,
// tracks and spectrograms that the parameter database orders for storage, with their limits,
// the shift-force limit polygons and the history of repeated measurements.

#include "archive/StorageModule.h"

#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"
#include "archive/ValMonStore.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/VisDataHelper.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kShiftForce = 5000;

bool Odd(int location) { return (location & 1) != 0; }

// The six names of a key in the order of the curve stores: mode, channel, location,
// instrument, parameter, sensor.
struct KeyNames {
    CString mode, channel, location, instrument, parameter, sensor;
    KeyNames(CQtParamInstance const& database, QClavis const& key)
        : mode(database.ModeName(key.part[0])), channel(database.ChannelName(key.part[2])),
          location(database.LocationName(key.part[3])), instrument(database.InstrumentName(key.part[1])),
          parameter(database.InstrumentParamName(key.part[4])), sensor(database.ApplicationSignalName(key.part[5])) {}
};

CString Numbered(CString const& text, int number) {
    CString out;
    out.Format(L"%s [%d]", text.GetString(), number);
    return out;
}

// Groups of history entries of one key, each group in ascending counter order.
template <class Table, class SameGroup, class Visit>
void ForEachGroup(Table const& table, SameGroup&& same, Visit&& visit) {
    for (auto group = table.begin(); group != table.end();) {
        auto end = group;
        while (end != table.end() && same(*group, *end))
            ++end;
        visit(group, end);
        group = end;
    }
}

}  // namespace

bool CStorageModule::Bestellt(QClavis const& key, bool honourStoreAll) const {
    if (honourStoreAll && m_storeAll)
        return true;
    auto const& storage = m_database.IpParamAndStore();
    const auto row = storage.find(key);
    return row != storage.end() && (unsigned(row->second.StoreMask) & m_strategy) != 0;
}

CString CStorageModule::KeyText(QClavis const& key) const { return m_database.FormatClavisText(key, 0x3F); }

void CStorageModule::AlleDatenArchivieren() {
    m_strategy = McGetSpeicherstrategie();
    m_storeAll = ArchivOptionen().storeAll == 1;
    const int depth = ArchivOptionen().history ? int(ArchivOptionen().historyDepth) : 0;
    m_main->FillMainDataContent(nullptr);
    BerichteArchivieren();
    EinzahlkennwerteArchivieren(m_values, depth);
    SpektrenArchivieren(m_values, depth);
    TracksArchivieren(m_values, depth);
    SpektrogrammeArchivieren(m_values, depth);
    m_reader->MessungAnhaengen(m_main);
}

void CStorageModule::AlleDatenArchivierenExtra(wchar_t const* type, wchar_t const* name) {
    m_strategy = 0xFFFF;
    m_storeAll = false;
    ChunkInhaltLeeren();
    m_main->FillMainDataContent(type);
    m_main->MessungDatenSetzen(CTime::GetCurrentTime().GetTime(), type != nullptr ? CString(type) : m_type, m_baseType,
                               m_bench, name != nullptr ? name : L"");
    m_main->MessungArtSetzen(5);
    m_main->BewertungSetzen(2);
    // The single values follow the strategy of the test run: every class for these archives.
    const unsigned strategy = McGetSpeicherstrategie();
    McSetSpeicherstrategie(m_strategy);
    EinzahlkennwerteArchivieren(m_private.get(), 0);
    McSetSpeicherstrategie(strategy);
    SpektrenArchivieren(m_private.get(), 0);
    TracksArchivieren(m_private.get(), 0);
    SpektrogrammeArchivieren(m_private.get(), 0);
    m_reader->MessungAnhaengen(m_main);
    ChunkInhaltLeeren();
}

void CStorageModule::BerichteArchivieren() {
    if (auto* report = m_reader->ReportStore())
        report->FillDataContent();
    FillInfo();
}

void CStorageModule::EinzahlkennwerteArchivieren(CQEvValueStore* store, int depth) {
    auto* values = m_reader->EzakeweChunk();
    if (values == nullptr || store == nullptr)
        return;
    values->NanWarnung(ArchivOptionen().nanWarnings == 1);
    values->FillDataContent(store, depth);
}

void CStorageModule::SpektrenArchivieren(CQEvValueStore* store, int depth) {
    CGtrCurveStore* spectra = m_reader->CurveChunk();
    CGtrValMonStore* monitor = m_reader->ValMonChunk();
    if (store == nullptr || spectra == nullptr || monitor == nullptr)
        return;
    int compression = 1;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::readonly, L"Storage-VectorCompression", compression);
    CSigCurve curve;
    curve.SetFileCompression(compression);
    CVisDataVector vector;
    CVisDataGrid grid;
    CSigCurveArray array;
    for (auto const& [key, value] : store->SigCurveLimitMap()) {
        if (!Bestellt(key, true)) {
            if (m_verbose)
                PrWin::Output(PrWin::CatInternal, L"'%s' nicht archiviert, da nicht bestellt.\n", KeyText(key));
            continue;
        }
        const KeyNames names(m_database, key);
        if (value.description().XDims() == 2) {
            value.CopyToGrid(&grid);
            CVisDataHelper::TransferToSigCurveArray(&grid, &array);
            monitor
                ->LiefereVmsZu(names.mode, names.channel, names.location, names.instrument, names.parameter,
                               names.sensor)
                ->FillDataContent(&array, nullptr);
            continue;
        }
        CGtrMCCStore* entry = spectra->LiefereMccZu(names.mode, names.channel, names.location, names.instrument,
                                                    names.parameter, names.sensor);
        // The curves are built in the entry's own objects: a large spectrum is copied once less.
        CSigCurve* ownCurve = entry->Kurve();
        CSigCurve* ownLimit = entry->Grenze();
        value.CopyToCurve(&vector);
        CVisDataHelper::TransferToSigCurve(&vector, ownCurve);
        ownCurve->SetFileCompression(compression);
        const CString title = names.location + L" " + names.channel;
        ownCurve->SetName(title);
        if (value.CopyLimitToCurve(&vector)) {
            CVisDataHelper::TransferToSigCurve(&vector, ownLimit);
            ownLimit->SetFileCompression(compression);
            ownLimit->SetName(title + L"-lim");
            entry->FillDataContent(ownCurve, ownLimit);
        } else
            entry->FillDataContent(ownCurve, nullptr);
    }
    auto const& history = store->SigCurveLimitMapSectionHistory();
    if (depth <= 0 || history.empty())
        return;
    auto same = [](auto const& a, auto const& b) { return std::equal(a.first.part, a.first.part + 6, b.first.part); };
    ForEachGroup(history, same, [&](auto first, auto end) {
        const QClavis key(first->first.part);
        if (!Bestellt(key, true))
            return;
        const KeyNames names(m_database, key);
        int i = 1;
        for (auto entry = end; entry != first && i <= depth; ++i) {
            --entry;
            const int number = ArchivOptionen().historyByCounter == 1 ? entry->first.part[6] : i;
            entry->second.CopyToCurve(&vector);
            CVisDataHelper::TransferToSigCurve(&vector, &curve);
            curve.SetName(names.location + L" " + names.channel);
            spectra
                ->LiefereMccZu(Numbered(names.mode, number), names.channel, names.location, names.instrument,
                               names.parameter, names.sensor)
                ->FillDataContent(&curve, nullptr);
        }
    });
}

void CStorageModule::TracksArchivieren(CQEvValueStore* store, int depth) {
    CGtrValMonStore* monitor = m_reader->ValMonChunk();
    if (store == nullptr || monitor == nullptr)
        return;
    monitor->IstVyrMessung(true);
    auto const& tracks = store->TrackScalarStore();
    CVisDataPolygon polygon;
    CVisDataGrid grid;
    CSigCurveArray array;
    CSigPairs pairs, limits;
    for (auto const& entry : tracks.ValueMap()) {
        const QClavis key = tracks.QuinterOfKey(entry.first);
        if (!Bestellt(key, true)) {
            if (m_verbose)
                PrWin::Output(PrWin::CatInternal, L"Track '%s' nicht archiviert, da nicht bestellt.\n", KeyText(key));
            continue;
        }
        const KeyNames names(m_database, key);
        if (tracks.GetTrackDimension(key) > 1 && tracks.GenerateArrayData(key, 0, grid) > 0) {
            CVisDataHelper::TransferToSigCurveArray(&grid, &array);
            monitor
                ->LiefereVmsZu(names.mode, names.channel, names.location, names.instrument, names.parameter,
                               names.sensor)
                ->FillDataContent(&array, nullptr);
        }
        const int n = tracks.GeneratePolygonData(key, 0, polygon);
        if (n <= 0) {
            PrWin::Output(PrWin::CatInternal, L"Track '%s' not written into archive (%s)\n", KeyText(key),
                          n < 0 ? L"control value not unique" : L"no data points");
            continue;
        }
        CVisDataHelper::TransferToSigPairs(&polygon, &pairs);
        limits.Neustart();
        if (key.part[1] == kShiftForce) {
            if (Odd(key.part[3]))
                pairs.DatenSpiegeln();
            SchaltkraftGrenzeBilden(key, limits, store);
        } else {
            int kind = 1;
            auto const& parameters = m_database.InstrumentParam();
            const auto parameter = parameters.find(QIdx1(key.part[4]));
            if (parameter != parameters.end()) {
                if (parameter->second.EvalMode == 0)
                    kind = -1;
                else if (parameter->second.EvalMode == 1)
                    kind = 2;
            }
            if (tracks.GeneratePolygonData(key, kind, polygon) > 0)
                CVisDataHelper::TransferToSigPairs(&polygon, &limits);
        }
        monitor
            ->LiefereVmcZu(names.mode, names.channel, names.location, names.instrument, names.parameter, names.sensor)
            ->FillDataContent(&pairs, limits.NPaare() > 0 ? &limits : nullptr, nullptr, nullptr);
    }
    auto const& history = tracks.ValueMapSectionHistory();
    if (depth <= 0 || history.empty())
        return;
    auto same = [](auto const& a, auto const& b) { return a.first.Track == b.first.Track; };
    ForEachGroup(history, same, [&](auto first, auto end) {
        const QClavis key = tracks.QuinterOfKey(QIdx1(first->first.Track));
        if (tracks.GetTrackDimension(key) >= 2 || !Bestellt(key, false))
            return;
        CMeasuringUnit xUnit, yUnit;
        if (tracks.GetTrackUnits(key, xUnit, yUnit, 1)) {
            pairs.SetXUnit(xUnit);
            pairs.SetYUnit(yUnit);
        }
        const KeyNames names(m_database, key);
        int i = 1;
        for (auto entry = end; entry != first && i <= depth; ++i) {
            --entry;
            const int number = ArchivOptionen().historyByCounter == 1 ? entry->first.Sequence : i;
            if (tracks.GeneratePolygonHistory(key, entry->first.Sequence, polygon) <= 0)
                continue;
            CVisDataHelper::TransferToSigPairs(&polygon, &pairs);
            CString mode = names.mode, location = names.location;
            if (key.part[1] == kShiftForce) {
                if (Odd(key.part[3]))
                    pairs.DatenSpiegeln();
                location = Numbered(location, number);
            } else
                mode = Numbered(mode, number);
            monitor->LiefereVmcZu(mode, names.channel, location, names.instrument, names.parameter, names.sensor)
                ->FillDataContent(&pairs, nullptr, nullptr, nullptr);
        }
    });
}

void CStorageModule::SpektrogrammeArchivieren(CQEvValueStore* store, int depth) {
    CGtrValMonStore* monitor = m_reader->ValMonChunk();
    if (store == nullptr || monitor == nullptr)
        return;
    auto const& tracks = store->TrackCurveStore();
    CVisDataArray curves, limitCurves;
    CSigCurveArray curveArray, limitArray;
    for (auto const& entry : tracks.ValueMap()) {
        const QClavis key = tracks.QuinterOfKey(entry.first);
        if (!Bestellt(key, true))
            continue;
        if (tracks.GenerateCurveArray(key, curves, &limitCurves) <= 0)
            continue;
        CVisDataHelper::TransferToSigCurveArray(&curves, &curveArray);
        const bool withLimits = limitCurves.IsValid();
        if (withLimits)
            CVisDataHelper::TransferToSigCurveArray(&limitCurves, &limitArray);
        const KeyNames names(m_database, key);
        monitor
            ->LiefereVmsZu(names.mode, names.channel, names.location, names.instrument, names.parameter, names.sensor)
            ->FillDataContent(&curveArray, withLimits && limitArray.ALen() > 0 ? &limitArray : nullptr);
    }
    auto const& history = tracks.ValueMapSectionHistory();
    if (depth <= 0 || !ArchivOptionen().spectrogramHistory || history.empty())
        return;
    auto same = [](auto const& a, auto const& b) { return a.first.Track == b.first.Track; };
    ForEachGroup(history, same, [&](auto first, auto end) {
        const QClavis key = tracks.QuinterOfKey(QIdx1(first->first.Track));
        if (!Bestellt(key, false))
            return;
        const KeyNames names(m_database, key);
        int i = 1;
        for (auto entry = end; entry != first && i <= depth; ++i) {
            --entry;
            const int number = ArchivOptionen().historyByCounter == 1 ? entry->first.Sequence : i;
            if (tracks.GenerateCurveArrayHistory(key, entry->first.Sequence, curves) <= 0)
                continue;
            CVisDataHelper::TransferToSigCurveArray(&curves, &curveArray);
            monitor
                ->LiefereVmsZu(Numbered(names.mode, number), names.channel, names.location, names.instrument,
                               names.parameter, names.sensor)
                ->FillDataContent(&curveArray, nullptr);
        }
    });
}

unsigned CStorageModule::SchaltkraftGrenzeBilden(QClavis const& key, CSigPairs& limit, CQEvValueStore* store) {
    static CVisDataPolygon upper, lower;
    limit.Neustart();
    upper.Reset();
    lower.Reset();
    CQEvLearnStore* learn = CEvStoreServer<CQEvLearnStore>::Object().Store(-1);
    if (learn != nullptr && store != nullptr) {
        const CQEvLimitShop shop(*store, *learn);
        const int mode = shop.RetrieveSvTrackLimit(key, upper, lower, false);
        store->TrackScalarStore().SetTrackPolygonUnits(key, upper);
        CVisDataHelper::TransferToSigPairs(&upper, &limit);
        if ((mode & 2) != 0 && Odd(key.part[3]))
            limit.DatenSpiegeln();
    }
    const float sign = Odd(key.part[3]) ? -1.0f : 1.0f;
    QClavis search = key;
    search.part[1] = 10001;
    search.part[4] = -1;
    auto matches = [](int a, int b) { return a == b || a == -1 || b == -1; };
    std::set<int> parameters;
    for (auto const& [rowKey, row] : m_database.IpParamAndStore()) {
        bool all = true;
        for (int i = 0; i < 6 && all; ++i)
            all = matches(rowKey.part[i], search.part[i]);
        if (all)
            parameters.insert(rowKey.part[4]);
    }
    if (parameters.empty())
        return limit.NPaare();
    std::set<int> polygons;
    auto const& calc = m_database.IpCalcParameter();
    auto calcValue = [&calc](int parameter, int number, int& value) {
        const auto it = calc.find(QIdx2(parameter, number));
        if (it == calc.end())
            return false;
        value = it->second.ValueInt();
        return true;
    };
    for (int p : parameters) {
        int instrument = 0, parameter = 0, polygon = 0;
        if (calcValue(p, 7, instrument) && instrument == key.part[1] && calcValue(p, 8, parameter) &&
            parameter == key.part[4] && calcValue(p, 10, polygon))
            polygons.insert(polygon);
    }
    if (polygons.empty()) {
        auto const& trackPolygons = m_database.IpTrackPolygon();
        for (int p : parameters) {
            QClavis polygonKey = search;
            polygonKey.part[4] = p;
            const auto it = trackPolygons.find(polygonKey);
            if (it != trackPolygons.end())
                polygons.insert(it->second.PolygonId);
        }
    }
    if (polygons.empty())
        return limit.NPaare();
    if (limit.NPaare() > 0)
        limit.NeuesPaar(limit.Punkt(limit.NPaare() - 1), 0.0f);
    auto const& points = m_database.IpPolygonValues();
    for (int s : polygons) {
        auto it = points.lower_bound({s, INT32_MIN});
        if (it == points.end() || it->first.first != s)
            continue;
        limit.NeuesPaar(it->second.x, 0.0f);
        float lastX = 0.0f;
        for (; it != points.end() && it->first.first == s; ++it) {
            limit.NeuesPaar(it->second.x, it->second.y * sign);
            lastX = it->second.x;
        }
        limit.NeuesPaar(lastX, 0.0f);
    }
    return limit.NPaare();
}
