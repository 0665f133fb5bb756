#pragma once
// CProjektEigenschaftenDialog: one favourite (dialog 139), its label and its base file, which
// "Auswahl..." asks for; OK refuses an empty label, a label the favourites have (when checked)
// and an empty base file.

#include "presentation/engine/ProjektFavoriten.h"

#include "platform/ui/Dialog.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CProjektEigenschaftenDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 139;
    static constexpr int kBezeichnung = 1010;
    static constexpr int kPfad = 1011;
    static constexpr int kAuswahl = 1012;

    explicit CProjektEigenschaftenDialog(CProjektFavoriten::Eintrag& entry, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAuswahl();
    DECLARE_MESSAGE_MAP()

private:
    void Lesen();
    void Zeigen();
    CProjektFavoriten::Eintrag& m_eintrag;
};
