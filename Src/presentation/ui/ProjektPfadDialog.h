#pragma once
// CProjektPfadDialog: where the current project lives (dialog 164), a button that opens its
// folder in the desktop's file manager, and the two global options of the project choice.

#include "presentation/engine/ProjektAnlegen.h"

#include "platform/ui/Dialog.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CProjektPfadDialog : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 164;
    static constexpr int kOrdner = 1046;
    static constexpr int kBasisdatei = 1049;
    static constexpr int kOeffnen = 1032;
    static constexpr int kProjektMerken = 1053;
    static constexpr int kArchivProjekt = 1052;

    explicit CProjektPfadDialog(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOeffnen();
    DECLARE_MESSAGE_MAP()

private:
    revoraraduzo::ProjektVerzeichnis m_werte;
};
