#pragma once
// The windowless half of the test course's options dialog: the title, the error-code map the
// group dialog offers (code to text, from the ErrorCode table, refilled at every type change),
// the codes of the group for all other errors, and the definition text of a group's list row.
// The module owns it from Create; the dialog of PanoretUi works on it. Main thread only.

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <map>
#include <set>

#include "display-modules/PanoretEngineExport.h"

class CTestVerlaufsGruppe;
class CTestVerlaufsModul;

namespace panoret {

class PANORETENGINE_EXPORT CourseOptions {
public:
    // A definition lists at most this many codes, then ", ...".
    static constexpr unsigned kCodesShown = 20;
    // No row selected.
    static constexpr int kNoRow = -1;

    // What the dialog's controls hold.
    struct Controls {
        bool colourByGroup = false;
        unsigned tilesPerRow = 0;
        unsigned okAggregation = 0;
        CString fontName{L"Microsoft Sans Serif"};
        int fontSize = 12;
        bool othersCheck = true;
        CString othersName;
    };

    explicit CourseOptions(CTestVerlaufsModul& module);

    CTestVerlaufsModul& Module() const { return m_module; }
    CString const& Title() const { return m_title; }
    void SetTitle(CString const& title) { m_title = title; }

    // Empties the map and fills it with every record of the ErrorCode table.
    void FillErrorCodeMap();
    std::map<int, CString> const& ErrorCodeMap() const { return m_errorCodes; }
    // Every code of the ErrorCode table that no group in use without the others flag holds.
    void ComputeOthersCodes(std::set<int>& codes) const;
    // The definition column: "—" for no code, "<code>: <text>" (the text when the table has
    // the code) for one, else the first 20 codes in ascending order and ", ..." beyond.
    CString DefinitionText(CTestVerlaufsGruppe const& group) const;

    // ---- The options dialog's actions; each returns the error text it would show, or empty.
    // Before every showing: the module's settings into the controls; an others group's name
    // into the others name; the error-code map filled when empty.
    void TakeOverModuleValues();
    Controls& Values() { return m_controls; }
    // The controls into the module (tiles per row above 120 become 120), then the module's
    // view takes the settings. An others group takes the others name.
    void Apply();
    // A new group named `name` (empty keeps "-?-") with the codes; the others codes follow.
    CString AddGroup(CString const& name, std::set<int> const& codes);
    // Name (when not empty) and codes of a selected group that is not the others group.
    void EditGroup(int row, CString const& name, std::set<int> const& codes);
    void DeleteGroup(int row);
    // Row i > 0 changes places with i - 1, row 0 with row 1; the new selection.
    int ExchangePositions(int row);
    // The others check set or cleared: the others group appended (named by the others name,
    // codes computed) or removed. At 15 groups the check is cleared again.
    CString OthersClicked(bool checked);

private:
    CString LimitMessage() const;
    void RecomputeOthers();

    CTestVerlaufsModul& m_module;
    CQtParamInstance m_instance;
    std::map<int, CString> m_errorCodes;
    CString m_title;
    Controls m_controls;
};

}  // namespace panoret
