#pragma once
// The mosaic window module: the quantities of the current type in a tree whose levels the user
// orders (test step, instrument, rotor and channel, sensor, ...), the children of the selected
// item as a mosaic of tiles rated against their limits, and the details of one quantity at a
// leaf. The tree and the tiles are kept here as plain models; the window library shows them
// through the hook below. Main thread only.

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"

#include <array>
#include <set>
#include <vector>

#include "evaluation/VerdanExport.h"

class CCmdUI;
class CDiggerWindowModule;
class CMenu;
class CQEvValueStore;
class QEvStoreSValue;
class CResultShop;

namespace verdan {

// Level codes of the tree.
namespace digger_level {
constexpr int kNone = 0;
constexpr int kSeparator = 2;
constexpr int kTestStep = 4;
constexpr int kPhysicalState = 6;
constexpr int kLeading1 = 8;
constexpr int kLeading2 = 10;
constexpr int kLeading3 = 12;
constexpr int kRotorChannel = 14;
constexpr int kInstrument = 16;
constexpr int kSensor = 18;
}  // namespace digger_level

// Colour codes of tiles besides the ratings 0 to 31.
namespace digger_colour {
constexpr int kWorst = 31;
constexpr int kHeader = 32;
constexpr int kNotFound = 34;
constexpr int kCorner = 35;
constexpr int kReference = 38;
constexpr int kNoDirection = 59;
}  // namespace digger_colour

// Capacities of the texts, the ending zero included.
constexpr int kDiggerNameSize = 200;
constexpr int kDiggerTileTextSize = 100;
constexpr int kDiggerTipSize = 80;
constexpr int kDiggerLevelSlots = 10;

// One item of the tree: its level code, its value at that level, its key (the parts of its own
// level and of the levels above it) and its text.
struct DiggerTreeItem {
    int level = 0;
    int value = -1;
    QClavis key;
    CString text;
    int parent = -1;
    std::vector<int> children;
};

// One tile of the mosaic.
struct DiggerTile {
    int column = -1;
    int row = -1;
    int colour = 0;
    bool header = false;
    bool focus = false;
    CString text;
    CString text2;
    CString tip;
    int level = 0;
    int value = 0;
    QClavis key;
};

// How far a result lies from its limit: 0 on the limit, negative beyond it.
struct DiggerMargin {
    bool valid = false;
    float x = 0.0f;
};

// The layout and display options the settings dialog edits.
struct DiggerOptions {
    int layout = 0;       // 0: children in columns, grandchildren in rows; 1: the other way
    int valuesShown = 0;  // 0 none, 1 only beyond the limit, 2 all
    float sensitivity = 10.0f;
    int sensorColumn = 0;  // the error list's sensor column
};

// A column of the error list.
struct ErrorListColumn {
    CString caption;
    bool right = false;
    int width = 40;
};

// A row of the error list: the texts of its columns and the entry number of its error.
struct ErrorListRow {
    int serial = -1;
    std::vector<CString> cells;
};

// What the plot tile of the detail view shows.
enum class DiggerPlot {
    none,
    curve,
    track
};

// The window library's part: the explorer frame with the tree, the mosaic and the error list,
// and the settings dialog. Main thread only.
class VERDAN_EXPORT DiggerWindows {
public:
    virtual ~DiggerWindows() = default;
    // Makes the frame titled with the module's display name; false when it could not be made.
    virtual bool Open(CDiggerWindowModule& module) = 0;
    virtual bool IsOpen(CDiggerWindowModule const& module) const = 0;
    virtual void BringToFront(CDiggerWindowModule& module) = 0;
    virtual void Close(CDiggerWindowModule& module) = 0;
    // The tree model changed (emptied, or items added at its end).
    virtual void ShowTree(CDiggerWindowModule& module) = 0;
    // Selects the item (scrolled into view); -1 removes the selection and collapses the tree. A
    // new selection comes back as the module's FrameEreignis (0).
    virtual void SelectTreeItem(CDiggerWindowModule& module, int item) = 0;
    // The tiles, the focus and the plot tile changed: the mosaic is laid out and redrawn.
    virtual void ShowMosaic(CDiggerWindowModule& module) = 0;
    // The zoom animation into the tile; its end comes back as SteinEreignis (tile, 1, 0).
    virtual void ZoomTile(CDiggerWindowModule& module, int tile) = 0;
    // The settings dialog, shown modeless or brought to the front with its controls reset.
    virtual void ShowSettings(CDiggerWindowModule& module) = 0;
    virtual void SavePosition(CDiggerWindowModule& module) = 0;
    virtual void LoadPosition(CDiggerWindowModule& module) = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // The error list's columns, rows, info text and colour changed.
    virtual void ShowErrorList(CDiggerWindowModule& module) = 0;
    // Whether the program is exiting.
    virtual bool NowExit() const = 0;
    // The module ends: its window and dialog go without calling it again.
    virtual void Forget(CDiggerWindowModule const& module) = 0;
};

VERDAN_EXPORT void RegisterDiggerWindows(DiggerWindows* windows);
VERDAN_EXPORT DiggerWindows* GetDiggerWindows();

// The margin of a stored single value.
VERDAN_EXPORT DiggerMargin Bewertungsabstand(QEvStoreSValue const& value);
// The colour code of a margin: 0 widest from the limit, 31 worst, 59 invalid.
VERDAN_EXPORT int Farbcode(DiggerMargin margin);
// Moves the entry `dragged` of the first `count` entries of the level order before `target`
// (-1: to the end), as a drop in the dialog's order list does; false when nothing changes.
VERDAN_EXPORT bool DiggerDropLevel(std::array<int, kDiggerLevelSlots>& order, int count, int dragged, int target);
// The entry of a level code in the dialog's order list; empty for codes outside the table.
VERDAN_EXPORT CString DiggerLevelListName(int level);

}  // namespace verdan

class VERDAN_EXPORT CDiggerWindowModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CDiggerWindowModule)
public:
    enum {
        menuWindow = 1,
        menuOptions = 2
    };

    CDiggerWindowModule();
    ~CDiggerWindowModule() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* command) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;

    // The frame's callbacks, passed on by the window library.
    void BeiFrameAbleben();
    void MenueKommando(int button);
    // Event 0: the tree's selection changed, number = the selected item (-1 none); event 1: a
    // row of the error list was double-clicked, number = the row.
    void FrameEreignis(int event, unsigned long number, void const* data, wchar_t const* text);
    // A tile's event: 0 double click (flags: mouse-key flags, 8 the Ctrl key), 1 zoom ended,
    // 2 click.
    void SteinEreignis(int tile, unsigned event, unsigned flags);

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    bool FensterOeffnen();
    bool WindowOpen() const;
    void Auffrischen(bool full);
    bool BaumFuellen(bool reset);
    void BaumItemWaehlen(int item);
    int BaumItemSuchen(int level, QClavis const& key) const;
    // The value of the key at the level; the name (cut to 199 characters) when asked.
    int EbenenWert(int level, QClavis const& key, CString* name) const;
    bool FilterPasst(QClavis const& key, int level) const;
    void MosaikAufbauen();
    void WerteEintragen();
    void DetailsZeigen();
    bool EinzelwertSuchen(verdan::DiggerTile& tile, QClavis& found) const;
    bool KurveSuchen(verdan::DiggerTile& tile, QClavis& found) const;
    bool TrackSuchen(verdan::DiggerTile& tile, QClavis& found) const;
    // The names of the key's parts; cut to 79 characters.
    CString ClavisText(QClavis const& key) const;
    // The path of the item from the top, "a / b / c".
    CString ItemPath(int item) const;

    // The error list: its columns anew, its info field and rows anew, the jump to a row's leaf.
    void FehlerlisteSpalten();
    void FehlerlisteFuellen();
    void FehlerZeigen(int row);
    std::vector<verdan::ErrorListColumn> const& ErrorColumns() const { return m_errorColumns; }
    std::vector<verdan::ErrorListRow> const& ErrorRows() const { return m_errorRows; }
    CString const& ErrorInfoText() const { return m_errorInfo; }
    int ErrorInfoColour() const { return m_errorInfoColour; }
    // The value column; the limit column follows it.
    int ErrorValueColumn() const { return m_errorValueColumn; }

    // The used levels: the valid entries before the first separator.
    std::vector<int> UsedLevels() const;
    std::array<int, verdan::kDiggerLevelSlots>& LevelOrder() { return m_levels; }
    std::array<int, verdan::kDiggerLevelSlots> const& LevelOrder() const { return m_levels; }
    int LevelCount() const { return m_levelCount; }
    // Selection sets by key part; parts 0, 1 and 3 are used.
    std::array<std::set<int>, 6>& Selections() { return m_selections; }
    std::array<std::set<int>, 6> const& Selections() const { return m_selections; }
    verdan::DiggerOptions& Options() { return m_options; }
    verdan::DiggerOptions const& Options() const { return m_options; }
    // Treats the dialog's settings with the mode.
    void OptionenLookup(CString const& name, lookup::mode mode);
    // Sets the sensitivity; 0, negative and non-finite values are refused with a message.
    bool SetSensitivity(float sensitivity);
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int key) { m_sortKey = key; }

    std::vector<verdan::DiggerTreeItem> const& Tree() const { return m_tree; }
    // How often the tree was emptied and filled anew.
    unsigned TreeResets() const { return m_treeResets; }
    std::vector<int> const& TopItems() const { return m_topItems; }
    int SelectedItem() const { return m_selected; }
    std::vector<verdan::DiggerTile> const& Tiles() const { return m_tiles; }
    int ScopeTile() const { return m_scopeTile; }
    bool FirstRowFixed() const { return m_firstRowFixed; }
    bool FirstColumnFixed() const { return m_firstColumnFixed; }
    QClavis const& FocusKey() const { return m_focusKey; }
    verdan::DiggerPlot Plot() const { return m_plot; }
    int PlotSelector() const { return m_plotSelector; }
    CVisDataVector& CurveBuffer(int i) { return m_curves[i & 1]; }
    CVisDataPolygon& PolygonBuffer(int i) { return m_polygons[i & 1]; }
    CQtParamInstance const& Instance() const { return m_instance; }
    // Stand-ins for the default stores, for tools that run without a tree.
    void SetStores(CQEvValueStore* values, CResultShop* shop);
    CString OpenAtStartKey() const;

private:
    int ChildWith(int parent, int level, int value) const;
    std::vector<int> const& ChildrenOf(int item) const;
    int AddTile(int column, int row, int level, int value, QClavis const& key, int colour);
    int TileAt(int column, int row) const;
    int HeaderWithValue(bool inColumn0, int value) const;
    bool FindQuantity(QClavis const& key) const;
    void PlaceText(verdan::DiggerTile& tile, CString const& text, bool beyond) const;
    void ReadLevelOrder(lookup::mode mode, CResourceSea& sea);

    CQtParamInstance m_instance;
    CQEvValueStore* m_values = nullptr;
    CResultShop* m_shop = nullptr;
    QClavis m_focusKey;
    std::array<int, verdan::kDiggerLevelSlots> m_levels{4, 16, 14, 18, 2, 6, 8, 10, 12, -1};
    int m_levelCount = 9;
    std::array<std::set<int>, 6> m_selections;
    int m_sortKey = 0;
    verdan::DiggerOptions m_options;

    std::vector<verdan::DiggerTreeItem> m_tree;
    std::vector<int> m_topItems;
    unsigned m_treeResets = 0;
    int m_selected = -1;
    std::vector<verdan::DiggerTile> m_tiles;
    int m_scopeTile = -1;
    bool m_firstRowFixed = false;
    bool m_firstColumnFixed = false;
    verdan::DiggerPlot m_plot = verdan::DiggerPlot::none;
    int m_plotSelector = 0;
    CVisDataVector m_curves[2];
    CVisDataPolygon m_polygons[2];
    std::vector<verdan::ErrorListColumn> m_errorColumns;
    std::vector<verdan::ErrorListRow> m_errorRows;
    CString m_errorInfo{L"---"};
    int m_errorInfoColour = 0;
    int m_errorStepColumn = -1;
    int m_errorInstrumentColumn = -1;
    int m_errorLocationColumn = -1;
    int m_errorSensorColumn = -1;
    int m_errorValueColumn = -1;
};
