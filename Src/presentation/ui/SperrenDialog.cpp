/*
 * Shows four lock states as push-like check boxes and reads them back on OK. The template and the
 * two padlock icons are registered by this file's static objects, under the ids that the
 * constructor and OnInitDialog use. OnInitDialog copies the states from m_view to the buttons and
 * OnOK copies them back. m_view is the dialog's own member, so after Cancel it still holds the
 * states it was given.
 */
#include "presentation/ui/SperrenDialog.h"

#include "presentation/engine/RevoraraduzoStrings.h"
#include "presentation/ui/Symbole.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Static.h"

namespace {

constexpr UINT kSperrenOhneId = 0xFFFF;
// An automatic check box toggles itself on a click and the push-like style shows the checked state
// as pressed in, so no click handler is needed.
constexpr DWORD kKnopf = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;

const DialogTemplate kSperrenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    200,
    150,
    MAKEINTRESOURCEW(48053),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, kSperrenOhneId, MAKEINTRESOURCEW(48054), WS_VISIBLE | SS_LEFT, 7, 7, 186, 18},
        {WC_BUTTON, CSperrenDialog::kLayouts, MAKEINTRESOURCEW(48055), kKnopf, 7, 30, 186, 16},
        {WC_BUTTON, CSperrenDialog::kRapports, MAKEINTRESOURCEW(48056), kKnopf, 7, 50, 186, 16},
        {WC_BUTTON, CSperrenDialog::kFensterpositionen, MAKEINTRESOURCEW(48057), kKnopf, 7, 70, 186, 16},
        {WC_BUTTON, CSperrenDialog::kAssistenten, MAKEINTRESOURCEW(48058), kKnopf, 7, 90, 186, 16},
        {WC_STATIC, CSperrenDialog::kHinweis, MAKEINTRESOURCEW(48059), WS_VISIBLE | SS_LEFT, 7, 112, 186, 16},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48003), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 130, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48015), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 143, 130, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sperrenTemplate(CSperrenDialog::kTemplateId, kSperrenTemplate);

// A padlock: the body with its keyhole, the shackle closed or lifted open on the right.
int SchlossPixel(bool closed, int x, int y) {
    // The keyhole is cut out of the body: (2, 7) is body and gives 1, while (7, 10) lies in the
    // hole and gives 0.
    bool const body = x >= 2 && x <= 13 && y >= 7 && y <= 14 && !(x >= 7 && x <= 8 && y >= 9 && y <= 11);
    int const top = closed ? 2 : 0;
    bool const arc = y == top && x >= 5 && x <= 10;
    bool const left = x == 4 && y > top && y <= 6;
    // Closed, the right leg fills rows 3 to 6 and meets the body at row 7. Open, the arc moves up
    // to row 0 and the leg ends at row 3, which leaves rows 4 to 6 as the gap.
    bool const right = x == 11 && y > top && y <= (closed ? 6 : 3);
    return body ? 1 : (arc || left || right) ? 2 : 0;
}

const revoraraduzo::SymbolRegistrierung g_schlossZu(
    CSperrenDialog::kSymbolGesperrt, 16, [](int x, int y) { return SchlossPixel(true, x, y); }, "#B03030", "#505050");
const revoraraduzo::SymbolRegistrierung g_schlossOffen(
    CSperrenDialog::kSymbolFrei, 16, [](int x, int y) { return SchlossPixel(false, x, y); }, "#308030", "#505050");

}  // namespace

CSperrenDialog::CSperrenDialog(CRevoraraduzoEngine::SperrenAnsicht const& view, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_view(view) {}

BOOL CSperrenDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    struct Knopf {
        // A reference, so that the loop attaches the dialog's own button members and not copies.
        CMFCButton& button;
        int id;
        bool gesperrt;
        bool aenderbar;
    } const knoepfe[] = {
        {m_layouts, kLayouts, m_view.sperren.layouts, m_view.layoutsAenderbar},
        {m_rapports, kRapports, m_view.sperren.rapports, m_view.rapportsAenderbar},
        {m_fensterpositionen, kFensterpositionen, m_view.sperren.fensterpositionen, m_view.fensterpositionenAenderbar},
        {m_assistenten, kAssistenten, m_view.sperren.assistenten, m_view.assistentenAenderbar},
    };
    for (Knopf const& k : knoepfe) {
        if (!k.button.SubclassDlgItem(static_cast<UINT>(k.id), this))
            continue;
        k.button.SetImage(revoraraduzo::Symbol(kSymbolFrei));
        k.button.SetCheckedImage(revoraraduzo::Symbol(kSymbolGesperrt));
        k.button.SetCheck(k.gesperrt ? BST_CHECKED : BST_UNCHECKED);
        // A disabled button still shows its state, and OnOK reads it back like the others.
        k.button.EnableWindow(k.aenderbar ? TRUE : FALSE);
    }
    // Hint id 0 means no special hint, and the text from the template stays.
    if (m_view.hinweis != 0)
        SetDlgItemText(kHinweis, RevoraraduzoString(m_view.hinweis));
    return TRUE;
}

bool CSperrenDialog::Gedrueckt(int id) {
    auto const* button = static_cast<CButton*>(GetDlgItem(id));
    // A missing control counts as not locked.
    return button != nullptr && button->GetCheck() == BST_CHECKED;
}

void CSperrenDialog::OnOK() {
    // The buttons are read before the base class ends the dialog.
    m_view.sperren.layouts = Gedrueckt(kLayouts);
    m_view.sperren.rapports = Gedrueckt(kRapports);
    m_view.sperren.fensterpositionen = Gedrueckt(kFensterpositionen);
    m_view.sperren.assistenten = Gedrueckt(kAssistenten);
    CDialogEx::OnOK();
}
