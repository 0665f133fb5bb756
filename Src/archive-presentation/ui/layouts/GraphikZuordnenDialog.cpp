/*
 * Lets the user assign graphic modules to a data box, from a tree of layouts and modules into a
 * list, together with two colour numbers. The helpers at the top build the dialog template and
 * draw its pictures as XPM text, registered during static initialisation. The dialog keeps its
 * state in `m_zuordnung`: buttons, double clicks and remote commands share the same handlers,
 * which change that state first and then bring tree, list and colour controls in line. Apply, OK
 * and Cancel report to the callback. Vorgabe has to come before the window is built, because
 * OnInitDialog fills the controls from `m_zuordnung`.
 */
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/layouts/FarbEintrag.h"

#include "dialog-toolkit/ui/DialogResizer.h"

#include "Fundrel/ScopeColours.h"

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiTesting.h"

#include <string>

namespace {

using GzD = CGraphikZuordnenDialog;
using GzZu = CGraphikZuordnung;

// The items are painted by OnDrawItem, yet CBS_HASSTRINGS lets the box keep their texts. CBS_SORT
// is left out on purpose of the index: an item's position has to stay its colour number.
constexpr DWORD kFarbKombi =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// The texts of the template: numbers of this library's string table, in the thread's language.
enum : UINT {
    kTitelText = 13790,
    kModuleText = 13791,
    kDarstellungText = 13792,
    kFarbenText = 13793,
    kAnwendenText = 13794
};
// The result is a number packed into a pointer, not a readable text; it may only go where a
// resource id is accepted.
wchar_t const* GzText(UINT id) { return MAKEINTRESOURCEW(id); }

// Positions and sizes are dialog units, not pixels. The order of the items is also the tab order,
// so moving a line changes how the keyboard walks through the dialog.
DialogTemplate ZuordnenVorlage() {
    DialogTemplate t{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 290, 200, GzText(kTitelText), nullptr, 0, {}};
    auto add = [&t](wchar_t const* klasse, int id, wchar_t const* text, DWORD stil, int x, int y, int b, int h) {
        t.items.push_back({klasse, static_cast<UINT>(id), text, stil, static_cast<short>(x), static_cast<short>(y),
                           static_cast<short>(b), static_cast<short>(h)});
    };
    constexpr DWORD knopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
    // The picture buttons keep their texts without showing them.
    constexpr DWORD bildKnopf = knopf | BS_ICON;
    add(WC_STATIC, GzD::IdTitel, L"", SS_LEFT | SS_SUNKEN | WS_VISIBLE, 5, 4, 280, 12);
    add(WC_STATIC, GzD::IdModulLabel, GzText(kModuleText), SS_LEFT | WS_VISIBLE, 5, 21, 70, 10);
    add(WC_BUTTON, GzD::IdExpandieren, L"+", bildKnopf, 128, 19, 14, 12);
    add(WC_BUTTON, GzD::IdZusammenfalten, L"-", bildKnopf, 143, 19, 14, 12);
    add(WC_TREEVIEW, GzD::IdBaum, L"",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5,
        33, 152, 160);
    add(WC_STATIC, GzD::IdDarstellungLabel, GzText(kDarstellungText), SS_LEFT | WS_VISIBLE, 162, 21, 80, 10);
    add(WC_LISTBOX, GzD::IdListe, L"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 162, 33, 123, 60);
    add(WC_BUTTON, GzD::IdHinzunehmen, L">>", bildKnopf, 162, 96, 30, 14);
    add(WC_BUTTON, GzD::IdEntfernen, L"X", bildKnopf, 195, 96, 30, 14);
    add(WC_BUTTON, GzD::IdFarbGruppe, GzText(kFarbenText), BS_GROUPBOX | WS_VISIBLE, 162, 113, 123, 48);
    add(WC_EDIT, GzD::IdFarbe, L"", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 168, 125, 24, 12);
    add(UPDOWN_CLASS, GzD::IdFarbeSpin, L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | WS_VISIBLE, 192, 125, 8,
        12);
    // The height of 120 includes the dropped-down list; the closed field takes its height from
    // OnMeasureItem.
    add(WC_COMBOBOX, GzD::IdFarbKombi, L"", kFarbKombi, 205, 124, 74, 120);
    add(WC_EDIT, GzD::IdGfarbe, L"", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 168, 143, 24, 12);
    add(UPDOWN_CLASS, GzD::IdGfarbeSpin, L"", UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | WS_VISIBLE, 192, 143,
        8, 12);
    add(WC_COMBOBOX, GzD::IdGfarbKombi, L"", kFarbKombi, 205, 142, 74, 120);
    add(WC_BUTTON, GzD::IdAnwenden, GzText(kAnwendenText), knopf, 162, 177, 60, 16);
    add(WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 225, 177, 60, 16);
    return t;
}

// Objects of one source file are initialised in the order of their definition, so the template has
// to stand above its registration. Both live until the program ends.
const DialogTemplate kZuordnenVorlage = ZuordnenVorlage();
const platform::ui::DialogTemplateRegistration g_zuordnenVorlage(GzD::kTemplateId, kZuordnenVorlage);

// Our own artwork: a colour and a shape per picture; the selected ones (index + 9) carry a white
// frame. Index 0 stays empty.
struct ZuordnenBild {
    char farbe;
    int form;
};
constexpr int kZuordnenBilder = 20;

// Brings a selected picture back to its plain one, so both share colour and shape. BildAndere is
// exempt from the subtraction and, like other numbers without a case, ends at the grey disc of
// form 9.
ZuordnenBild ZuordnenBildZu(int index) {
    int const art = index > GzZu::kGewaehlt && index != GzZu::BildAndere ? index - GzZu::kGewaehlt : index;
    switch (art) {
    case GzZu::BildLayout: return {'y', 1};
    case GzZu::BildNeutral: return {'k', 2};
    case GzZu::BildTextBox: return {'b', 3};
    case GzZu::BildKurven: return {'g', 4};
    case GzZu::BildSpektrogramm: return {'o', 5};
    case GzZu::BildTabelle: return {'t', 6};
    case GzZu::BildMehrfachwert: return {'p', 7};
    case GzZu::BildOpenGl: return {'r', 8};
    default: return {'k', 9};
    }
}

// Gives the colour letter of one pixel in a 15 x 15 picture, 'm' being the transparent one. The
// frame of a selected picture is decided before the shape and so wins where a shape reaches the
// edge, as the curve of form 4 does at x = 14.
char ZuordnenPunkt(int index, int x, int y) {
    if (index == 0)
        return 'm';
    ZuordnenBild const b = ZuordnenBildZu(index);
    bool const gewaehlt = index > GzZu::kGewaehlt && index != GzZu::BildAndere;
    if (gewaehlt && (x == 0 || x == 14 || y == 0 || y == 14))
        return 'K';
    // The box spans 2 to 12 in both directions, which leaves a free pixel between it and the
    // selection frame at 0 and 14.
    bool const kasten = x >= 2 && x <= 12 && y >= 2 && y <= 12;
    bool const rand = kasten && (x == 2 || x == 12 || y == 2 || y == 12);
    switch (b.form) {
    case 1: return rand || (kasten && y == 5) ? 'K' : kasten ? 'W' : 'm';
    case 2: return rand ? 'K' : kasten ? b.farbe : 'm';
    case 3: return (y == 4 && x >= 3 && x <= 11) || (x == 7 && y >= 4 && y <= 11) ? b.farbe : rand ? 'K' : 'm';
    // y counts downwards, so the curve rises to the right: x = 2 gives y = 11 and x = 14 gives y =
    // 4. The other two conditions draw the axes.
    case 4: return (y == 12 - (x * 8) / 14 && x >= 2) || (x == 2 && kasten) || (y == 12 && kasten) ? b.farbe : 'm';
    case 5: return kasten ? ((x + y) % 3 == 0 ? b.farbe : rand ? 'K' : 'W') : 'm';
    case 6: return kasten && (x % 3 == 2 || y % 3 == 2) ? b.farbe : 'm';
    // Bars three pixels wide in growing height: x = 3 to 5 starts at y = 9, x = 6 to 8 at y = 6
    // and x = 9 to 11 at y = 3. The remainder by 10 makes the last column, x = 12, short again
    // with its start at y = 10.
    case 7: return y >= 12 - ((x / 3) * 3) % 10 && x >= 2 && x <= 12 && y <= 12 ? b.farbe : 'm';
    case 8: {
        // The sum of the distances from the centre (7, 7) gives a diamond; its outermost ring, d =
        // 6, becomes the dark edge.
        int const d = (x > 7 ? x - 7 : 7 - x) + (y > 7 ? y - 7 : 7 - y);
        return d <= 6 ? (d == 6 ? 'K' : b.farbe) : 'm';
    }
    default: {
        // The squared distance saves a root: up to 16 is the filling, 17 to 25 the dark ring.
        int const r = (x - 7) * (x - 7) + (y - 7) * (y - 7);
        return r <= 25 ? (r > 16 ? 'K' : b.farbe) : 'm';
    }
    }
}

// Lays the pictures side by side in one strip of 300 x 15 pixels, with 11 colours and one letter
// per pixel. Another picture changes only the width, while a new letter in ZuordnenPunkt needs its
// colour line and a higher count in the header.
std::string ZuordnenBilderXpm() {
    std::string xpm = "/* XPM */\nstatic char* zuordnen[] = {\n\"" + std::to_string(15 * kZuordnenBilder) +
                      " 15 11 1\",\n\"m c #FF00FF\",\n\"K c #202020\",\n\"W c #FFFFFF\",\n\"b c #2060C0\",\n"
                      "\"y c #E0B030\",\n\"g c #30A050\",\n\"o c #E07020\",\n\"t c #20A0A0\",\n\"p c #8040A0\",\n"
                      "\"r c #C02020\",\n\"k c #909090\",\n";
    for (int y = 0; y < 15; ++y) {
        std::string zeile;
        // XPM wants whole rows, so each row runs through all pictures before y moves on. The last
        // row goes without a comma.
        for (int i = 0; i < kZuordnenBilder; ++i)
            for (int x = 0; x < 15; ++x)
                zeile += ZuordnenPunkt(i, x, y);
        xpm += "\"" + zeile + (y == 14 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

// States 0 (none) to 4, 13 x 13: free an empty box, this box a tick, another box's single
// module a cross, modules other boxes use a dot.
std::string ZuordnenZustandXpm() {
    // The header's 65 is five states of 13 pixels each. It is written out here, so a further state
    // needs this number and the loop over s changed together.
    std::string xpm = "/* XPM */\nstatic char* zuordnenZustand[] = {\n\"65 13 5 1\",\n\"m c #FF00FF\",\n"
                      "\"K c #202020\",\n\"W c #FFFFFF\",\n\"g c #30A050\",\n\"r c #C02020\",\n";
    for (int y = 0; y < 13; ++y) {
        std::string zeile;
        for (int s = 0; s < 5; ++s)
            for (int x = 0; x < 13; ++x) {
                bool const kasten = s > 0 && x >= 1 && x <= 11 && y >= 1 && y <= 11;
                bool const rand = kasten && (x == 1 || x == 11 || y == 1 || y == 11);
                char c = rand ? 'K' : kasten ? 'W' : 'm';
                // The tick is two strokes that meet at (5, 8): down from (3, 6), then up to (9,
                // 4).
                if (s == 2 && ((x >= 3 && x <= 5 && y == x + 3) || (x >= 5 && x <= 9 && y == 13 - x)))
                    c = 'g';
                if (s == 3 && x >= 3 && x <= 9 && (y == x || y == 12 - x))
                    c = 'r';
                if (s == 4 && (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 5)
                    c = 'K';
                zeile += c;
            }
        xpm += "\"" + zeile + (y == 12 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

// The registrations below receive only a pointer and a length into these strings, so the strings
// are defined first and must stay unchanged while the program runs.
std::string const g_zuordnenBilderXpm = ZuordnenBilderXpm();
std::string const g_zuordnenZustandXpm = ZuordnenZustandXpm();
const platform::ui::ImageResourceRegistration g_zuordnenBilder(platform::ui::ImageResourceKind::Bitmap, GzD::kBilderId,
                                                               g_zuordnenBilderXpm.data(), g_zuordnenBilderXpm.size());
const platform::ui::ImageResourceRegistration g_zuordnenZustand(platform::ui::ImageResourceKind::Bitmap,
                                                                GzD::kZustandsBilderId, g_zuordnenZustandXpm.data(),
                                                                g_zuordnenZustandXpm.size());

void GzPiepen() { ::MessageBeep(MB_ICONERROR); }

CString GzZahlText(int zahl) {
    CString text;
    text.Format(L"%d", zahl);
    return text;
}

}  // namespace

// OK and Cancel have no entry because they arrive through the overridden OnOK and OnCancel. The
// spin buttons and the tree are handled in OnNotify.
BEGIN_MESSAGE_MAP(CGraphikZuordnenDialog, CDialog3d)
ON_BN_CLICKED(CGraphikZuordnenDialog::IdHinzunehmen, OnHinzunehmen)
ON_BN_CLICKED(CGraphikZuordnenDialog::IdEntfernen, OnEntfernen)
ON_BN_CLICKED(CGraphikZuordnenDialog::IdAnwenden, OnApply)
ON_BN_CLICKED(CGraphikZuordnenDialog::IdExpandieren, OnExpandieren)
ON_BN_CLICKED(CGraphikZuordnenDialog::IdZusammenfalten, OnZusammenfalten)
ON_LBN_SELCHANGE(CGraphikZuordnenDialog::IdListe, OnSelchangeListe)
ON_CBN_SELCHANGE(CGraphikZuordnenDialog::IdFarbKombi, OnSelchangeFarbCombo)
ON_CBN_SELCHANGE(CGraphikZuordnenDialog::IdGfarbKombi, OnSelchangeGfarbCombo)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGraphikZuordnenDialog::CGraphikZuordnenDialog(CCommandDispatcher* dispatcher, Rueckruf rueckruf, void* daten,
                                               CWnd* eltern)
    : CDialog3d(PellionUiDLL, kTemplateId, eltern), m_zuordnung(dispatcher), m_dispatcher(dispatcher),
      m_rueckruf(rueckruf), m_daten(daten) {
    // The bitmaps are looked up by number through the current resource handle, so it points at
    // this library while the image lists are created and is put back straight after. The mask
    // colour is the magenta that the XPM texts call 'm'.
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    m_bilder.Create(kBilderId, 15, 0, RGB(255, 0, 255));
    m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    m_zustandsBilder.Create(kZustandsBilderId, 13, 0, RGB(255, 0, 255));
    AfxSetResourceHandle(vorher);
    // The colours are copied once, so drawing an item needs only Farbe and its range check.
    FarbtabelleLesen();
    if (m_dispatcher != nullptr)
        m_dispatcher->AddClient(pellion::kFernbedienen, this,
                                AsCommandHandler(&CGraphikZuordnenDialog::OnFernbedienung), L"GraphMod", nullptr);
}

// The dispatcher was given this object's address in the constructor, so the client is removed
// before anything else goes. The window is destroyed here, while the members its controls are
// attached to still exist.
CGraphikZuordnenDialog::~CGraphikZuordnenDialog() {
    if (m_dispatcher != nullptr)
        m_dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    if (IsWindow())
        DestroyWindow();
}

void CGraphikZuordnenDialog::FarbtabelleLesen() {
    for (int i = 0; i < GzZu::kFarben; ++i)
        m_farben[i] = static_cast<COLORREF>(Farbtabellen::JorvelFarbe(i));
}

// A number outside the table gives black instead of reading past the array.
COLORREF CGraphikZuordnenDialog::Farbe(int index) const {
    return index >= 0 && index < GzZu::kFarben ? m_farben[index] : RGB(0, 0, 0);
}

// For a fixed-height combo box Windows asks this while the control is being created, before
// OnInitDialog, so nothing here may rely on the attached control members.
void CGraphikZuordnenDialog::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    if (item == nullptr)
        return;
    item->itemHeight = 14;
    item->itemWidth = 30;
}

// An empty selection field arrives as itemID -1, which as an unsigned number is far above kFarben
// and is therefore turned away by the same comparison.
void CGraphikZuordnenDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (item == nullptr || (id != IdFarbKombi && id != IdGfarbKombi) || item->itemID >= UINT(GzZu::kFarben))
        return;
    FarbEintragZeichnen(*item, Farbe(int(item->itemID)));
}

// The title and both colour numbers are exchanged directly with `m_zuordnung`. UpdateData(TRUE)
// therefore overwrites its colours with whatever the edit fields hold at that moment.
void CGraphikZuordnenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdBaum, m_baum);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Control(pDX, IdFarbKombi, m_farbKombi);
    DDX_Control(pDX, IdGfarbKombi, m_gfarbKombi);
    DDX_Text(pDX, IdTitel, m_zuordnung.titel);
    DDX_Text(pDX, IdFarbe, m_zuordnung.ersteFarbe);
    DDX_Text(pDX, IdGfarbe, m_zuordnung.zweiteFarbe);
}

BOOL CGraphikZuordnenDialog::OnInitDialog() {
    // The base class runs the first data exchange, which attaches `m_baum`, `m_liste` and the two
    // combo boxes. Everything below that uses them depends on this call.
    CDialog3d::OnInitDialog();
    struct Bild {
        int id;
        UINT bild;
    } const bilder[] = {{IdHinzunehmen, 138}, {IdEntfernen, 139}, {IdExpandieren, 161}, {IdZusammenfalten, 162}};
    for (Bild const& b : bilder)
        if (auto* knopf = static_cast<CButton*>(GetDlgItem(b.id)))
            knopf->SetIcon(PellionKnopfBild(b.bild));
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    struct Tip {
        int id;
        unsigned text;
    } const tips[] = {{IdHinzunehmen, 14}, {IdEntfernen, 15}, {IdExpandieren, 68}, {IdZusammenfalten, 69}};
    for (Tip const& t : tips)
        if (CWnd* knopf = GetDlgItem(t.id))
            m_tips.AddTool(knopf, PellionLoadString(t.text));
    D3dLayoutChild(IdTitel, CRect(0, 0, 10000, 0));
    D3dLayoutChild(IdModulLabel, CRect(0, 0, 0, 0));
    D3dLayoutChild(IdBaum, CRect(0, 0, 10000, 10000));
    for (int id : {int(IdExpandieren), int(IdZusammenfalten), int(IdDarstellungLabel)})
        D3dLayoutChild(id, CRect(10000, 0, 10000, 0));
    D3dLayoutChild(IdListe, CRect(10000, 0, 10000, 10000));
    for (int id : {int(IdHinzunehmen), int(IdEntfernen), int(IdFarbGruppe), int(IdFarbe), int(IdFarbeSpin),
                   int(IdFarbKombi), int(IdGfarbe), int(IdGfarbeSpin), int(IdGfarbKombi), int(IdAnwenden), IDOK})
        D3dLayoutChild(id, CRect(10000, 10000, 10000, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // Entries are added in ascending order, so the index is the colour: item 7 carries the text
    // "007" and means colour 7. The selection handlers and SteuerungenSetzen rely on this.
    for (CComboBox* kombi : {&m_farbKombi, &m_gfarbKombi}) {
        kombi->ResetContent();
        for (int f = 0; f < GzZu::kFarben; ++f) {
            CString text;
            text.Format(L"%03d", f);
            kombi->AddString(text);
        }
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdFarbeSpin)))
        spin->SetRange(GzZu::kErsteFarbeVon, GzZu::kErsteFarbeBis);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdGfarbeSpin)))
        spin->SetRange(GzZu::kZweiteFarbeVon, GzZu::kZweiteFarbeBis);
    // The normal list holds the pictures of the nodes, the state list the boxes with tick, cross
    // or dot. In the state list index 0 means no picture, which is why that strip starts with an
    // empty one.
    m_baum.SetImageList(&m_bilder, TVSIL_NORMAL);
    m_baum.SetImageList(&m_zustandsBilder, TVSIL_STATE);
    BaumBauen();
    ListeBauen();
    SteuerungenSetzen();
    // Filling the controls is no change by the user, so the flag is cleared once everything
    // stands.
    m_zuordnung.geaendert = false;
    return TRUE;
}

// The tips have to see the mouse messages before the dialog handles them. The handle is tested
// because messages can pass here before OnInitDialog has created the tip window.
BOOL CGraphikZuordnenDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

// The flag must be set before the base class runs its loop: Schliessen asks it to choose between
// EndDialog and DestroyWindow.
INT_PTR CGraphikZuordnenDialog::DoModal() {
    m_modal = true;
    INT_PTR const ergebnis = CDialog3d::DoModal();
    m_modal = false;
    return ergebnis;
}

void CGraphikZuordnenDialog::Vorgabe(CDatenBox* box) { m_zuordnung.Vorgabe(box); }

// Shows the dialog without a modal loop, reusing an open window where there is one. A window
// already open gets its list and controls refreshed on every call, and its tree is rebuilt only if
// a different box brings another data type than the one BaumBauen noted in `m_baumTyp`.
void CGraphikZuordnenDialog::AufDenSchirm(CDatenBox* box, int nachOben) {
    m_modal = false;
    m_zuordnung.geaendert = false;
    if (m_offen && FensterDa()) {
        if (box != m_zuordnung.Box()) {
            Vorgabe(box);
            if (m_zuordnung.datenTyp != m_baumTyp)
                BaumBauen();
        }
        ListeBauen();
        SteuerungenSetzen();
        if (nachOben != 0)
            BringWindowToTop();
        return;
    }
    // The box is set before DisplayDialog, since OnInitDialog builds tree and list from it. If no
    // window comes of it, `m_offen` is taken back so that the next call tries again.
    Vorgabe(box);
    m_offen = true;
    DisplayDialog();
    if (!FensterDa()) {
        m_offen = false;
        return;
    }
    ShowWindow(m_verborgen ? SW_HIDE : SW_SHOW);
}

// The wish is remembered even without a window; AufDenSchirm follows it when it opens one.
void CGraphikZuordnenDialog::UnsichtbarMachen(bool verbergen) {
    m_verborgen = verbergen;
    if (FensterDa())
        ShowWindow(verbergen ? SW_HIDE : SW_SHOW);
}

// Closes without applying, cancelling or calling back, unlike OnOK and OnCancel.
void CGraphikZuordnenDialog::FensterSchliessen() {
    m_offen = false;
    if (FensterDa())
        DestroyWindow();
}

// Carries `m_zuordnung` into the controls, never the other way. A colour outside the table leaves
// its combo box without a selection, while the number still stands in the edit field.
void CGraphikZuordnenDialog::SteuerungenSetzen() {
    if (!FensterDa())
        return;
    UpdateData(FALSE);
    int const erste = m_zuordnung.ersteFarbe, zweite = m_zuordnung.zweiteFarbe;
    m_farbKombi.SetCurSel(erste >= 0 && erste < GzZu::kFarben ? erste : -1);
    m_gfarbKombi.SetCurSel(zweite >= 0 && zweite < GzZu::kFarben ? zweite : -1);
}

// Layouts become root items with data 0, modules carry their pointer as item data. A null pointer
// there is how the handlers tell a group from a module.
void CGraphikZuordnenDialog::BaumBauen() {
    if (!FensterDa())
        return;
    m_baum.DeleteAllItems();
    m_baumTyp = m_zuordnung.datenTyp;
    for (GzZu::Knoten const& layout : m_zuordnung.Baum()) {
        HTREEITEM const item = m_baum.InsertItem(layout.text, layout.bild, layout.bild, TVI_ROOT, TVI_LAST);
        m_baum.SetItemData(item, 0);
        for (GzZu::Knoten const& kind : layout.kinder)
            BaumFortsetzen(item, kind);
        // An item without children cannot be expanded, so this comes after they are inserted.
        m_baum.Expand(item, TVE_EXPAND);
    }
}

// Inserts a node and its whole subtree. Only a module changes its picture when selected, to the
// one kGewaehlt places further on, and only a module gets a state box; a group keeps one picture
// for both.
void CGraphikZuordnenDialog::BaumFortsetzen(HTREEITEM eltern, GzZu::Knoten const& knoten) {
    int const gewaehlt = knoten.modul != nullptr ? knoten.bild + GzZu::kGewaehlt : knoten.bild;
    HTREEITEM const item = m_baum.InsertItem(knoten.text, knoten.bild, gewaehlt, eltern, TVI_LAST);
    m_baum.SetItemData(item, reinterpret_cast<DWORD_PTR>(knoten.modul));
    if (knoten.modul != nullptr)
        m_baum.SetItemState(item, INDEXTOSTATEIMAGEMASK(knoten.status), TVIS_STATEIMAGEMASK);
    for (GzZu::Knoten const& kind : knoten.kinder)
        BaumFortsetzen(item, kind);
}

// Searches depth first: the loop walks the siblings, the recursion their children. Starting from a
// null item is allowed and finds nothing, which also ends the recursion at the leaves.
HTREEITEM CGraphikZuordnenDialog::FindeImBaum(CGraphMod const* modul, HTREEITEM ab) const {
    for (HTREEITEM item = ab; item != nullptr; item = m_baum.GetNextSiblingItem(item)) {
        if (reinterpret_cast<CGraphMod const*>(m_baum.GetItemData(item)) == modul)
            return item;
        if (HTREEITEM const unten = FindeImBaum(modul, m_baum.GetChildItem(item)))
            return unten;
    }
    return nullptr;
}

void CGraphikZuordnenDialog::BlattStatusSetzen(HTREEITEM item, CGraphMod const* modul) {
    if (item == nullptr || m_zuordnung.Box() == nullptr || m_zuordnung.wurzelBox == nullptr)
        return;
    // The macro shifts the number into bits 12 to 15 of the item state: status 2, the tick,
    // becomes 0x2000. The mask keeps other bits, such as expanded or selected, as they are.
    m_baum.SetItemState(item, INDEXTOSTATEIMAGEMASK(m_zuordnung.BlattStatus(modul)), TVIS_STATEIMAGEMASK);
}

// The list box is unsorted, so the rows keep the order of Liste(). OnEntfernen hands the row
// number to `m_zuordnung` and needs the two to agree.
void CGraphikZuordnenDialog::ListeBauen() {
    if (!FensterDa())
        return;
    m_liste.ResetContent();
    for (GzZu::Zeile const& zeile : m_zuordnung.Liste()) {
        int const at = m_liste.AddString(zeile.text);
        m_liste.SetItemDataPtr(at, zeile.modul);
    }
}

void CGraphikZuordnenDialog::ListenZeileAnhaengen(CGraphMod* modul) {
    int const at = m_liste.AddString(GzZu::ZeilenText(m_zuordnung.PositionsCode(modul), modul));
    m_liste.SetItemDataPtr(at, modul);
}

// Adds the module selected in the tree. Whether an item is selected is passed separately, because
// no selection and a selected group both give a null module.
void CGraphikZuordnenDialog::OnHinzunehmen() {
    if (!FensterDa())
        return;
    HTREEITEM const item = m_baum.GetSelectedItem();
    auto* modul = item != nullptr ? reinterpret_cast<CGraphMod*>(m_baum.GetItemData(item)) : nullptr;
    CDatenBox* const box = m_zuordnung.Box();
    // The count before the call is the only sign by which a module that was already assigned is
    // told from a new one; without a box it is -1.
    int const vorher = box != nullptr ? static_cast<int>(box->graphZuordnungen.GetCount()) : -1;
    int const ergebnis = m_zuordnung.Hinzunehmen(modul, item != nullptr);
    // NichtAufLayout goes on like Fertig and leads to a list row. The other results end here, with
    // a beep unless the call comes from the remote control.
    if (ergebnis != GzZu::Fertig && ergebnis != GzZu::NichtAufLayout) {
        if (!m_zuordnung.ImRapport())
            GzPiepen();
        return;
    }
    // Already in the list: nothing changed.
    if (box != nullptr && static_cast<int>(box->graphZuordnungen.GetCount()) == vorher)
        return;
    BlattStatusSetzen(item, modul);
    ListenZeileAnhaengen(modul);
}

// Removes the selected row from the assignment first and from the list only if that worked. The
// leaf is searched by its module, since the tree may have a different item selected.
void CGraphikZuordnenDialog::OnEntfernen() {
    if (!FensterDa())
        return;
    int const at = m_liste.GetCurSel();
    auto* modul = at >= 0 ? static_cast<CGraphMod*>(m_liste.GetItemDataPtr(at)) : nullptr;
    if (!m_zuordnung.Entfernen(modul, at)) {
        if (!m_zuordnung.ImRapport())
            GzPiepen();
        return;
    }
    m_liste.DeleteString(at);
    BlattStatusSetzen(FindeImBaum(modul, m_baum.GetRootItem()), modul);
}

// Reads the typed numbers, applies them and writes the state back, so the controls show what
// `m_zuordnung` holds afterwards. The window stays open.
void CGraphikZuordnenDialog::OnApply() {
    if (FensterDa())
        UpdateData(TRUE);
    m_zuordnung.Anwenden(false);
    SteuerungenSetzen();
    if (m_rueckruf != nullptr)
        m_rueckruf(Uebernommen, m_zuordnung.Box(), m_daten);
}

// A modal window may only end through EndDialog, which carries the result to DoModal. Otherwise
// the window is destroyed at once, and a missing window is accepted.
void CGraphikZuordnenDialog::Schliessen(int ergebnis) {
    if (m_modal) {
        EndDialog(ergebnis);
        return;
    }
    m_offen = false;
    if (FensterDa())
        DestroyWindow();
}

// The box is noted before closing and reported after it. In the modeless case the window is
// already gone when the callback runs; in the modal case DoModal has not yet returned.
void CGraphikZuordnenDialog::OnOK() {
    if (FensterDa())
        UpdateData(TRUE);
    m_zuordnung.Anwenden(true);
    CDatenBox* const box = m_zuordnung.Box();
    Schliessen(IDOK);
    if (m_rueckruf != nullptr)
        m_rueckruf(Uebernommen, box, m_daten);
}

// No UpdateData here, so numbers that were only typed are dropped. It also works without a window,
// which the remote cancel command makes use of.
void CGraphikZuordnenDialog::OnCancel() {
    m_zuordnung.Abbrechen();
    CDatenBox* const box = m_zuordnung.Box();
    Schliessen(IDCANCEL);
    if (m_rueckruf != nullptr)
        m_rueckruf(Abgebrochen, box, m_daten);
}

// Takes the tree to the module of the chosen row. Selecting by code sends no NM_CLICK, so OnNotify
// does not clear the row that was just chosen.
void CGraphikZuordnenDialog::OnSelchangeListe() {
    int const at = m_liste.GetCurSel();
    if (at < 0)
        return;
    if (HTREEITEM const item = FindeImBaum(static_cast<CGraphMod*>(m_liste.GetItemDataPtr(at)), m_baum.GetRootItem()))
        m_baum.SelectItem(item);
}

// Walks only the root items, so groups further down keep their own state.
void CGraphikZuordnenDialog::AlleLayouts(UINT wie) {
    for (HTREEITEM item = m_baum.GetRootItem(); item != nullptr; item = m_baum.GetNextSiblingItem(item))
        m_baum.Expand(item, wie);
}

void CGraphikZuordnenDialog::OnExpandieren() { AlleLayouts(TVE_EXPAND); }
void CGraphikZuordnenDialog::OnZusammenfalten() { AlleLayouts(TVE_COLLAPSE); }

// State and edit field are both set here; otherwise the next UpdateData(TRUE) would bring the old
// number back from the field.
void CGraphikZuordnenDialog::OnSelchangeFarbCombo() {
    int const at = m_farbKombi.GetCurSel();
    if (at == CB_ERR)
        return;
    m_zuordnung.ersteFarbe = at;
    if (CWnd* zahl = GetDlgItem(IdFarbe))
        zahl->SetWindowText(GzZahlText(at));
    m_farbKombi.Invalidate();
}

// Same course for the second colour with its own edit field.
void CGraphikZuordnenDialog::OnSelchangeGfarbCombo() {
    int const at = m_gfarbKombi.GetCurSel();
    if (at == CB_ERR)
        return;
    m_zuordnung.zweiteFarbe = at;
    if (CWnd* zahl = GetDlgItem(IdGfarbe))
        zahl->SetWindowText(GzZahlText(at));
    m_gfarbKombi.Invalidate();
}

// Handles the spin buttons and the tree's mouse clicks. Apart from the double click, everything
// goes on to the base class.
BOOL CGraphikZuordnenDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* kopf = reinterpret_cast<NMHDR const*>(lParam);
    if (kopf != nullptr && kopf->code == UDN_DELTAPOS &&
        (kopf->idFrom == UINT_PTR(IdFarbeSpin) || kopf->idFrom == UINT_PTR(IdGfarbeSpin))) {
        auto const* spin = reinterpret_cast<NMUPDOWN const*>(lParam);
        bool const erste = kopf->idFrom == UINT_PTR(IdFarbeSpin);
        int& farbe = erste ? m_zuordnung.ersteFarbe : m_zuordnung.zweiteFarbe;
        // The sum is formed in 64 bits so that a large number in the field cannot overflow before
        // it is limited. Colour 7 with a step of -1 gives 6, which the limiting function then fits
        // into its range.
        long long const schritt = static_cast<long long>(farbe) + spin->iDelta;
        int const neu = erste ? GzZu::ErsteFarbeBegrenzt(schritt) : GzZu::ZweiteFarbeBegrenzt(schritt);
        farbe = neu;
        (erste ? m_farbKombi : m_gfarbKombi).SetCurSel(neu);
        (erste ? m_farbKombi : m_gfarbKombi).Invalidate();
    }
    if (kopf != nullptr && kopf->idFrom == UINT_PTR(IdBaum)) {
        // A click into the tree clears the list selection, so that the two sides do not point at
        // different modules.
        if (kopf->code == NM_CLICK)
            m_liste.SetCurSel(-1);
        if (kopf->code == NM_DBLCLK) {
            // A double click adds by hand, so the name left by an earlier remote command is
            // emptied before the shared handler runs.
            m_zuordnung.letzterFernName.Empty();
            OnHinzunehmen();
            // No expansion of the item.
            if (result != nullptr)
                *result = 1;
            return TRUE;
        }
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}

// Runs a remote command through the same handlers as the buttons. It answers 0 for a text it does
// not know, 2 without a window, 64 for an unknown layout, 128 for a module not found in the tree,
// and 1 once the command was run.
long CGraphikZuordnenDialog::OnFernbedienung(unsigned long, void const* daten, wchar_t const* text, void const*) {
    CString const befehl(text != nullptr ? text : L"");
    if (befehl.Left(9) != L"GraphMod:")
        return 0;
    // The lengths 9 and 17 are those of the compared prefixes. Cancel is let through without a
    // window because it still has to reset the assignment and call back.
    if (!FensterDa() && befehl.Left(17) != L"GraphMod:OnCancel")
        return 2;
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
    CFernbedienung::TexteUebernehmen(daten, fuenf, sechs);
    auto ist = [&befehl](std::initializer_list<wchar_t const*> namen) {
        for (wchar_t const* n : namen)
            if (befehl == n)
                return true;
        return false;
    };
    if (ist({L"GraphMod:OnHinzunehmen", L"GraphMod:OnShowIn"})) {
        // The first text names the layout, the second the module within it. Report mode keeps the
        // handler from beeping, so each way out of this block has to switch it off again.
        CLayoutViewContainer* layout = m_zuordnung.LayoutZu(fuenf.text1);
        if (layout == nullptr)
            return 64;
        m_zuordnung.RapportModus(true);
        CModule* modul = layout->SubModules().FindModuleByName(fuenf.text2);
        platform::ui::PumpPending();
        HTREEITEM const item =
            modul != nullptr ? FindeImBaum(dynamic_cast<CGraphMod*>(modul), m_baum.GetRootItem()) : nullptr;
        if (item == nullptr) {
            m_zuordnung.RapportModus(false);
            return 128;
        }
        m_baum.SelectItem(item);
        // The name is set before OnHinzunehmen, after the item is selected. The 1 that follows
        // says that the command ran, not that the module was accepted.
        m_zuordnung.letzterFernName = fuenf.text2;
        OnHinzunehmen();
        m_zuordnung.RapportModus(false);
        return 1;
    }
    if (ist({L"GraphMod:OnEntfernen", L"GraphMod:OnRemove"})) {
        m_zuordnung.RapportModus(true);
        // The fourth text is the row number counted from 0; OnEntfernen takes it from the list
        // selection like a click.
        m_liste.SetCurSel(fuenf.Text4AlsZahl());
        OnEntfernen();
        m_zuordnung.RapportModus(false);
        return 1;
    }
    if (ist({L"GraphMod:OnOK"})) {
        m_zuordnung.FarbenAusCode(fuenf.Text4AlsZahl());
        // The new colours must reach the edit fields first: OnOK reads the fields back with
        // UpdateData(TRUE) and would otherwise replace them with the old numbers.
        SteuerungenSetzen();
        OnOK();
        // The box is let go only after OnOK has passed it to the callback.
        Vorgabe(nullptr);
        return 1;
    }
    if (ist({L"GraphMod:OnApply"})) {
        m_zuordnung.FarbenAusCode(fuenf.Text4AlsZahl());
        // Needed before OnApply for the same reason as with OnOK, as it too reads the fields back.
        SteuerungenSetzen();
        m_zuordnung.RapportModus(true);
        OnApply();
        m_zuordnung.RapportModus(false);
        Vorgabe(nullptr);
        return 1;
    }
    if (ist({L"GraphMod:OnCancel", L"GraphMod:Schließen", L"GraphMod:Schliessen", L"GraphMod:Close"})) {
        OnCancel();
        Vorgabe(nullptr);
        return 1;
    }
    return 0;
}
