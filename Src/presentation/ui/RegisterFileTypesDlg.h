#pragma once
// CRegisterFileTypesDlg: the registration of the viewer's file types (dialog 152): what it
// does, a picture of how the program is started with administrative rights, and "Registrieren".
// Root registers for every user, anyone else for himself: the button is always enabled.

#include "presentation/engine/DateitypenRegistrierung.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/MFCButton.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CRegisterFileTypesDlg : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 152;
    static constexpr int kBild = 1040;
    static constexpr UINT kBildDeutsch = 162;
    static constexpr UINT kBildEnglisch = 163;

    explicit CRegisterFileTypesDlg(revoraraduzo::DateitypenZiel target, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    revoraraduzo::DateitypenZiel m_ziel;
    CMFCButton m_bild;
};
