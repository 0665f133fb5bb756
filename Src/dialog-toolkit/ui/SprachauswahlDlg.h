#pragma once
// The choice of the display language for the current project: the supported user-interface
// languages in a list, the current one preselected; OK with another language switches the
// calling thread's user-interface language at once. The caller stores the choice.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CSprachauswahlDlg : public CDialogEx {
    DECLARE_DYNAMIC(CSprachauswahlDlg)
public:
    static constexpr UINT kTemplateId = 340;
    static constexpr int kLanguageList = 1044;

    CSprachauswahlDlg(WORD languageId, CWnd* parent = nullptr);

    // Runs the dialog with this library's resources.
    INT_PTR DoModal() override;
    WORD SprachId() const { return m_languageId; }
    bool SpracheGeaendert() const { return m_changed; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void SpracheAufnehmen(const wchar_t* text, WORD languageId);

private:
    WORD m_languageId;
    bool m_changed = false;
    CComboBox m_list;
};
