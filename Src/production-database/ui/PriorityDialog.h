#pragma once
// The modeless dialog that sets the main thread's priority (template 3003): a drop-down list of
// the five priorities from highest to lowest. OK hands the chosen priority to the callback and
// closes; it is enabled only while a priority is chosen. The dialog deletes itself when its
// window ends. Main thread.

#include "production-database/ui/HolletUiExport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <vector>

class IntCallback;

class HOLLETUI_EXPORT CPriorityDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 3003;
    enum : int {
        IdLabel = 3019,
        IdPriorities = 3018
    };

    // The callback is not owned and must outlive the dialog.
    CPriorityDialog(int priority, IntCallback* callback, CWnd* parent);
    ~CPriorityDialog() override;

    // Makes the window from the library's template and shows it; false when it failed (the
    // object is deleted then).
    bool Open();
    int Priority() const { return m_priority; }
    IntCallback* Callback() const { return m_callback; }
    // The dialogs open on that callback.
    static std::vector<CPriorityDialog*> DialogsOn(IntCallback const& callback);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnSelectionChanged();
    DECLARE_MESSAGE_MAP()

private:
    void EnableOk();

    int m_priority;
    CComboBox m_priorities;
    IntCallback* m_callback;
};
