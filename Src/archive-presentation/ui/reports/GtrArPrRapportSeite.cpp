/*
 * Shows and controls the reports of a module: choosing, creating, deleting, recording, playing and
 * editing them. The lasting state is in m_seite, which belongs to the module, and the data
 * exchange reads and writes its fields directly. Clicks arrive in OnCommand, the handlers read the
 * controls, call m_seite and show the result through RapportWaehlen, which also sets the buttons
 * and the editor. In the other direction m_seite reaches the page through callbacks, set in the
 * constructor and in OnInitDialog and cleared in the destructor. During a recording the stop
 * button alone stays enabled among the page's input controls.
 */
#include "archive-presentation/ui/reports/GtrArPrRapportSeite.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <vector>

namespace {

using Seite = CGtrArPrRapportSeite;

constexpr UINT SeitenTitelText = 13853;
constexpr unsigned SeitenAusgewaehltText = 78;
constexpr unsigned SeitenKeinRapportText = 79;
constexpr unsigned SeitenBefehleText = 81;

// BS_ICON only reserves the button for a picture; OnInitDialog sets the icons.
constexpr DWORD kSeitenIconKnopf = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;
// An automatic check box changes its own state before the click is reported, so the handlers only
// have to read it.
constexpr DWORD kSeitenSchalter = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSeitenFeld = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// The positions are the starting layout on an area of 300 by 236 dialog units. OnInitDialog ties
// the controls to the page edges, so a control added here may need an edge there, and an entry in
// kSeitenControls if it has to be locked during a recording.
const DialogTemplate kRapportSeiteVorlage{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    300,
    236,
    MAKEINTRESOURCEW(SeitenTitelText),
    nullptr,
    0,
    {
        {WC_BUTTON, Seite::IdBekannte, MAKEINTRESOURCEW(13854), BS_GROUPBOX | WS_VISIBLE, 7, 4, 286, 58},
        {WC_COMBOBOX, Seite::IdAuswahl, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 14,
         16, 272, 120},
        {WC_BUTTON, Seite::IdNeu, MAKEINTRESOURCEW(13855), kSeitenIconKnopf, 14, 36, 26, 20},
        {WC_BUTTON, Seite::IdLoeschen, MAKEINTRESOURCEW(13856), kSeitenIconKnopf, 44, 36, 26, 20},
        {WC_BUTTON, Seite::IdWiedergabe, MAKEINTRESOURCEW(13857), kSeitenIconKnopf, 80, 36, 26, 20},
        {WC_BUTTON, Seite::IdAufnahme, MAKEINTRESOURCEW(13858), kSeitenIconKnopf, 110, 36, 26, 20},
        {WC_BUTTON, Seite::IdStop, MAKEINTRESOURCEW(13859), kSeitenIconKnopf, 140, 36, 26, 20},
        {WC_BUTTON, Seite::IdFortsetzen, MAKEINTRESOURCEW(42111), kSeitenIconKnopf, 170, 36, 26, 20},
        {WC_BUTTON, Seite::IdEdit, MAKEINTRESOURCEW(42112), kSeitenIconKnopf, 206, 36, 26, 20},
        {WC_BUTTON, Seite::IdSeeWechseln, MAKEINTRESOURCEW(42113), kSeitenIconKnopf, 236, 36, 26, 20},
        {WC_BUTTON, Seite::IdVerbose, MAKEINTRESOURCEW(42114),
         BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE, 266, 36, 20, 20},
        {WC_BUTTON, Seite::IdDruckenIgnorieren, MAKEINTRESOURCEW(13860), kSeitenSchalter, 7, 68, 286, 10},
        {WC_BUTTON, Seite::IdZuordnungenAufAnfang, MAKEINTRESOURCEW(13861), kSeitenSchalter, 7, 80, 286, 10},
        {WC_BUTTON, Seite::IdKeineFehlermeldungen, MAKEINTRESOURCEW(13862), kSeitenSchalter, 7, 92, 286, 10},
        {WC_BUTTON, Seite::IdDialogeUnsichtbar, MAKEINTRESOURCEW(13863), kSeitenSchalter, 7, 104, 286, 10},
        {WC_BUTTON, Seite::IdEigenschaften, MAKEINTRESOURCEW(13864), BS_GROUPBOX | WS_VISIBLE, 7, 118, 286, 54},
        {WC_EDIT, Seite::IdInfo, L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 14, 130, 272,
         36},
        {WC_STATIC, Seite::IdErsetzungenText, MAKEINTRESOURCEW(13865), WS_VISIBLE, 7, 180, 70, 10},
        {WC_EDIT, Seite::IdErsetzungen, L"", kSeitenFeld, 80, 178, 213, 13},
        {WC_BUTTON, Seite::IdZusatz1An, L"", kSeitenSchalter, 7, 198, 12, 10},
        {WC_EDIT, Seite::IdZusatz1, L"", kSeitenFeld, 22, 196, 271, 13},
        {WC_BUTTON, Seite::IdZusatz2An, L"", kSeitenSchalter, 7, 216, 12, 10},
        {WC_EDIT, Seite::IdZusatz2, L"", kSeitenFeld, 22, 214, 271, 13},
    }};
// Has to stay below the template: objects at namespace scope in one source file are initialised in
// the order in which they are written, so the template is complete when it is registered.
const platform::ui::DialogTemplateRegistration g_rapportSeiteVorlage(Seite::kTemplateId, kRapportSeiteVorlage);

// Every control of the page, for "all but one".
constexpr int kSeitenControls[] = {Seite::IdAuswahl,
                                   Seite::IdNeu,
                                   Seite::IdLoeschen,
                                   Seite::IdWiedergabe,
                                   Seite::IdAufnahme,
                                   Seite::IdStop,
                                   Seite::IdFortsetzen,
                                   Seite::IdEdit,
                                   Seite::IdSeeWechseln,
                                   Seite::IdVerbose,
                                   Seite::IdDruckenIgnorieren,
                                   Seite::IdZuordnungenAufAnfang,
                                   Seite::IdKeineFehlermeldungen,
                                   Seite::IdDialogeUnsichtbar,
                                   Seite::IdInfo,
                                   Seite::IdErsetzungen,
                                   Seite::IdZusatz1An,
                                   Seite::IdZusatz1,
                                   Seite::IdZusatz2An,
                                   Seite::IdZusatz2};

}  // namespace

// Needs a module whose RapportSeite() is not null, as the result is dereferenced at once. m_seite
// is only a reference and must outlive the page, because the destructor still writes to it.
CGtrArPrRapportSeite::CGtrArPrRapportSeite(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, SeitenTitelText), m_module(module), m_seite(*module.RapportSeite()),
      m_editor(std::make_unique<CRapportEditDialog>(&m_seite)) {
    // Without this flag the Help button of the property sheet is not enabled for this page.
    m_psp.dwFlags &= ~PSP_HASHELP;
    // Captures the editor itself and not the page, since it needs no control of the page. The
    // report is taken out of the editor before the editor closes.
    m_seite.EditorLoslassen = [editor = m_editor.get()] {
        editor->RapportSetzen(nullptr, nullptr);
        editor->Schliessen();
    };
    m_seite.EditorOhneRapport = [editor = m_editor.get()] { editor->RapportSetzen(nullptr, nullptr); };
    // Another sea may come from outside the page (a remote command, a borrowed project).
    m_seite.AuswahlNeuFuellen = [this] {
        // Without a window there is no list to fill. Nothing is lost, because OnInitDialog fills
        // it from the same report list when the window is created.
        if (GetSafeHwnd() != nullptr)
            AuswahlFuellen();
    };
}

// The callbacks hold pointers to the page or its editor and would dangle in m_seite, which lives
// on. Members are destroyed after this body, so the editor still exists while they are cleared. A
// callback added elsewhere in this class has to be cleared here too.
CGtrArPrRapportSeite::~CGtrArPrRapportSeite() {
    m_seite.EditorLoslassen = nullptr;
    m_seite.EditorOhneRapport = nullptr;
    m_seite.AuswahlNeuFuellen = nullptr;
    m_seite.DruckenZeigen = nullptr;
    m_seite.UmbenennungZeigen = nullptr;
    m_seite.WerteHolen = nullptr;
    m_seite.RapportZeigen = nullptr;
}

// Most values go directly between the controls and m_seite, so UpdateData(TRUE) changes the shared
// state at once and there is no separate step to apply it.
void CGtrArPrRapportSeite::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdVerbose, m_seite.Verbose);
    DDX_CBString(pDX, IdAuswahl, RapportNameText);
    // Has to follow the exchange of the name directly, because a failed check refers to the
    // control exchanged last. A name that is too long ends the exchange here: Verbose has been
    // read by then, the fields below keep their old values, and UpdateData returns FALSE.
    DDV_MaxChars(pDX, RapportNameText, MaxNamensLaenge);
    DDX_Text(pDX, IdInfo, RapportInfoText);
    DDX_Check(pDX, IdDruckenIgnorieren, m_seite.DruckenIgnorieren);
    DDX_Check(pDX, IdZuordnungenAufAnfang, m_seite.ZuordnungenAufAnfang);
    DDX_Check(pDX, IdKeineFehlermeldungen, m_seite.KeineFehlermeldungen);
    DDX_Check(pDX, IdDialogeUnsichtbar, m_seite.DialogeUnsichtbar);
    DDX_Text(pDX, IdErsetzungen, m_seite.Ersetzungen);
    DDX_Check(pDX, IdZusatz1An, m_seite.ZusatzErsetzung1An);
    DDX_Text(pDX, IdZusatz1, m_seite.ZusatzErsetzung1);
    DDX_Check(pDX, IdZusatz2An, m_seite.ZusatzErsetzung2An);
    DDX_Text(pDX, IdZusatz2, m_seite.ZusatzErsetzung2);
}

BOOL CGtrArPrRapportSeite::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    // Updates this one check box only. UpdateData(FALSE) would also overwrite text in the other
    // fields that has not been read yet.
    m_seite.DruckenZeigen = [this] {
        if (GetSafeHwnd() == nullptr)
            return;
        if (CButton* schalter = static_cast<CButton*>(GetDlgItem(IdDruckenIgnorieren)))
            schalter->SetCheck(m_seite.DruckenIgnorieren != 0 ? BST_CHECKED : BST_UNCHECKED);
    };
    // Lets m_seite fetch what is typed on the page right now. Without a window the values of the
    // last exchange stay valid.
    m_seite.WerteHolen = [this] {
        if (GetSafeHwnd() != nullptr)
            UpdateData(TRUE);
    };
    m_seite.RapportZeigen = [this](CString const& name) {
        if (GetSafeHwnd() != nullptr)
            RapportWaehlen(name);
    };
    // The old entry is found by its pointer, so it does not matter that the report already has its
    // new name. It is then added again under that name.
    m_seite.UmbenennungZeigen = [this] {
        if (GetSafeHwnd() != nullptr && m_seite.AktuellerRapport != nullptr) {
            EintragEntfernen(m_seite.AktuellerRapport);
            EintragZeigen(m_seite.AktuellerRapport);
        }
    };
    // The upper group follows the page width, the information field takes up the change in height,
    // and the replacement fields keep their distance to the bottom edge. D3dLayoutComplete comes
    // after the last child has been registered.
    D3dLayoutChild(IdBekannte, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdAuswahl, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdEigenschaften, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdInfo, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {int(IdErsetzungenText), int(IdZusatz1An), int(IdZusatz2An)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {int(IdErsetzungen), int(IdZusatz1), int(IdZusatz2)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutComplete();

    // Each row joins a button with the number of its picture and of its tip text: IdNeu gets
    // picture 147 and text 89.
    struct {
        int knopf;
        UINT bild;
        unsigned tip;
    } const knoepfe[] = {{IdNeu, 147, 89},         {IdLoeschen, 148, 90}, {IdAufnahme, 165, 91},
                         {IdFortsetzen, 183, 112}, {IdStop, 167, 92},     {IdWiedergabe, 166, 93},
                         {IdVerbose, 252, 94},     {IdEdit, 169, 98},     {IdSeeWechseln, 192, 129}};
    // The tip window must exist before the loop adds the buttons to it.
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (auto const& k : knoepfe)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(k.knopf))) {
            knopf->SetIcon(PellionKnopfBild(k.bild));
            m_tips.AddTool(knopf, PellionLoadString(k.tip));
        }
    if (!m_seite.BearbeitenErlaubt)
        ControlsFreigeben({IdNeu, IdLoeschen, IdAufnahme, IdFortsetzen, IdEdit}, false);
    AuswahlFuellen();
    GetDlgItem(IdZusatz1)->EnableWindow(m_seite.ZusatzErsetzung1An != 0);
    GetDlgItem(IdZusatz2)->EnableWindow(m_seite.ZusatzErsetzung2An != 0);
    return TRUE;
}

// Each entry carries the address of its report as item data, and OnRapportAuswahl follows that
// address. The list therefore has to be filled again whenever the reports behind it are replaced.
void CGtrArPrRapportSeite::AuswahlFuellen() {
    auto* auswahl = static_cast<CComboBox*>(GetDlgItem(IdAuswahl));
    auswahl->ResetContent();
    for (CRapport* rapport : m_seite.RapportListe.Rapporte) {
        int const index = auswahl->AddString(rapport->Name);
        auswahl->SetItemDataPtr(index, rapport);
    }
    // Emptied first, because RapportWaehlen writes this text back into the combo box.
    RapportNameText.Empty();
    auswahl->SetCurSel(-1);
    RapportWaehlen(CString());
    // Has to come last: RapportWaehlen has just disabled this button.
    GetDlgItem(IdNeu)->EnableWindow(m_seite.BearbeitenErlaubt);
}

// Only the result of the query counts here; the keys it collects are dropped. Without a
// presentation nothing is borrowed.
bool CGtrArPrRapportSeite::Geliehen() const {
    std::vector<CString> schluessel;
    return m_seite.Praesentation != nullptr && m_seite.Praesentation->GelieheneRapportSchluessel(schluessel);
}

// Makes the named report the current one and brings editor, texts and buttons in line with it. An
// empty name is how the callers clear the selection. Callers that want another state for the New
// button must set it after this call.
void CGtrArPrRapportSeite::RapportWaehlen(CString const& name) {
    m_seite.RapportWaehlen(name);
    // The editor shows the report as it is now (a recording may have added commands).
    m_editor->RapportSetzen(m_seite.AktuellerRapport,
                            m_seite.AktuellerRapport != nullptr ? m_seite.RapportSee.get() : nullptr);
    CRapport const* rapport = m_seite.AktuellerRapport;
    if (rapport == nullptr) {
        GetDlgItem(IdEigenschaften)->SetWindowText(PellionLoadString(SeitenKeinRapportText));
        // With no report to describe, the field shows the path of the sea.
        RapportInfoText = m_seite.RapportSeePfad;
    } else {
        GetDlgItem(IdEigenschaften)->SetWindowText(PellionFormatString(SeitenAusgewaehltText, rapport->Name));
        CString anzahl;
        // size() is wider than int in a 64-bit build, while %d expects an int, hence the cast. A
        // report with 12 commands puts "12" into the text.
        anzahl.Format(L"%d", static_cast<int>(rapport->Befehle.size()));
        RapportInfoText = PellionFormatString(SeitenBefehleText, anzahl);
    }
    bool const gewaehlt = !name.IsEmpty();
    if (m_seite.BearbeitenErlaubt) {
        ControlsFreigeben({IdWiedergabe, IdAufnahme, IdFortsetzen, IdLoeschen, IdInfo, IdEdit}, gewaehlt);
        // Stop belongs to a running recording. New is for a name not yet taken from the list, and
        // OnRapportNameEditiert enables it while one is typed.
        ControlsFreigeben({IdStop, IdNeu}, false);
    } else {
        // Without the right to edit everything is switched off first; then playback alone comes
        // back, provided that a report is chosen and the presentation has no borrowed ones.
        ControlsFreigeben({IdNeu, IdLoeschen, IdWiedergabe, IdAufnahme, IdFortsetzen, IdStop, IdEdit}, false);
        // Run needs a chosen report, as with editing allowed.
        if (!Geliehen() && gewaehlt)
            ControlsFreigeben({IdWiedergabe}, true);
    }
    // Writes every exchanged field, not only the report texts. Input that has not been read into
    // m_seite before this point is replaced by the stored values.
    UpdateData(FALSE);
    // Showing an empty text selects the first item by its prefix: without a report nothing is.
    if (!gewaehlt)
        static_cast<CComboBox*>(GetDlgItem(IdAuswahl))->SetCurSel(-1);
}

void CGtrArPrRapportSeite::ControlsFreigeben(std::initializer_list<int> ids, bool an) {
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(an);
}

// The named control gets the opposite of an. With IdStop and false, Stop is enabled and the rest
// of kSeitenControls disabled; with true it is the other way round. Group boxes and the label are
// not in the list and stay as they are.
void CGtrArPrRapportSeite::NurEinControlFreigeben(int id, bool an) {
    for (int control : kSeitenControls)
        if (CWnd* fenster = GetDlgItem(control))
            fenster->EnableWindow(control == id ? !an : an);
}

BOOL CGtrArPrRapportSeite::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const ereignis = HIWORD(wParam);
    // Handled before the click filter below, since the notifications of a combo box are not
    // BN_CLICKED. The base class gets them as well.
    if (id == IdAuswahl) {
        if (ereignis == CBN_EDITCHANGE)
            OnRapportNameEditiert();
        else if (ereignis == CBN_SELCHANGE)
            OnRapportAuswahl();
        return CPropertyPage3d::OnCommand(wParam, lParam);
    }
    if (ereignis != BN_CLICKED)
        return CPropertyPage3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdNeu: OnNeu(); return TRUE;
    case IdLoeschen: OnLoeschen(); return TRUE;
    case IdWiedergabe: OnWiedergabe(); return TRUE;
    case IdAufnahme: OnAufnahme(); return TRUE;
    case IdStop: OnStop(); return TRUE;
    case IdFortsetzen: OnAufnahmeFortsetzen(); return TRUE;
    case IdEdit: OnEdit(); return TRUE;
    case IdSeeWechseln: OnRapportSeeWechseln(); return TRUE;
    // The whole page is read, so text typed in the fields reaches m_seite together with the
    // switch.
    case IdVerbose:
    case IdDruckenIgnorieren:
    case IdZuordnungenAufAnfang:
    case IdKeineFehlermeldungen:
    case IdDialogeUnsichtbar: UpdateData(TRUE); return TRUE;
    case IdZusatz1An:
    case IdZusatz2An: OnZusatzErsetzung(id); return TRUE;
    default: return CPropertyPage3d::OnCommand(wParam, lParam);
    }
}

void CGtrArPrRapportSeite::OnNeu() {
    // Reads the typed name and stops if it is too long. If no report is created, list and
    // selection stay as they were.
    if (!UpdateData(TRUE))
        return;
    if (CRapport* neu = m_seite.NeuerRapportAnlegen(RapportNameText))
        EintragZeigen(neu);
}

void CGtrArPrRapportSeite::EintragZeigen(CRapport* rapport) {
    auto* auswahl = static_cast<CComboBox*>(GetDlgItem(IdAuswahl));
    // The combo box has no CBS_SORT style, so the entry goes to the end of the list; a renamed
    // report moves there too.
    int const index = auswahl->AddString(rapport->Name);
    auswahl->SetItemDataPtr(index, rapport);
    auswahl->SetCurSel(index);
    // The choice keeps showing the report (an empty text would select the first item).
    RapportNameText = rapport->Name;
    UpdateData(FALSE);
    RapportWaehlen(rapport->Name);
}

// Compares addresses and never follows the pointer, so it also works for a report that has just
// been deleted. Counting down keeps the remaining indexes valid, because a deletion moves only the
// entries behind it.
void CGtrArPrRapportSeite::EintragEntfernen(CRapport const* rapport) {
    auto* auswahl = static_cast<CComboBox*>(GetDlgItem(IdAuswahl));
    for (int i = auswahl->GetCount() - 1; i >= 0; --i)
        if (auswahl->GetItemDataPtr(i) == rapport)
            auswahl->DeleteString(UINT(i));
}

void CGtrArPrRapportSeite::OnLoeschen() {
    // Remembered before the deletion, as the address is still needed afterwards to find the list
    // entry.
    CRapport* rapport = m_seite.AktuellerRapport;
    if (rapport == nullptr)
        return;
    if (!m_seite.AktuellenRapportLoeschen())
        return;
    EintragEntfernen(rapport);
    RapportNameText.Empty();
    UpdateData(FALSE);
    RapportWaehlen(CString());
}

// Typing drops the selection, as the text no longer stands for the chosen entry. The page's own
// RapportWaehlen is avoided here: it would write the text back into the combo box while the user
// is still typing in it.
void CGtrArPrRapportSeite::OnRapportNameEditiert() {
    GetDlgItem(IdLoeschen)->EnableWindow(FALSE);
    UpdateData(TRUE);
    m_seite.RapportWaehlen(CString());
    GetDlgItem(IdEigenschaften)->SetWindowText(PellionLoadString(SeitenKeinRapportText));
    ControlsFreigeben({IdWiedergabe, IdAufnahme, IdFortsetzen, IdLoeschen, IdInfo, IdEdit}, false);
    // Typing a first letter enables New if editing is allowed, and deleting that letter disables
    // it again.
    GetDlgItem(IdNeu)->EnableWindow(m_seite.BearbeitenErlaubt && !RapportNameText.IsEmpty());
}

void CGtrArPrRapportSeite::OnRapportAuswahl() {
    // Saves the other fields first, because UpdateData(FALSE) below writes them all back.
    UpdateData(TRUE);
    auto* auswahl = static_cast<CComboBox*>(GetDlgItem(IdAuswahl));
    int const index = auswahl->GetCurSel();
    // The name comes from the entry's report and not from the text field, which still holds the
    // old text when CBN_SELCHANGE arrives. Without a selection the index is negative and the name
    // becomes empty.
    auto const* rapport = index >= 0 ? static_cast<CRapport const*>(auswahl->GetItemDataPtr(index)) : nullptr;
    RapportNameText = rapport != nullptr ? rapport->Name : CString();
    UpdateData(FALSE);
    GetDlgItem(IdNeu)->EnableWindow(FALSE);
    RapportWaehlen(RapportNameText);
}

void CGtrArPrRapportSeite::OnWiedergabe() {
    if (m_seite.AktuellerRapport == nullptr || !UpdateData(TRUE))
        return;
    m_seite.RapportAbspielen(true, true, 0);
    // The window may be gone after the playback, so it is checked again. The current report is
    // also read anew, and if there is none the selection is cleared.
    if (GetSafeHwnd() != nullptr)
        RapportWaehlen(m_seite.AktuellerRapport != nullptr ? m_seite.AktuellerRapport->Name : CString());
}

// Confirming the page plays the chosen report before the base class goes on. Without a report only
// the base class acts.
void CGtrArPrRapportSeite::OnOK() {
    OnWiedergabe();
    CPropertyPage3d::OnOK();
}

// knopf is the button that started the recording; it stays drawn as pressed until OnStop releases
// it.
void CGtrArPrRapportSeite::AufnahmeZeigen(int knopf) {
    // Pressed after disabling: disabling a button releases it.
    NurEinControlFreigeben(IdStop, false);
    static_cast<CButton*>(GetDlgItem(knopf))->SetState(TRUE);
}

void CGtrArPrRapportSeite::OnAufnahme() {
    if (!UpdateData(TRUE) || !m_seite.AufnahmeBeginnen(false))
        return;
    // The recording starts the report anew: the editor would show its removed commands.
    m_editor->RapportSetzen(nullptr, nullptr);
    AufnahmeZeigen(IdAufnahme);
}

// Passes true to continue the report. Its commands are kept, so the editor does not have to let go
// of it as in OnAufnahme.
void CGtrArPrRapportSeite::OnAufnahmeFortsetzen() {
    if (!UpdateData(TRUE) || !m_seite.AufnahmeBeginnen(true))
        return;
    AufnahmeZeigen(IdFortsetzen);
}

void CGtrArPrRapportSeite::OnStop() {
    m_seite.AufnahmeBeenden();
    // Both buttons are released, because the page does not remember which one started the
    // recording.
    static_cast<CButton*>(GetDlgItem(IdAufnahme))->SetState(FALSE);
    static_cast<CButton*>(GetDlgItem(IdFortsetzen))->SetState(FALSE);
    // Enables everything but Stop for the moment. The selection handler must follow: it limits the
    // buttons to what the report and the editing right allow, and gives the editor the report with
    // its new commands.
    NurEinControlFreigeben(IdStop, true);
    OnRapportAuswahl();
}

void CGtrArPrRapportSeite::OnEdit() {
    if (m_seite.AktuellerRapport == nullptr || !UpdateData(TRUE))
        return;
    // Called before the handover, so the editor receives the report in its state after this step.
    m_seite.AktuellerRapport->AltBefehleZusammenfassen();
    // Set on every opening, before the report is handed over and the editor is shown. The editor
    // gets plain pointers into m_seite, which can make it drop the report through EditorLoslassen
    // and EditorOhneRapport.
    m_editor->rapportListe = &m_seite.RapportListe;
    m_editor->layoutWurzel = m_module.LayoutWurzel();
    m_editor->RapportSetzen(m_seite.AktuellerRapport, m_seite.RapportSee.get());
    m_editor->Anzeigen();
}

void CGtrArPrRapportSeite::OnRapportSeeWechseln() {
    platform::OpenFileRequest frage;
    frage.title = PellionLoadString(pellion_text::RapportDateiLaden);
    frage.filter = PellionLoadString(pellion_text::RapportDateiFilter);
    // Accepts only existing files that are not write-protected, which suits a sea that is saved
    // when the page window is destroyed.
    frage.flags = OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN;
    frage.initialFolder = CSeaBase::DefaultPath();
    CString pfad;
    // Cancelling leaves the present sea in place. The list is not refilled here; m_seite has the
    // AuswahlNeuFuellen callback for that.
    bool const ok = platform::AskOpenFileName(frage, pfad);
    if (ok)
        m_seite.RapportSeeLaden(pfad);
}

// Only the field of the clicked switch changes its state. Its text is kept while it is disabled.
void CGtrArPrRapportSeite::OnZusatzErsetzung(int schalter) {
    UpdateData(TRUE);
    if (schalter == IdZusatz1An)
        GetDlgItem(IdZusatz1)->EnableWindow(m_seite.ZusatzErsetzung1An != 0);
    else
        GetDlgItem(IdZusatz2)->EnableWindow(m_seite.ZusatzErsetzung2An != 0);
}

BOOL CGtrArPrRapportSeite::OnSetActive() {
    BOOL const ergebnis = CPropertyPage3d::OnSetActive();
    m_seite.SeiteAktiv = 1;
    return ergebnis;
}

BOOL CGtrArPrRapportSeite::OnKillActive() {
    // Read before the page is left, so text typed without a further click still reaches m_seite.
    UpdateData(TRUE);
    BOOL const ergebnis = CPropertyPage3d::OnKillActive();
    m_seite.SeiteAktiv = 0;
    return ergebnis;
}

// Clears only the flag and, unlike OnKillActive, does not read the controls.
void CGtrArPrRapportSeite::Vergessen() { m_seite.SeiteAktiv = 0; }

BOOL CGtrArPrRapportSeite::PreTranslateMessage(MSG* pMsg) {
    // The tip window has to see the mouse messages meant for the buttons. Before OnInitDialog it
    // does not exist, and nothing is forwarded. The message goes on to the base class in either
    // case.
    if (pMsg != nullptr && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

LRESULT CGtrArPrRapportSeite::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DESTROY)
        return CPropertyPage3d::WindowProc(message, wParam, lParam);
    // The order matters: the recording is ended while the child controls still exist, as a parent
    // receives WM_DESTROY before its children, and the sea is saved only after that. The callbacks
    // stay set until the destructor; their window checks keep them from touching controls once the
    // handle is gone.
    m_seite.AufnahmeAbgebrochen();
    LRESULT const ergebnis = CPropertyPage3d::WindowProc(message, wParam, lParam);
    m_seite.RapportSeeSpeichern();
    return ergebnis;
}
