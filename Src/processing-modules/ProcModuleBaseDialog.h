#pragma once
// CProcModuleBaseDialog, the generic parameter list of a processing module without a dialog of its
// own: a free list of named values in the application sea. The names form the list entry
// "N-ParamList", each value is the line "N%P" (N the module name, P the parameter name). This is
// the dialog's state and its actions; a window shows the rows and calls the actions.
// Main thread only; the module reads the changed flag from its worker without a lock.

#include "platform/core/CString.h"

#include <atomic>
#include <functional>
#include <vector>
#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CProcModuleBaseDialog {
public:
    // Module and parameter name together, in the key "N%P" with its terminator.
    static constexpr int kKeyBuffer = 400;

    struct Row {
        CString name;
        CString value;
    };

    CProcModuleBaseDialog() = default;
    virtual ~CProcModuleBaseDialog();

    void SetModuleName(CString const& name) { m_moduleName = name; }
    CString const& ModuleName() const { return m_moduleName; }
    void SetApplyCallback(std::function<void()> callback) { m_apply = std::move(callback); }
    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }

    // Opens the dialog (or keeps it open) and reads the list again from the sea.
    void AufDenSchirm();
    bool IsShown() const { return m_shown; }

    void ListeBauen();
    void ListeSpeichern();
    bool DatenZuEintrag(int row, CString& name, CString& value) const;
    void DatenZuEintragSetzen(int row, wchar_t const* name, wchar_t const* value, bool append);
    bool DataChanged() const { return m_changed.load(std::memory_order_relaxed); }
    void ClearChanged() { m_changed.store(false, std::memory_order_relaxed); }
    // An in-place edit of a cell.
    void OnUpdateListItemDelegate(int row, int column);

    void OnNeu();
    // Removes the row; its value line goes from the sea on apply, so Cancel keeps it.
    void OnEntfernen(int selectedRow);
    void OnBnClickedApply();
    void OnOK();
    void OnCancel();

    std::vector<Row> const& Rows() const { return m_rows; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }

private:
    // "N%P", or false (with a message) when it does not fit the key buffer.
    bool ValueKey(CString const& parameter, CString& key) const;
    void DeleteRemovedValues();

    bool m_shown = false;
    std::function<void()> m_apply;
    CString m_moduleName;
    CString m_title;
    std::atomic<bool> m_changed{false};
    std::vector<Row> m_rows;
    // Names of removed rows whose value lines are deleted on the next apply.
    std::vector<CString> m_removed;
};
