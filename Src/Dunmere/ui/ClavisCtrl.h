#pragma once
// Controls that pick ids of one key part (test step, instrument, channel, location, instrument
// parameter, sensor) from the parameter tables of the current type: CClavisComboBox for one id,
// CClavisListCtrl for a set of ids with an "all" state. Both fill themselves through a parameter
// instance on the process's server, show ids when "ShowIdsInDialogs" is set, leave out hidden
// (and, unless told otherwise, virtual) test steps and can narrow the rows by a property mask.
// A part whose table holds no rows leaves the control empty, without a report.
//
// User-interface thread only.

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"

#include <set>
#include <utility>
#include <vector>
#include "Dunmere/DunmereControlsExport.h"

// The combo-box base of the key combo box (only plain combo-box operations are used on it).
using CClavisComboBoxBase = CComboBoxX;

class DUNMERECONTROLS_EXPORT CClavisComboBox : public CClavisComboBoxBase {
    DECLARE_DYNAMIC(CClavisComboBox)
public:
    CClavisComboBox() = default;
    ~CClavisComboBox() override = default;

    // Lists the ids of part 0, 1, 2, 3 or 5 and selects preselect (-1: "(not assigned)", below
    // -1: nothing); filter 0 lists all, otherwise only ids whose property flags share a bit.
    void Fill(Clavis::qOrder order, int preselect, unsigned int filter);
    // Lists the parameters of one instrument (part 4); instrument -1 lists "(not assigned)" alone.
    void FillIp(int instrument, int preselect);
    // The selected row's id; -1 for none or "(not assigned)".
    int Retrieve() const;
    // Takes effect at the next Fill.
    void HideVirtualModes(bool hide) { m_hideVirtualModes = hide; }

    Clavis::qOrder Order() const { return m_order; }

private:
    int AddRow(const CString& text, int id);
    // The rows after "(not assigned)", the unknown preselection, and the selection.
    void AddRowsAndSelect(const std::vector<std::pair<int, CString>>& rows, int preselect);

    Clavis::qOrder m_order = Clavis::qSensor;
    bool m_hideVirtualModes = true;
};

class DUNMERECONTROLS_EXPORT CClavisListCtrl : public CXListCtrl {
    DECLARE_DYNAMIC(CClavisListCtrl)
public:
    CClavisListCtrl() = default;
    ~CClavisListCtrl() override = default;

    // Sets the key part and builds the one column; once, before the first Fill.
    void Init(Clavis::qOrder order);
    // Lists the part's ids and checks those in ids (all when ids holds -1).
    void Fill(const std::set<int>& ids, unsigned int filter);
    // The checked ids, or -1 alone when every row is checked; returns the row count in that case,
    // else the number of ids.
    unsigned int Retrieve(std::set<int>& ids);
    // Whether the user toggled a box since the last Fill or Retrieve.
    bool Changes() const { return m_changed; }
    void HideVirtualModes(bool hide) { m_hideVirtualModes = hide; }

    void OnItemStateChange(int row, int column, UINT message) override;

    Clavis::qOrder Order() const { return m_order; }

private:
    Clavis::qOrder m_order = Clavis::qSensor;
    bool m_changed = false;
    bool m_hideVirtualModes = true;
};
