#pragma once
// CProjektAnlegenDialog: a new, empty presentation project (dialog 145): the base file's path,
// asked for by "Auswahl..."; OK writes the project's files.

#include "platform/ui/Dialog.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CProjektAnlegenDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 145;
    static constexpr int kPfad = 1018;
    static constexpr int kAuswahl = 1019;

    explicit CProjektAnlegenDialog(CWnd* parent = nullptr);
    // After OK: the new project's base file.
    CString const& Basisdatei() const { return m_pfad; }

protected:
    void OnOK() override;
    void OnAuswahl();
    DECLARE_MESSAGE_MAP()

private:
    CString m_pfad;
};
