#pragma once
// What the shift-noise module's dialog holds and decides, without its window: the sources and
// the sensors to choose them from, the result channel in the shown key, the low-pass time
// constant with its up-down steps, and one row per result with its latest value; Apply hands the
// values to the module for its next set-up. Main thread only.

#include "evaluation-modules/ShiftNoise.h"

#include "platform/core/CString.h"

#include <map>
#include <set>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class OSTREL_EXPORT CSchaltgeraeuschMessungDlg {
public:
    static constexpr wchar_t const* kDescription =
        L"This module detects loud noise events during shifting operations by calculating a low pass filtered "
        L"short time RMS value, which is then maximized between SGW and EGW.";
    struct Row {
        CClavis key;
        CString text;
        CString value;
    };

    explicit CSchaltgeraeuschMessungDlg(CSchaltgeraeuschMessung& module) : m_module(module) {}
    ~CSchaltgeraeuschMessungDlg();
    CSchaltgeraeuschMessungDlg(CSchaltgeraeuschMessungDlg const&) = delete;
    CSchaltgeraeuschMessungDlg& operator=(CSchaltgeraeuschMessungDlg const&) = delete;

    // Open: the window refreshed and brought to the front; else the module's values loaded and the
    // window shown.
    void Show();
    // The members to the module, which sets up again at its next block.
    void Apply();
    void OnOK() {
        Apply();
        Close();
    }
    void Close() { open = false; }
    // The up-down control: a negative delta raises the time constant, any other lowers it.
    void Spin(int delta);

    // From the module: its insert (sensors to choose, rows anew with no value), its keys (rows for
    // new keys) and its results (the values).
    void RefreshOnInsert();
    void KeysBuilt();
    void ResultsArrived();

    std::set<int>& Sources() { return m_sources; }
    std::map<int, CString> const& Sensors() const { return m_sensors; }
    // The channel part is the result channel.
    CClavis& ShownKey() { return m_key; }
    unsigned& TimeConstant() { return m_timeConstant; }
    std::vector<Row> const& Rows() const { return m_rows; }
    CString title;
    bool open = false;

private:
    void Load();
    CString RowText(CClavis const& key) const;
    void Redraw();

    CSchaltgeraeuschMessung& m_module;
    std::set<int> m_sources;
    std::map<int, CString> m_sensors;
    CClavis m_key;
    unsigned m_timeConstant = 10;
    std::vector<Row> m_rows;
};
