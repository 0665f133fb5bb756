#include "archive-presentation/database/DravikQuery.h"

#include "archive-presentation/PellionStrings.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/MainDataQueries.h"
#include "production-database/MeasurementListFile.h"
#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr unsigned kTextTitelDatenbank = 32840;
constexpr unsigned kTextTitelListe = 32841;
const wchar_t* const kStandardRapport = L"Standard-Rapport";

// The local time of the day's calendar date at the clock's time of day plus `minutes`, built
// from the fields so that a clock change in between shifts nothing.
CTime AmTag(CTime day, CTime clock, int minutes) {
    struct tm d {
    }, c{};
    if (day.GetLocalTm(&d) == nullptr || clock.GetLocalTm(&c) == nullptr)
        return CTime(static_cast<time_t>(0));
    struct tm at {};
    at.tm_year = d.tm_year;
    at.tm_mon = d.tm_mon;
    at.tm_mday = d.tm_mday;
    at.tm_hour = c.tm_hour;
    at.tm_min = c.tm_min + minutes;
    at.tm_sec = c.tm_sec;
    at.tm_isdst = -1;
    return CTime(mktime(&at));
}

CTime Lokal(int year, int month, int day) { return CTime(year, month, day, 0, 0, 0); }

bool IstStrich(const CIdNamePair& category) {
    return category.Member() == CMember::ADDITIONAL_KEY && category.IsWildcard();
}

bool Enthaelt(const CIdNamePairList& list, const CIdNamePair& pair) {
    return std::any_of(list.begin(), list.end(), CIdNamePair::HasIdAndName(pair.ID(), pair.Name()));
}

}  // namespace

CDravikQueryView::~CDravikQueryView() = default;

CDravikQuery::CDravikQuery(const CString& connectionName, const CDatabaseConnectionData& connection, CResourceSea* sea)
    : m_prefix(connectionName + L"_DravDlg"), m_connection(connection), m_sea(sea), m_settings(m_prefix) {
    const CTime now = CTime::GetCurrentTime();
    m_fromDate = now - CTimeSpan(86400);
    m_fromTime = CTime(1980, 1, 1, 0, 0, 0);
    m_toDate = now;
    m_toTime = CTime(1979, 12, 31, 23, 59, 0);
    m_tick = [] { return static_cast<unsigned>(GetTickCount()); };

    m_main = std::make_unique<CMainDataTable>(connection);
    CIdNamePairList raw, modes;
    m_main->GetModeList(raw, false);
    for (const CIdNamePair& mode : raw)
        modes.emplace_back(1, mode.Name(), mode.Member());
    m_modes = std::make_unique<CMultiselectionListe>(modes, Schluessel(L"_Modes"), m_sea);
    // A list that cannot be read keeps no key, so that its empty choice never replaces the
    // stored one.
    const auto liste = [this](int (CMainDataTable::*get)(CIdNamePairList&, bool), const wchar_t* suffix) {
        CIdNamePairList entries;
        try {
            (m_main.get()->*get)(entries, false);
        } catch (const CDatabaseAccessorException& error) {
            Fehler(error);
            return std::make_unique<CMultiselectionListe>(CIdNamePairList(), CString(), m_sea);
        }
        return std::make_unique<CMultiselectionListe>(entries, Schluessel(suffix), m_sea);
    };
    m_types = liste(&CMainDataTable::GetTypeList, L"_Types");
    m_baseTypes = liste(&CMainDataTable::GetBaseTypeList, L"_BaseTypes");
    m_benches = liste(&CMainDataTable::GetBenchList, L"_Benches");
    for (size_t i = 0; i < m_values.size(); ++i) {
        CString suffix;
        suffix.Format(L"_AddVals%d", static_cast<int>(i) + 2);
        m_values[i] = std::make_unique<CMultiselectionListe>(CIdNamePairList(), Schluessel(suffix.GetString()), m_sea);
    }
    for (int row = 1; row <= 4; ++row)
        m_rows[static_cast<size_t>(row)].selection = m_values[static_cast<size_t>(row - 1)].get();

    m_additionalKeys.emplace_back(CIdNamePair::WILDCARD_ID, CString(L"---"), CMember::ADDITIONAL_KEY);
    CIdNamePairList keys;
    m_main->GetAdditionalKeys(keys, false);
    m_additionalKeys.insert(m_additionalKeys.end(), keys.begin(), keys.end());
    m_columnDescriptions = CMainDataTable::CMeasurementReaderColumns::GetColumnDescriptions();
    m_preview = NewTable(L"DravPreview");
    if (CResourceSea* s = Sea())
        m_reportName = s->LookupGetString(L"DefaultRapportName", 0, CString());
}

CDravikQuery::~CDravikQuery() {
    if (CResourceSea* s = Sea())
        s->LookupSetString(L"DefaultRapportName", m_reportName.GetString());
}

CResourceSea* CDravikQuery::Sea() const { return m_sea != nullptr ? m_sea : CSeaBase::ApplicationSea(); }

CString CDravikQuery::Schluessel(const wchar_t* suffix) const { return m_prefix + suffix; }

std::unique_ptr<CTemporaryTable> CDravikQuery::NewTable(const wchar_t* name) const {
    return std::make_unique<CTemporaryTable>(m_connection, name);
}

void CDravikQuery::Fehler(const CDatabaseAccessorException& error) const {
    AfxMessageBox(error.ErrorMessage(), MB_OK | MB_ICONERROR);
}

void CDravikQuery::ListeGeaendert() {
    if (m_view != nullptr)
        m_view->ListeErneuern();
}

// ---- filters ----

void CDravikQuery::KategorienAufbauen() {
    m_mainCategories.clear();
    m_main->GetMainTableCategories(m_mainCategories);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        FilterRow& r = m_rows[row];
        r.categories.clear();
        if (r.selection != nullptr)
            r.categories = m_mainCategories;
        r.categories.insert(r.categories.end(), m_additionalKeys.begin(), m_additionalKeys.end());
        r.chosen = -1;
        if (r.selection != nullptr) {
            r.selection->AlleSetzen(CIdNamePairList());
            r.selection->AuswahlSetzen(CIdNamePairList());
            r.summary = r.selection->AuswahlText();
        }
    }
}

void CDravikQuery::KategorieWaehlen(int row, int index) {
    FilterRow& r = Zeile(row);
    r.chosen = index >= 0 && index < static_cast<int>(r.categories.size()) ? index : -1;
}

CIdNamePair CDravikQuery::GewaehlteKategorie(int row) const {
    const FilterRow& r = m_rows.at(static_cast<size_t>(row));
    if (r.chosen < 0 || r.chosen >= static_cast<int>(r.categories.size()))
        return CIdNamePair(-1, CString(L"-"), CMember::ANY);
    return *std::next(r.categories.begin(), r.chosen);
}

void CDravikQuery::OnCategoryChanged(int row) {
    m_armed = false;
    FilterRow& r = Zeile(row);
    const CIdNamePair category = GewaehlteKategorie(row);
    CIdNamePairList values;
    try {
        // A row without a chosen category (its stored one is gone) offers nothing, like "---".
        if (category.Member() == CMember::ADDITIONAL_KEY) {
            if (!category.IsWildcard())
                m_main->GetAdditionalValues(values, category.ID(), false);
        } else if (category.Member() != CMember::ANY) {
            m_main->GetMainTableCategoryValues(values, category, false);
        }
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
        ArmAutoQuery();
        return;
    }
    for (CIdNamePair& value : values)
        value.TrimSpaces();
    if (r.selection != nullptr) {
        r.selection->AlleSetzen(values);
        r.selection->AuswahlSetzen(values);
        r.summary = r.selection->AuswahlText();
    } else {
        r.pattern.Empty();
    }
    r.valuesEnabled = !values.empty();
    ArmAutoQuery();
}

CMultiselectionListe& CDravikQuery::TypAuswahl() { return m_settings.m_queryForBaseTypes ? *m_baseTypes : *m_types; }

void CDravikQuery::AdjustTimes() {
    if (m_timeSpanType != SingleDay)
        return;
    m_toDate = m_fromDate;
    m_fromTime = CTime(1980, 1, 1, 0, 0, 0);
    m_toTime = CTime(1979, 12, 31, 23, 59, 0);
}

void CDravikQuery::Zeitfenster(CTime& from, CTime& to) const {
    from = AmTag(m_fromDate, m_fromTime, 0);
    // The minute shown in the to time is included.
    to = AmTag(m_toDate, m_toTime, 1);
    if (m_timeSpanType == FirstN)
        to = Lokal(2038, 1, 17);
    if (m_timeSpanType == LastN)
        from = Lokal(1970, 1, 2);
}

long CDravikQuery::RunBaseQuery(CTemporaryTable& table) {
    CTime from, to;
    Zeitfenster(from, to);
    int quick = 0;
    if (m_settings.m_quickAndDirtyQueries)
        quick = m_timeSpanType == FirstN ? 2 : m_timeSpanType == LastN ? 1 : 0;
    const bool base = m_settings.m_queryForBaseTypes;
    return m_main->RunQuery(table, from, to, base ? m_baseTypes->Auswahl() : m_types->Auswahl(), m_benches->Auswahl(),
                            m_useSerial ? m_serial : CString(), m_restriction.get(),
                            CMainDataTable::RunQueryMode(quick), base);
}

void CDravikQuery::CollectAdditionalConditions(std::list<std::pair<CIdNamePair, CIdNamePairList>>& out, int n,
                                               bool* empty) {
    out.clear();
    const int count = n < 0 ? kRows : std::min(n, kRows);
    for (int row = 0; row < count; ++row) {
        const CIdNamePair category = GewaehlteKategorie(row);
        if (category.Member() != CMember::ADDITIONAL_KEY || category.IsWildcard())
            continue;
        const FilterRow& r = m_rows[static_cast<size_t>(row)];
        if (r.selection != nullptr) {
            if (!r.selection->Eingeschraenkt())
                continue;
            // A key without any value chosen leaves no measurement (an empty value list would
            // be no condition at all).
            if (r.selection->Auswahl().empty()) {
                if (empty != nullptr)
                    *empty = true;
                continue;
            }
            out.emplace_back(category, r.selection->Auswahl());
        } else {
            out.emplace_back(category, CIdNamePairList{CIdNamePair::CreatePattern(CMember::ADDITIONAL_KEY, r.pattern)});
        }
    }
}

void CDravikQuery::CollectCategoryConditions(std::list<CIdNamePairList>& out, int n) {
    out.clear();
    const int count = n < 0 ? kRows : std::min(n, kRows);
    for (int row = 0; row < count; ++row) {
        const FilterRow& r = m_rows[static_cast<size_t>(row)];
        const CIdNamePair category = GewaehlteKategorie(row);
        if (r.selection == nullptr || category.Member() == CMember::ADDITIONAL_KEY ||
            category.Member() == CMember::ANY || !r.selection->Eingeschraenkt())
            continue;
        out.push_back(r.selection->Auswahl());
    }
}

bool CDravikQuery::OfferedValues(CMultiselectionListe& out, CTemporaryTable& base, int row, CTemporaryTable* scratch1,
                                 CTemporaryTable* scratch2) {
    FilterRow& r = Zeile(row);
    if (r.selection == nullptr) {
        out.AlleSetzen(CIdNamePairList());
        out.AuswahlSetzen(CIdNamePairList());
        return true;
    }
    const CIdNamePair category = GewaehlteKategorie(row);
    if (IstStrich(category) || category.Member() == CMember::ANY)
        return false;
    std::list<std::pair<CIdNamePair, CIdNamePairList>> a;
    std::list<CIdNamePairList> c;
    bool none = false;
    CollectAdditionalConditions(a, row, &none);
    CollectCategoryConditions(c, row);
    CIdNamePairList values;
    if (!none) {
        std::unique_ptr<CTemporaryTable> temp1, temp2;
        CTemporaryTable* cur = &base;
        if (!a.empty()) {
            CTemporaryTable* target = scratch1;
            if (target == nullptr)
                target = (temp1 = NewTable(L"Temp1")).get();
            const bool held = target == m_zwischen.table && &base == m_zwischen.base && a == m_zwischen.conditions;
            if (!held) {
                m_zwischen = {};
                m_main->RefineQuery(*target, *cur, a);
                if (target == scratch1)
                    m_zwischen = {&base, target, a};
            }
            cur = target;
        }
        if (!c.empty()) {
            CTemporaryTable* target = a.empty() && scratch1 != nullptr ? scratch1 : scratch2;
            if (target == nullptr)
                target = (temp2 = NewTable(L"Temp2")).get();
            if (target == m_zwischen.table)
                m_zwischen = {};
            m_main->RefineQuery(*target, *cur, c);
            cur = target;
        }
        if (category.Member() == CMember::ADDITIONAL_KEY)
            m_main->GetAdditionalValues(values, *cur, category.ID(), false);
        else
            m_main->GetMainTableCategoryValues(values, *cur, category, false);
    }
    CIdNamePairList all, selected;
    for (CIdNamePair value : values) {
        value.TrimSpaces();
        if (Enthaelt(r.selection->Alle(), value))
            all.push_back(value);
        if (Enthaelt(r.selection->Auswahl(), value))
            selected.push_back(value);
    }
    out.AlleSetzen(all);
    out.AuswahlSetzen(selected);
    return true;
}

bool CDravikQuery::WerteAnbieten(int row, CMultiselectionListe& offered) {
    try {
        std::unique_ptr<CTemporaryTable> base = NewTable(L"T1_");
        RunBaseQuery(*base);
        return OfferedValues(offered, *base, row, nullptr, nullptr);
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
        return false;
    }
}

void CDravikQuery::WerteUebernehmen(int row, const CMultiselectionListe& offered) {
    FilterRow& r = Zeile(row);
    if (r.selection == nullptr)
        return;
    CIdNamePairList chosen = offered.Auswahl();
    for (const CIdNamePair& before : r.selection->Auswahl())
        if (!Enthaelt(offered.Alle(), before) && !Enthaelt(chosen, before))
            chosen.push_back(before);
    r.selection->AuswahlSetzen(chosen);
    r.summary = offered.AuswahlText();
}

void CDravikQuery::RunQuery() {
    m_armed = false;
    if (m_view != nullptr)
        m_view->VorAbfrage();
    // Into query mode without a second query.
    if (!m_queryMode) {
        m_queryMode = true;
        if (m_view != nullptr)
            m_view->ModusGeaendert(true);
    }
    try {
        SeaLookup(true);
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
    }
    bool previewTouched = false;
    std::unique_ptr<CTemporaryTable> ttb, tmp, bm;
    try {
        ttb = NewTable(L"TTB");
        RunBaseQuery(*ttb);
        CTemporaryTable* cur = ttb.get();
        std::list<std::pair<CIdNamePair, CIdNamePairList>> a;
        std::list<CIdNamePairList> c;
        bool none = false;
        CollectAdditionalConditions(a, -1, &none);
        CollectCategoryConditions(c, -1);
        tmp = NewTable(L"Tmp");
        bm = NewTable(L"BM");
        const auto other = [&] { return cur == tmp.get() ? bm.get() : tmp.get(); };
        if (!c.empty()) {
            CTemporaryTable* target = other();
            m_main->RefineQuery(*target, *cur, c);
            cur = target;
        }
        if (m_modes->Eingeschraenkt()) {
            CTemporaryTable* target = other();
            m_main->RefineQuery(*target, *cur, m_modes->Auswahl());
            cur = target;
        }
        CTemporaryTable* target = m_timeSpanType == Range || m_timeSpanType == SingleDay ? m_preview.get() : other();
        previewTouched = target == m_preview.get();
        if (none)
            target->ClearTable(CString());
        else
            m_main->RefineQuery(*target, *cur, a);
        cur = target;
        if (m_timeSpanType == FirstN || m_timeSpanType == LastN) {
            previewTouched = true;
            const unsigned n =
                static_cast<unsigned>(std::max(0, m_timeSpanType == FirstN ? m_firstCount : m_lastCount));
            if (m_timeSpanType == FirstN)
                m_main->RefineQueryFirstN(*m_preview, *cur, n);
            else
                m_main->RefineQueryLastN(*m_preview, *cur, n);
        }
        m_zwischen = {};
        for (int row = 1; row <= 4; ++row) {
            CMultiselectionListe offered(CIdNamePairList(), CString(), m_sea);
            if (OfferedValues(offered, *ttb, row, tmp.get(), bm.get()))
                Zeile(row).summary = offered.AuswahlText();
        }
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
    }
    m_zwischen = {};
    bm.reset();
    tmp.reset();
    ttb.reset();
    // A query that failed before the preview was refilled leaves the list showing what the
    // preview still holds, not passed off as a new result.
    if (previewTouched)
        ListeGeaendert();
    if (m_view != nullptr)
        m_view->FilterGeaendert();
}

// ---- result ----

void CDravikQuery::SetQueryMode(bool queryMode) {
    if (queryMode == m_queryMode)
        return;
    m_queryMode = queryMode;
    if (m_view != nullptr)
        m_view->ModusGeaendert(queryMode);
    if (queryMode)
        RunQuery();
}

CString CDravikQuery::StandardReport(long ident) {
    const CString value = m_main->GetAdditionalValue(ident, kStandardRapport);
    if (value.IsEmpty() || value == L"-")
        return m_reportName;
    return value;
}

void CDravikQuery::ShowResult(CTemporaryTable& table) {
    try {
        *m_preview = table;
        if (m_restriction)
            *m_preview &= *m_restriction;
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
    }
    ListeGeaendert();
    SetQueryMode(false);
}

void CDravikQuery::RestrictToList() {
    try {
        if (!m_restriction)
            m_restriction = NewTable(L"DravPop");
        *m_restriction = *m_preview;
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
        return;
    }
    if (m_view != nullptr)
        m_view->EinschraenkungGeaendert(true);
    SetQueryMode(true);
}

void CDravikQuery::QueryWholeDatabase() {
    m_restriction.reset();
    if (m_view != nullptr)
        m_view->EinschraenkungGeaendert(false);
    RunQuery();
}

CString CDravikQuery::Titel() {
    if (!m_restriction)
        return PellionLoadString(kTextTitelDatenbank);
    CString rows;
    try {
        rows.Format(L"%d", m_restriction->Rows());
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
    }
    return PellionFormatString(kTextTitelListe, rows.GetString());
}

// ---- list files ----

void CDravikQuery::ReportMissingMeasurements(long count, const CString& path) {
    if (count <= 0)
        return;
    if (count == 1) {
        AfxMessageBox(PellionFormatString(kMissingOne, path.GetString()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString number;
    number.Format(L"%ld", count);
    AfxMessageBox(PellionFormatString2(kMissingMany, path.GetString(), number.GetString()), MB_OK | MB_ICONEXCLAMATION);
}

void CDravikQuery::ListeEinlesen(const CString& path, bool add) {
    long missing = 0;
    try {
        if (add)
            CMeasurementListFile::ReadAdd(*m_preview, path, &missing);
        else
            CMeasurementListFile::Read(*m_preview, path, &missing);
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
        return;
    }
    ReportMissingMeasurements(missing, path);
    ListeGeaendert();
    SetQueryMode(false);
}

void CDravikQuery::LoadList(const CString& path) { ListeEinlesen(path, false); }

void CDravikQuery::SaveList(const CString& path) {
    try {
        CMeasurementListFile::Write(path, *m_preview);
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
    }
}

void CDravikQuery::ExtendList(const CString& path) {
    // The reader sets the count of removed idents only for a file it could read: an unreadable
    // file is not replaced by the preview.
    long missing = -1;
    try {
        CMeasurementListFile::ReadAdd(*m_preview, path, &missing);
        if (missing < 0)
            return;
        ReportMissingMeasurements(missing, path);
        CMeasurementListFile::Write(path, *m_preview);
    } catch (const CDatabaseAccessorException& error) {
        Fehler(error);
        return;
    }
    ListeGeaendert();
    SetQueryMode(false);
}

void CDravikQuery::AddList(const CString& path) { ListeEinlesen(path, true); }

int CDravikQuery::ReadListFile(CTemporaryTable& table, const CString& path, bool add) {
    return add ? CMeasurementListFile::ReadAdd(table, path, nullptr) : CMeasurementListFile::Read(table, path, nullptr);
}

// ---- settings and automatic query ----

void CDravikQuery::ZeileLesen(int row, bool save, CResourceSea& sea) {
    const int mode = save ? 2 : 1;
    FilterRow& r = Zeile(row);
    const CIdNamePair category = r.chosen >= 0
                                     ? GewaehlteKategorie(row)
                                     : CIdNamePair(CIdNamePair::WILDCARD_ID, CString(L"---"), CMember::ADDITIONAL_KEY);
    int id = static_cast<int>(category.ID());
    int member = category.Member().Int();
    CString key;
    key.Format(L"%s_AddInfo%d", m_prefix.GetString(), row);
    sea.Lookup(mode, key.GetString(), L"%d %d", &id, &member);
    if (!save) {
        int found = -1, index = 0;
        for (const CIdNamePair& entry : r.categories) {
            if (entry.ID() == id && entry.Member().Int() == member) {
                found = index;
                break;
            }
            ++index;
        }
        r.chosen = found;
        OnCategoryChanged(row);
    }
    if (r.selection == nullptr) {
        key.Format(L"%s_AddValPattern%d", m_prefix.GetString(), row);
        sea.LookupString(mode, key.GetString(), r.pattern);
    } else if (save) {
        r.selection->Speichern();
    } else {
        r.selection->Lesen();
        r.summary = r.selection->AuswahlText();
    }
}

void CDravikQuery::SeaLookup(bool save) {
    CResourceSea* sea = Sea();
    if (sea == nullptr)
        return;
    const int mode = save ? 2 : 1;
    int times[4] = {static_cast<int>(m_fromDate.GetTime()), static_cast<int>(m_fromTime.GetTime()),
                    static_cast<int>(m_toDate.GetTime()), static_cast<int>(m_toTime.GetTime())};
    sea->Lookup(mode, Schluessel(L"_From").GetString(), L"%d %d", &times[0], &times[1]);
    sea->Lookup(mode, Schluessel(L"_To").GetString(), L"%d %d", &times[2], &times[3]);
    sea->Lookup(mode, Schluessel(L"_FromCount").GetString(), L"%d", &m_firstCount);
    sea->Lookup(mode, Schluessel(L"_ToCount").GetString(), L"%d", &m_lastCount);
    sea->Lookup(mode, Schluessel(L"_UseSerialnumber").GetString(), L"%d", &m_useSerial);
    sea->LookupString(mode, Schluessel(L"_Serialumber").GetString(), m_serial);
    sea->Lookup(mode, Schluessel(L"_TimespanType").GetString(), L"%d", &m_timeSpanType);
    if (!save) {
        m_fromDate = CTime(static_cast<time_t>(static_cast<uint32_t>(times[0])));
        m_fromTime = CTime(static_cast<time_t>(static_cast<uint32_t>(times[1])));
        m_toDate = CTime(static_cast<time_t>(static_cast<uint32_t>(times[2])));
        m_toTime = CTime(static_cast<time_t>(static_cast<uint32_t>(times[3])));
        if (m_timeSpanType < Range || m_timeSpanType > LastN)
            m_timeSpanType = Range;
        m_firstCount = std::max(0, m_firstCount);
        m_lastCount = std::max(0, m_lastCount);
        if (m_serial.GetLength() > 999)
            m_serial = m_serial.Left(999);
        AdjustTimes();
        m_types->Lesen();
        m_baseTypes->Lesen();
        m_benches->Lesen();
    } else {
        m_types->Speichern();
        m_baseTypes->Speichern();
        m_benches->Speichern();
    }
    for (int row = 0; row < kRows; ++row)
        ZeileLesen(row, save, *sea);
    if (save)
        m_modes->Speichern();
    else
        m_modes->Lesen();
    CResourceList columns(sea, Schluessel(L"_Columns").GetString());
    if (save) {
        m_columnConfig.Save(columns);
        m_settings.SaveSettings();
    } else {
        m_columnConfig.Load(columns);
        m_settings.LoadSettings();
        ApplySettings();
        if (m_view != nullptr)
            m_view->FilterGeaendert();
    }
}

void CDravikQuery::ApplySettings() {
    m_delay = m_settings.AutoQueryOn() ? m_settings.AutoQueryDelay() : kDefaultDelay;
    ArmAutoQuery();
}

void CDravikQuery::ArmAutoQuery() {
    m_armTick = m_tick();
    m_armed = true;
}

void CDravikQuery::AutoQueryTick() {
    if (!m_armed)
        return;
    // Unsigned difference: a wrap of the 32-bit count still gives the time passed.
    if (m_tick() - m_armTick >= m_delay)
        RunQuery();
}
