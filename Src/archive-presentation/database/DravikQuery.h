#pragma once
// The engine of the customer query dialog: the filters (time span, types or base types,
// benches, serial pattern, test modes and six category rows), the query built from them as a
// chain of statements over temporary tables of measurement idents on the server, the result
// ("DravPreview") with the restriction to a list ("DravPop"), list files, the stored settings per
// connection and the automatic query after the filters stopped changing.
//
// Times are built from their calendar fields in local time, so that a day with a clock change
// runs from its 00:00 to the next day's 00:00. A database failure is shown in a message box and
// leaves the query as far as it came; every temporary table of a query is dropped on every path.
//
// The dialog binds its controls to the public members and tells the engine of every change; what
// the dialog shows is refreshed through CDravikQueryView. Main thread only.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/database/DravikColumnConfig.h"
#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/database/Mehrfachauswahl.h"

#include "production-database/IdNamePairs.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class CDatabaseConnectionData;
class CMainDataTable;
class CResourceSea;
class CTemporaryTable;

// What the dialog refreshes when the engine changed something.
class PELLION_EXPORT CDravikQueryView {
public:
    virtual ~CDravikQueryView();
    // The preview changed: the list is rebuilt from it.
    virtual void ListeErneuern() {}
    // Query mode (filters enabled) or list mode.
    virtual void ModusGeaendert(bool /*queryMode*/) {}
    // Title, "Lists..." colour and list colour after the restriction came or went.
    virtual void EinschraenkungGeaendert(bool /*on*/) {}
    // The summaries and states of the filter controls changed (after reading the settings and
    // after a query).
    virtual void FilterGeaendert() {}
    // A query starts: the controls' values into the filters.
    virtual void VorAbfrage() {}
};

class PELLION_EXPORT CDravikQuery {
public:
    static constexpr int kRows = 6;
    static constexpr unsigned kDefaultDelay = 1500;
    static constexpr int kMissingOne = 32850;
    static constexpr int kMissingMany = 32849;

    enum TimeSpanType {
        Range = 0,
        SingleDay = 1,
        FirstN = 2,
        LastN = 3
    };

    // One category row: its categories ("---" and the keys; the value-selection rows the main
    // table's categories first), the chosen one, and a value selection (rows 2 to 5) or a value
    // pattern (rows 1 and 6).
    struct FilterRow {
        CIdNamePairList categories;
        int chosen = -1;
        CMultiselectionListe* selection = nullptr;
        CString pattern;
        // The value control is enabled (values exist for the category).
        bool valuesEnabled = false;
        // What the value button shows: the summary of the values offered in the last query.
        CString summary;
    };

    // The type, base-type and bench lists that fail to load stay empty and keep their stored
    // choice; a failure of the main table, the modes, the keys or the preview throws.
    CDravikQuery(const CString& connectionName, const CDatabaseConnectionData& connection, CResourceSea* sea = nullptr);
    ~CDravikQuery();
    CDravikQuery(const CDravikQuery&) = delete;
    CDravikQuery& operator=(const CDravikQuery&) = delete;

    void SetView(CDravikQueryView* view) { m_view = view; }
    // The tick source of the automatic query (milliseconds, 32 bits, wrapping).
    void SetTickSource(std::function<unsigned()> tick) { m_tick = std::move(tick); }

    // ---- filters ----
    // The category lists of the rows, every value selection emptied.
    void KategorienAufbauen();
    // Row index 0 to 5; the category by its index in the row's list (-1: none).
    void KategorieWaehlen(int row, int index);
    // The row's values for its chosen category, all chosen; a failure keeps the previous ones.
    void OnCategoryChanged(int row);
    CIdNamePair GewaehlteKategorie(int row) const;
    // The values a value-selection row offers (for its dialog): those of its category in the
    // base query narrowed by the rows above. False for "---" (no dialog).
    bool WerteAnbieten(int row, CMultiselectionListe& offered);
    // After OK in the value dialog: the chosen values, and those chosen before that were not
    // offered.
    void WerteUebernehmen(int row, const CMultiselectionListe& offered);
    // The selection the type button edits (base types with "QueryForBaseTypes").
    CMultiselectionListe& TypAuswahl();
    CMultiselectionListe& Typen() { return *m_types; }
    CMultiselectionListe& Basistypen() { return *m_baseTypes; }
    CMultiselectionListe& Pruefstaende() { return *m_benches; }
    CMultiselectionListe& Modi() { return *m_modes; }
    CMultiselectionListe& Werte(int row) { return *m_values.at(static_cast<size_t>(row - 1)); }
    FilterRow& Zeile(int row) { return m_rows.at(static_cast<size_t>(row)); }
    // Single day: the to date becomes the from date, the times the whole day.
    void AdjustTimes();

    // The window [from, to] of the base query, from the calendar fields in local time.
    void Zeitfenster(CTime& from, CTime& to) const;
    long RunBaseQuery(CTemporaryTable& table);
    // Additional-information conditions of the first n rows (-1: all); `empty` is set when an
    // additional key has no value chosen, which leaves no measurement.
    void CollectAdditionalConditions(std::list<std::pair<CIdNamePair, CIdNamePairList>>& out, int n, bool* empty);
    void CollectCategoryConditions(std::list<CIdNamePairList>& out, int n);
    // False for a row at "---" (nothing offered).
    bool OfferedValues(CMultiselectionListe& out, CTemporaryTable& base, int row, CTemporaryTable* scratch1,
                       CTemporaryTable* scratch2);
    // The whole query into the preview; the value rows' summaries; the list refreshed.
    void RunQuery();

    // ---- result ----
    CTemporaryTable& Preview() { return *m_preview; }
    CTemporaryTable* Restriction() { return m_restriction.get(); }
    CMainDataTable& HauptDaten() { return *m_main; }
    const CIdNamePairList& Zusatzschluessel() const { return m_additionalKeys; }
    const CIdNamePairList& Spaltenbeschreibungen() const { return m_columnDescriptions; }
    CDravikColumnConfig& Spalten() { return m_columnConfig; }
    CDravikQuerySettings& Einstellungen() { return m_settings; }
    bool QueryMode() const { return m_queryMode; }
    // Query mode runs the query when switched into it.
    void SetQueryMode(bool queryMode);
    // The measurement's "Standard-Rapport", or the current report for none or "-".
    CString StandardReport(long ident);
    void ShowResult(CTemporaryTable& table);
    // "Run queries on current list" and "Run queries on database".
    void RestrictToList();
    void QueryWholeDatabase();
    // The title: the list's size with a restriction.
    CString Titel();

    // ---- list files ----
    void LoadList(const CString& path);
    void SaveList(const CString& path);
    // The file's idents added to the preview and the union written back; a file that cannot be
    // read is left alone.
    void ExtendList(const CString& path);
    void AddList(const CString& path);
    int ReadListFile(CTemporaryTable& table, const CString& path, bool add);
    static void ReportMissingMeasurements(long count, const CString& path);

    // ---- settings and automatic query ----
    // true stores, false reads (and applies) every filter, the columns and the settings.
    void SeaLookup(bool save);
    void ApplySettings();
    void ArmAutoQuery();
    void DisarmAutoQuery() { m_armed = false; }
    bool Armed() const { return m_armed; }
    unsigned Delay() const { return m_delay; }
    // The regular callback: the query once the delay passed since the last change (or the tick
    // count wrapped).
    void AutoQueryTick();

    CString m_reportName;

    // The filter values, as the dialog's controls show them.
    int m_timeSpanType = Range;
    CTime m_fromDate;
    CTime m_fromTime;
    CTime m_toDate;
    CTime m_toTime;
    int m_firstCount = 50;
    int m_lastCount = 50;
    CString m_serial;
    int m_useSerial = 1;

private:
    std::unique_ptr<CTemporaryTable> NewTable(const wchar_t* name) const;
    void Fehler(const class CDatabaseAccessorException& error) const;
    void ZeileLesen(int row, bool save, CResourceSea& sea);
    CResourceSea* Sea() const;
    CString Schluessel(const wchar_t* suffix) const;
    void ListeGeaendert();
    void ListeEinlesen(const CString& path, bool add);

    CString m_prefix;
    const CDatabaseConnectionData& m_connection;
    CResourceSea* m_sea;
    CDravikQueryView* m_view = nullptr;
    std::function<unsigned()> m_tick;

    std::unique_ptr<CMainDataTable> m_main;
    CDravikColumnConfig m_columnConfig{8};
    std::unique_ptr<CMultiselectionListe> m_modes;
    std::unique_ptr<CMultiselectionListe> m_types;
    std::unique_ptr<CMultiselectionListe> m_baseTypes;
    std::unique_ptr<CMultiselectionListe> m_benches;
    std::array<std::unique_ptr<CMultiselectionListe>, 4> m_values;
    std::array<FilterRow, kRows> m_rows;
    CIdNamePairList m_mainCategories;
    CIdNamePairList m_additionalKeys;
    CIdNamePairList m_columnDescriptions;
    std::unique_ptr<CTemporaryTable> m_preview;
    std::unique_ptr<CTemporaryTable> m_restriction;
    bool m_queryMode = true;
    CDravikQuerySettings m_settings;
    // What a query's scratch 1 holds between the offered values of its rows: the base narrowed
    // by these additional conditions (rows below a row without one ask for the same set).
    struct Zwischenstand {
        const CTemporaryTable* base = nullptr;
        const CTemporaryTable* table = nullptr;
        std::list<std::pair<CIdNamePair, CIdNamePairList>> conditions;
    } m_zwischen;

    bool m_armed = false;
    unsigned m_delay = kDefaultDelay;
    unsigned m_armTick = 0;
};
