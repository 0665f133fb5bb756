#pragma once
// CQEvValueInspectorLookup: for one key of a measured quantity, what the parameter tables of the
// current type say about it and what the running test stored for it in the default value store.
// A lookup writes a report of at most 999 characters (longer text is cut there), sets the key's
// result type and a result state 0 to 5 that colours the report, and copies stored curves into
// its plot items for the inspector's scope. The value inspector dialog of VerdanUi owns one and
// draws its results. Main thread only: the store and the tables are read without locks.

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include "evaluation/VerdanExport.h"

class CVisDataItem;

namespace verdan {

// The floating scope of the inspector as the lookup uses it; colours are indexes into the plot
// control's curve palette. The dialog's scope balloon stands behind it.
class VERDAN_EXPORT InspectorScope {
public:
    virtual ~InspectorScope();
    // Removes every curve.
    virtual void DismissAll() = 0;
    // Opens the window when it is not on screen.
    virtual void EnsureVisible() = 0;
    virtual void SetBackground(COLORREF colour) = 0;
    // The scope keeps a copy of the item.
    virtual void Show(CVisDataItem const& item, unsigned colour, unsigned pane) = 0;
    virtual void Autoscale() = 0;
};

}  // namespace verdan

class VERDAN_EXPORT CQEvValueInspectorLookup {
public:
    // Result states: the index of the report box's colour.
    enum State : int {
        stateNotParametrized = 0,
        stateMissing = 1,
        stateFound = 2,
        stateParametrized = 3,
        stateNotParametrizedButStored = 4,
        stateInconsistent = 5
    };
    static constexpr int kStates = 6;
    // Capacity of the report and of each of its sections, terminator included.
    static constexpr size_t kReportSize = 1000;
    static constexpr COLORREF kCurveBackground = RGB(32, 32, 32);
    // The colour of states 1 to 5; state 0 takes the system's button-face colour (the dialog's).
    static COLORREF StateColour(int state);

    CQEvValueInspectorLookup();
    CQEvValueInspectorLookup(CQEvValueInspectorLookup const&) = delete;
    CQEvValueInspectorLookup& operator=(CQEvValueInspectorLookup const&) = delete;

    // Runs the lookup for the key; the scope may be null (no curves shown). True when the key
    // is parametrized or stored data was found. Without a default value store the stored data
    // are skipped and that is reported in the output window.
    bool SearchData(verdan::InspectorScope* scope);
    // The calculation parameters of the key's instrument parameter; empty when it has none.
    CString CalcParamsText() const;
    // Evaluation method, limit calculation and limits; empty when the key is not parametrized.
    // May set state 5.
    CString EvaluationText();

    CClavis& Key() { return m_key; }
    CClavis const& Key() const { return m_key; }
    CQtParamInstance const& Params() const { return m_params; }
    int ResultType() const { return m_resultType; }
    int ResultState() const { return m_resultState; }
    CString const& ReportText() const { return m_report; }
    bool ShowCurves() const { return m_showCurves; }
    void ShowCurves(bool show) { m_showCurves = show; }

    // The plot items the scope is given: vectors and polygons 0 "Measurement", 1 "Limit".
    CVisDataVector& Vector(unsigned i) { return m_vector[i & 1u]; }
    CVisDataPolygon& Polygon(unsigned i) { return m_polygon[i & 1u]; }
    CVisDataArray& Array() { return m_array; }
    CVisDataGrid& Grid() { return m_grid; }
    // Names the items as the dialog does: "Measurement" and "Limit" in the user's language.
    void NameItems(CString const& measurement, CString const& limit);

private:
    struct Search;
    void SingleValue(Search& s);
    // The report line and the states of a track of n points (-1: not in the store); whether its
    // curves go to the scope.
    bool TrackStates(Search& s, int n, UINT missing, UINT empty, CString const& measured);
    void ScalarTrack(Search& s);
    void CurveTrack(Search& s);
    void FinalCurve(Search& s);

    CQtParamInstance m_params;
    CClavis m_key;
    int m_resultType = -1;
    int m_resultState = stateNotParametrized;
    CString m_report;
    bool m_showCurves = true;
    CVisDataVector m_vector[2];
    CVisDataPolygon m_polygon[2];
    CVisDataArray m_array;
    CVisDataGrid m_grid;
};
