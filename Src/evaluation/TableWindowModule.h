#pragma once
// The table window module: the single values of the running test as a list, one row per
// quantity of the current type that passes the user's selection, with value, limit, position
// and learned mean from the value store and the error entries of the result shop marked; the
// list's texts, colours and icons are made here, the window library shows them through the hook
// below; and the HTML export of the rows for spreadsheet programs. Main thread only.

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <array>
#include <set>
#include <vector>

#include "evaluation/VerdanExport.h"

class CCmdUI;
class CMenu;
class CQEvValueStore;
class CResultShop;
class CTableWindowModule;
class CUnicodeFile;

namespace verdan {

// The visible columns, in the order of the "-Spalten" setting.
namespace table_column {
constexpr int kTestStep = 0;
constexpr int kInstrument = 1;
constexpr int kParameter = 2;
constexpr int kLocationChannel = 3;
constexpr int kSensor = 4;
constexpr int kValue = 5;
constexpr int kLimit = 6;
constexpr int kPosition = 7;
constexpr int kLearnedMean = 8;
constexpr int kEvaluation = 9;
constexpr int kCount = 10;
}  // namespace table_column

// The settings of the table window (edited by its settings dialog).
struct TableSettings {
    int currentStepOnly = 1;
    std::array<int, table_column::kCount> columns{0, 1, 1, 1, 0, 1, 1, 0, 0, 1};
    int onlyMeasured = 1;
    int colourByType = 1;
    int instrumentsAndParameters = 0;
    CString exportFolder;
};

// Selection sets by key part (test step, instrument, channel, location, parameter, sensor).
using TableSelections = std::array<std::set<int>, 6>;

constexpr unsigned long kTableErrorColour = 0x7878FF;
constexpr unsigned long kTableOddRowColour = 0xF0F0F0;
constexpr int kTableNoImage = -1;
constexpr int kTableEmptyImage = 0;
constexpr int kTableErrorImage = 4;
constexpr int kTableFolderCapacity = 259;

struct TableColumn {
    CString caption;
    int width = 70;
};

struct TableCell {
    CString text;
    // -1: the row's colour.
    long background = -1;
};

struct TableRow {
    QClavis key;
    std::vector<TableCell> cells;
    long background = -1;
    int image = kTableNoImage;
};

// The window library's part: the standalone frame with the list view, the settings dialog and
// the clipboard. Main thread only.
class VERDAN_EXPORT TableWindows {
public:
    virtual ~TableWindows() = default;
    virtual bool Open(CTableWindowModule& module) = 0;
    virtual bool IsOpen(CTableWindowModule const& module) const = 0;
    virtual void BringToFront(CTableWindowModule& module) = 0;
    virtual void Close(CTableWindowModule& module) = 0;
    // The columns changed: the list's columns are made anew.
    virtual void ShowColumns(CTableWindowModule& module) = 0;
    // The rows and the info text changed: the list is filled anew.
    virtual void ShowRows(CTableWindowModule& module) = 0;
    // The whole list with its column captions onto the clipboard.
    virtual void CopyToClipboard(CTableWindowModule& module) = 0;
    virtual void ShowSettings(CTableWindowModule& module) = 0;
    virtual void SavePosition(CTableWindowModule& module) = 0;
    virtual void LoadPosition(CTableWindowModule& module) = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    virtual bool NowExit() const = 0;
    virtual void Forget(CTableWindowModule const& module) = 0;
};

VERDAN_EXPORT void RegisterTableWindows(TableWindows* windows);
VERDAN_EXPORT TableWindows* GetTableWindows();

// The background of an instrument's cell with instrument colours by type.
VERDAN_EXPORT unsigned long TableInstrumentColour(int instrument);
// The settings dialog's switch between instruments and instrument parameters in its second
// list: the set that is not listed passes all; the listed one loses a -1 beside other values.
VERDAN_EXPORT void TableSwitchInstrumentList(bool parameters, TableSelections& selections);
// The dialog's OK: without any key column, the instrument column is shown.
VERDAN_EXPORT void TableKeepAKeyColumn(TableSettings& settings);
// The folder part of a path, up to its last "\" or "/" (without it); false when it has none.
VERDAN_EXPORT bool TableFolderOf(CString const& path, CString& folder);

}  // namespace verdan

class VERDAN_EXPORT CTableWindowModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTableWindowModule)
public:
    enum {
        menuWindow = 1,
        menuSettings = 2,
        menuCopy = 3
    };

    CTableWindowModule();
    ~CTableWindowModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* command) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    void Lookup(lookup::mode mode) override;

    void BeiFrameAbleben();
    void MenueKommando(int number);

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    bool TabellenfensterOeffnen();
    bool WindowOpen() const;
    void SpaltenAnlegen();
    void TabelleFuellen();
    // After the settings dialog's OK: the settings are written and an open window follows.
    void EinstellungenUebernehmen(bool columnsChanged);
    // Treats every setting under the name with the mode.
    void EinstellungenLesen(CString const& name, lookup::mode mode);
    // Writes the rows that pass the filters into the file, open for writing.
    void HtmlExportieren(CUnicodeFile& file) const;
    // The settings dialog's "Export...": asks for the file, starting in the export folder, and
    // exports to it; false when the user cancels or the export fails.
    bool ExportAusfuehren();
    // The export to the path: the file is written as UTF-8 with a byte-order mark and the folder
    // of the path becomes the export folder; false (an error box, nothing changed) when the file
    // cannot be made.
    bool ExportTo(CString const& path);
    // The name the export proposes: "%s %s.htm" of display name and serial, fit for a file name.
    CString ExportFileName() const;

    verdan::TableSettings& Settings() { return m_settings; }
    verdan::TableSettings const& Settings() const { return m_settings; }
    verdan::TableSelections& Selections() { return m_selections; }
    verdan::TableSelections const& Selections() const { return m_selections; }
    // Takes a new export folder; over 259 characters it is refused with a message.
    bool SetExportFolder(CString const& folder);

    std::vector<verdan::TableColumn> const& Columns() const { return m_columns; }
    std::vector<verdan::TableRow> const& Rows() const { return m_rows; }
    CString const& InfoText() const { return m_info; }
    int CurrentStep() const { return m_currentStep; }
    int InstrumentColumn() const { return m_instrumentColumn; }
    int ValueColumn() const { return m_valueColumn; }
    int LimitColumn() const { return m_limitColumn; }
    // The first row of exactly that key; -1 when none.
    int ZeileSuchen(QClavis const& key) const;
    void SetStores(CQEvValueStore* values, CResultShop* shop);
    CString OpenAtStartKey() const { return Name() + L"-BeimStartOffen"; }

private:
    bool Passes(QClavis const& key, bool forExport) const;
    int ZeileAnlegen(QClavis const& key);
    void FehlerMarkieren();
    void InfoTextSetzen();
    CString Named(wchar_t const* name, int id) const;

    CQtParamInstance m_instance;
    CQEvValueStore* m_values = nullptr;
    CResultShop* m_shop = nullptr;
    verdan::TableSettings m_settings;
    verdan::TableSelections m_selections;
    int m_currentStep = -1;
    CString m_info;
    int m_instrumentColumn = -1;
    int m_valueColumn = -1;
    int m_limitColumn = -1;
    int m_positionColumn = -1;
    int m_meanColumn = -1;
    bool m_showIds = false;
    std::vector<int> m_shownColumns;
    std::vector<verdan::TableColumn> m_columns;
    std::vector<verdan::TableRow> m_rows;
};
