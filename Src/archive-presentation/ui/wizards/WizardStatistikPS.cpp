/*
 * Runs the statistics wizard as a modeless sheet of three pages around one shared data object.
 * Anbinden supplies the presentation and the query page and has to come before Oeffnen, which
 * connects the database, shows or creates the window and restarts the wizard. Finish and cancel
 * both end the run on the data object and then close the window by a posted message.
 */
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

BEGIN_MESSAGE_MAP(CWizardStatistikPS, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWizardStatistikPS::CWizardStatistikPS(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage) {
    Aufbauen();
}

CWizardStatistikPS::CWizardStatistikPS(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
    Aufbauen();
}

CWizardStatistikPS::~CWizardStatistikPS() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CWizardStatistikPS::Aufbauen() {
    datenSeite.sheet = this;
    werteSeite.sheet = this;
    // The graphic dialog gets the sheet like the pages do, but it is not added as a page.
    grafikDialog.sheet = this;
    darstellungSeite.sheet = this;
    AddPage(&datenSeite);
    AddPage(&werteSeite);
    AddPage(&darstellungSeite);
}

void CWizardStatistikPS::Anbinden(CGtrArchivPresent* praesentation, CGtrArPrSQL* seite) {
    m_praesentation = praesentation;
    m_seite = seite;
    daten.SeeSetzen(praesentation != nullptr ? praesentation->ApplicationSea() : nullptr);
}

int CWizardStatistikPS::DatenbankAnbinden(const CDatabaseConnectionData& verbindung) {
    // The callback reads m_seite when it is called, not when it is handed over, and yields 0 if no
    // query page is bound.
    return daten.DatenbankAnbinden(verbindung, [this](CTemporaryTable& tabelle) {
        return m_seite != nullptr ? m_seite->AbfrageTabelleFuellen(tabelle, true) : 0;
    });
}

void CWizardStatistikPS::Oeffnen() {
    if (m_seite != nullptr)
        DatenbankAnbinden(m_seite->Verbindung());
    if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
    } else {
        // The pages' templates are the library's.
        HINSTANCE const vorher = AfxGetResourceHandle();
        AfxSetResourceHandle(PellionUiDLL.hResource);
        Create(AfxGetMainWnd());
        AfxSetResourceHandle(vorher);
    }
    if (m_seite != nullptr)
        m_seite->AbfrageDialogVerbergen();
    // Comes after the creation, because the restart activates the data page only if the window
    // exists.
    AssistentNeustarten();
}

void CWizardStatistikPS::AssistentNeustarten() {
    daten.Neustarten(m_praesentation != nullptr ? m_praesentation->LayoutWurzel() : nullptr);
    if (GetSafeHwnd() == nullptr)
        return;
    // An open data page is not activated again: its rows show the characteristics read now.
    const bool schonAktiv = GetActivePage() == &datenSeite;
    SetActivePage(&datenSeite);
    if (schonAktiv) {
        datenSeite.ListeAufbauen();
        datenSeite.ParametersatzListeFuellen();
    }
}

void CWizardStatistikPS::AssistentBeenden() { daten.Beenden(); }

void CWizardStatistikPS::TabelleDialogZeigen() {
    // The table dialog is a member, so its parent is set just before the modal run.
    tabelleDialog.m_pParentWnd = this;
    tabelleDialog.DoModal();
}

BOOL CWizardStatistikPS::OnInitDialog() {
    m_psh.dwFlags |= PSH_WIZARD | PSH_MODELESS;
    const BOOL ergebnis = CPropertySheet::OnInitDialog();
    m_offen = 1;
    m_fenster.PreferedPosition(this);
    m_fenster.ReadMyPosition(this);
    return ergebnis;
}

void CWizardStatistikPS::OnDestroy() {
    // The position is taken before the base handles the destruction; m_offen drops to 0 only after
    // that.
    m_fenster.CalcMyPosition(this);
    m_fenster.SaveMyPosition();
    CPropertySheet::OnDestroy();
    m_offen = 0;
}

BOOL CWizardStatistikPS::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT befehl = LOWORD(wParam);
    // The wizard asks the presentation page itself: the base must not close it first.
    if (befehl == kFinish) {
        // A refusal by the page leaves both the run and the window as they are.
        if (!darstellungSeite.OnWizardFinish())
            return FALSE;
        AssistentBeenden();
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    const BOOL ergebnis = CPropertySheet::OnCommand(wParam, lParam);
    if (befehl == IDOK)
        return TRUE;
    if (befehl == IDCANCEL) {
        AssistentBeenden();
        // Posted, so that this handler returns before the window closes.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return ergebnis;
}
