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

private:
    CTestVerlaufsModul& m_module;
    CQtParamInstance m_instance;
    std::map<int, CString> m_errorCodes;
    CString m_title;
};

}  // namespace panoret
