/*
 * Gives a wizard sheet its remembered window position and its access to the module assignment. The
 * position is read when the sheet's window is initialised and saved when it is destroyed, with
 * fensterOffen true in between. Derived sheets hand over their pages through SeitenHinzufuegen.
 */
#include "archive-presentation/ui/wizards/WizardBlatt.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "dialog-toolkit/ui/FensterManager.h"

BEGIN_MESSAGE_MAP(CWizardBlatt, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWizardBlatt::CWizardBlatt(CGtrArchivPresent* praesentation, LPCTSTR titel, CWnd* eltern, UINT ersteSeite,
                           wchar_t const* fensterName)
    : CPropertySheet(titel, eltern, ersteSeite),
      fensterManager(std::make_unique<CFensterManager>(fensterName, CFensterManager::dialog)),
      m_praesentation(praesentation) {}

// Defined here because unique_ptr needs the complete CFensterManager to delete it, and the header
// only declares that class.
CWizardBlatt::~CWizardBlatt() = default;

void CWizardBlatt::Schliessen() {
    // Sent, not posted: the close has been handled when Schliessen returns.
    if (m_hWnd != nullptr)
        SendMessage(WM_CLOSE);
}

void CWizardBlatt::ModuleZuordnen(CDatenBox& box, CWnd* seite) {
    // Set on every call, before the dialog gets the box; without a presentation the root is null.
    box.layoutWurzel = m_praesentation != nullptr ? m_praesentation->LayoutWurzel() : nullptr;
    CGraphikZuordnenDialog dialog(m_praesentation != nullptr ? m_praesentation->CommandDispatcher() : nullptr, nullptr,
                                  nullptr, seite);
    dialog.Vorgabe(&box);
    dialog.DoModal();
}

void CWizardBlatt::SeitenHinzufuegen(std::initializer_list<CPropertyPage*> seiten) {
    for (CPropertyPage* seite : seiten)
        AddPage(seite);
    SetWizardMode();
}

BOOL CWizardBlatt::OnInitDialog() {
    BOOL const ergebnis = CPropertySheet::OnInitDialog();
    fensterOffen = true;
    fensterManager->PreferedPosition(this);
    fensterManager->ReadMyPosition(this);
    return ergebnis;
}

void CWizardBlatt::OnDestroy() {
    // The position must be taken while the window still exists.
    fensterManager->CalcMyPosition(this);
    fensterManager->SaveMyPosition();
    fensterOffen = false;
    CPropertySheet::OnDestroy();
}
