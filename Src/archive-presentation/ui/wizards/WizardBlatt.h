#pragma once
// What the evaluation and A/B comparison wizards' sheets share: a wizard sheet over a presentation
// whose position is remembered under the wizard's name while it is open, closing it as its close
// box does, and the module assignment of its result boxes. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "platform/ui/PropertySheet.h"

#include <initializer_list>
#include <memory>

class CDatenBox;
class CFensterManager;
class CGtrArchivPresent;

class PELLIONUI_EXPORT CWizardBlatt : public CPropertySheet {
public:
    // `fensterName` names the remembered position.
    CWizardBlatt(CGtrArchivPresent* praesentation, LPCTSTR titel, CWnd* eltern, UINT ersteSeite,
                 wchar_t const* fensterName);
    ~CWizardBlatt() override;

    // An open window closes through WM_CLOSE.
    void Schliessen();
    CGtrArchivPresent* Praesentation() const { return m_praesentation; }
    // The module assignment dialog for the box over the presentation's layouts, modal over the
    // page.
    void ModuleZuordnen(CDatenBox& box, CWnd* seite);

    bool fensterOffen = false;
    std::unique_ptr<CFensterManager> fensterManager;

protected:
    // The pages in their order; the sheet becomes a wizard.
    void SeitenHinzufuegen(std::initializer_list<CPropertyPage*> seiten);
    BOOL OnInitDialog() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CGtrArchivPresent* m_praesentation;
};
