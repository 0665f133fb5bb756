#pragma once
// The test course: the recent test objects of the bench as a row of 120 tiles, newest first. A
// failed test object gets a tile of its own, a run of passed ones shares one tile up to the OK
// aggregation count, and a change of the test-object type puts in a type tile. For every tile
// and for the current test object it keeps the result of up to 15 error groups, each a set of
// error codes of the parameter database, rated by the severity of its most important error.
// It learns of the test run by the dispatcher's insert, refresh and remove commands and reads
// the default result shop. The tile view and the dialogs come through the hook of
// CourseWindows.h and read the structures in place. Main thread only.

#include "display-modules/course/CourseOptions.h"
#include "display-modules/course/CourseWindows.h"

#include "evaluation/ResultShop.h"
#include "evaluation/ResultShopDefs.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;
class CMenu;

// One tile of the course.
struct PANORETENGINE_EXPORT STestVerlaufsFeld {
    static constexpr unsigned kTextCapacity = 120;
    // 1 passed tile, 3 type tile, 2 empty, any other value the failing result.
    QuarnDefs::result_t state = QuarnDefs::result_not_evaluated;
    unsigned count = 0;
    int64_t time = 0;
    wchar_t text[kTextCapacity] = {};
    bool typeChange = false;

    void Reset() { *this = STestVerlaufsFeld(); }
};

// One error group: its codes, the result of the current test object and one per tile.
class PANORETENGINE_EXPORT CTestVerlaufsGruppe {
public:
    static constexpr unsigned kHistory = 120;
    using Entry = CResultShop::error_entry_t;

    CTestVerlaufsGruppe();
    // Name "-?-", no codes, no result now or in the history (colours and entries stay).
    void Reset();

    CString name{L"-?-"};
    bool others = false;
    std::set<int> codes;
    QuarnDefs::result_t currentResult = QuarnDefs::result_not_evaluated;
    std::array<QuarnDefs::result_t, kHistory> resultHistory;
    QuarnDefs::result_color_t currentColour = QuarnDefs::color_grey;
    std::array<QuarnDefs::result_color_t, kHistory> colourHistory;
    Entry currentWorst;
    std::array<Entry, kHistory> entryHistory;
};

namespace panoret {
// An entry reset: key mode -1, error code 0, priority 0.
PANORETENGINE_EXPORT void ResetEntry(CResultShop::error_entry_t& entry);
}  // namespace panoret

class PANORETENGINE_EXPORT CTestVerlaufsModul : public CSpecialModeClient {
    DECLARE_DYNCREATE(CTestVerlaufsModul)
public:
    static constexpr unsigned kTiles = 120;
    static constexpr unsigned kMaxGroups = 15;
    // OthersGroupIndex when there is none.
    static constexpr unsigned kNoOthersGroup = 16;
    static constexpr unsigned kMaxTilesPerRow = 120;
    // The module's own codes: the type tile's result and colour.
    static constexpr QuarnDefs::result_t kTypeChangeResult = QuarnDefs::result_system_error;
    static constexpr QuarnDefs::result_color_t kTypeChangeColour = QuarnDefs::color_blue;
    // Context-menu offsets.
    enum {
        menuDisplay = 1,
        menuSettings = 2
    };

    CTestVerlaufsModul();
    ~CTestVerlaufsModul() override;
    CTestVerlaufsModul(CTestVerlaufsModul const&) = delete;
    CTestVerlaufsModul& operator=(CTestVerlaufsModul const&) = delete;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int offset) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    void Lookup(lookup::mode mode) override;

    // The frame dies (the window library calls it while it destroys the frame).
    void BeiFrameAbleben();
    // A command of the frame's own menu: 1 shows the options dialog.
    void MenueKommando(int number);

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // ---- Groups (the options dialog edits them) ----
    // The count grows by one below 15; the last group in use, reset.
    CTestVerlaufsGruppe* AddGroup();
    void RemoveGroup(unsigned index);
    void SwapGroups(unsigned i, unsigned j);
    // The first group in use with the others flag; kNoOthersGroup when none.
    unsigned OthersGroupIndex() const;
    CTestVerlaufsGruppe* GroupAt(unsigned i) const { return i < kMaxGroups ? m_groups[i].get() : nullptr; }
    unsigned GroupCount() const { return m_groupCount; }

    // Redraws an open view; with `apply` the view first takes the colour and font settings.
    void ApplyViewSettings(bool apply);
    void ViewZeigen();
    void ShowOptions();

    // ---- The course ----
    std::array<STestVerlaufsFeld, kTiles> const& Tiles() const { return m_tiles; }
    QuarnDefs::result_t CurrentResult() const { return m_currentResult; }
    QuarnDefs::result_color_t CurrentColour() const { return m_currentColour; }
    CResultShop::error_entry_t const& CurrentWorst() const { return m_currentWorst; }
    int LastTypeId() const { return m_lastTypeId; }

    // ---- Settings (the options dialog reads and writes them) ----
    unsigned TilesPerRow() const { return m_tilesPerRow; }
    // At most 120.
    void SetTilesPerRow(unsigned tiles);
    unsigned OkAggregation() const { return m_okAggregation; }
    void SetOkAggregation(unsigned count) { m_okAggregation = count; }
    bool ColourByGroup() const { return m_colourByGroup; }
    void SetColourByGroup(bool on) { m_colourByGroup = on; }
    CString const& OthersName() const { return m_othersName; }
    void SetOthersName(CString const& name) { m_othersName = name; }
    CString const& FontName() const { return m_fontName; }
    void SetFontName(CString const& name) { m_fontName = name; }
    int FontSize() const { return m_fontSize; }
    // Brought into 6 to 24.
    void SetFontSize(int size);

    bool FrameOpen() const { return m_frameOpen; }
    panoret::CourseView* View() const { return m_view; }
    panoret::CourseOptions& Options() { return *m_options; }
    CQtParamInstance& ParamInstance() { return m_instance; }
    CResultShop* Shop() const { return m_shop; }
    CString Key(wchar_t const* suffix) const { return Name() + suffix; }

private:
    void ShiftCourse();
    void InsertTypeTile(wchar_t const* text);
    void ResetCurrentResults();

    std::array<std::unique_ptr<CTestVerlaufsGruppe>, kMaxGroups> m_groups;
    unsigned m_groupCount = 0;
    std::array<STestVerlaufsFeld, kTiles> m_tiles;
    QuarnDefs::result_t m_currentResult = QuarnDefs::result_not_evaluated;
    QuarnDefs::result_color_t m_currentColour = QuarnDefs::color_grey;
    CResultShop::error_entry_t m_currentWorst;
    unsigned m_tilesPerRow = 20;
    unsigned m_okAggregation = 20;
    bool m_colourByGroup = false;
    CString m_othersName;
    CString m_fontName{L"Microsoft Sans Serif"};
    int m_fontSize = 12;
    CQtParamInstance m_instance;
    CResultShop* m_shop = nullptr;
    int m_lastTypeId = -1;
    std::unique_ptr<panoret::CourseOptions> m_options;
    panoret::CourseView* m_view = nullptr;
    bool m_frameOpen = false;
};
