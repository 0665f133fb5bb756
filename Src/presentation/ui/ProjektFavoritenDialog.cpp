#include "presentation/ui/ProjektFavoritenDialog.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "platform/core/Resources.h"
#include "platform/ui/ControlNotifications.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/ListCtrl.h"

#include "platform/core/DynamicLibrary.h"

#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kFavoritenKnopf = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

const DialogTemplate kFavoritenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | DS_CENTER,
    0,
    0,
    0,
    260,
    160,
    MAKEINTRESOURCEW(48019),
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTVIEW, CProjektFavoritenDialog::kListe, L"",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_SMALLICON | LVS_SORTASCENDING | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7,
         7, 186, 146},
        {WC_BUTTON, CProjektFavoritenDialog::kHinzufuegen, MAKEINTRESOURCEW(48020), kFavoritenKnopf, 200, 7, 53, 14},
        {WC_BUTTON, CProjektFavoritenDialog::kAendern, MAKEINTRESOURCEW(48021), kFavoritenKnopf, 200, 25, 53, 14},
        {WC_BUTTON, CProjektFavoritenDialog::kEntfernen, MAKEINTRESOURCEW(48022), kFavoritenKnopf, 200, 43, 53, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(48015), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 121, 53, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(48023), kFavoritenKnopf, 200, 139, 53, 14},
    }};
const platform::ui::DialogTemplateRegistration g_favoritenTemplate(CProjektFavoritenDialog::kTemplateId,
                                                                   kFavoritenTemplate);

// Bitmap 137: three 16 x 16 images side by side on magenta, the transparent colour: a folder
// (ordinary project), a folder with a data sheet (below the data folder), a folder with a
// red mark (the current project).
char FavoritenPixel(int image, int x, int y) {
    bool const folder = (y >= 4 && y <= 13 && x >= 1 && x <= 14) || (y == 3 && x >= 1 && x <= 6);
    bool const outline = folder && (y == 3 || y == 13 || x == 1 || x == 14 || (y == 4 && x > 6));
    if (image == 1 && x >= 6 && x <= 11 && y >= 6 && y <= 11)
        return (y % 2 == 0 && x > 6 && x < 11) ? 'k' : 'w';
    if (image == 2 && x >= 9 && x <= 14 && y >= 9 && y <= 14 && std::abs(x - 11) + std::abs(y - 11) <= 3)
        return 'r';
    if (outline)
        return 'k';
    return folder ? 'y' : 'm';
}

std::string FavoritenXpm() {
    std::string xpm = "/* XPM */\nstatic char* bitmap[] = {\n\"48 16 5 1\",\n\"m c #FF00FF\",\n\"k c #604000\",\n"
                      "\"y c #F0C040\",\n\"w c #FFFFFF\",\n\"r c #D02020\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 48; ++x)
            row += FavoritenPixel(x / 16, x % 16, y);
        xpm += "\"" + row + (y == 15 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

struct FavoritenBitmap {
    std::string xpm = FavoritenXpm();
    platform::ui::ImageResourceRegistration registration{platform::ui::ImageResourceKind::Bitmap,
                                                         CProjektFavoritenDialog::kBitmap, xpm.data(), xpm.size()};
};
const FavoritenBitmap g_favoritenBitmap;

CListCtrl* Liste(CWnd& dialog) { return static_cast<CListCtrl*>(dialog.GetDlgItem(CProjektFavoritenDialog::kListe)); }

}  // namespace

BEGIN_MESSAGE_MAP(CProjektFavoritenDialog, CDialog)
ON_BN_CLICKED(CProjektFavoritenDialog::kHinzufuegen, OnHinzufuegen)
ON_BN_CLICKED(CProjektFavoritenDialog::kAendern, OnAendern)
ON_BN_CLICKED(CProjektFavoritenDialog::kEntfernen, OnEntfernen)
ON_NOTIFY(NM_DBLCLK, CProjektFavoritenDialog::kListe, OnDoppelklick)
END_MESSAGE_MAP()

CProjektFavoritenDialog::CProjektFavoritenDialog(CProjektFavoriten& favourites, CWnd* parent)
    : CDialog(kTemplateId, parent), m_favoriten(favourites) {}

CProjektFavoritenDialog::~CProjektFavoritenDialog() = default;

BOOL CProjektFavoritenDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_favoriten.DialogOeffnen();
    m_bilder.Create(16, 16, ILC_COLOR8 | ILC_MASK, 21, 5);
    m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    if (m_bitmap.Attach(::LoadBitmapW(platform::ModuleFromAddress(&kFavoritenTemplate), MAKEINTRESOURCEW(kBitmap))))
        m_bilder.Add(&m_bitmap, RGB(255, 0, 255));
    if (CListCtrl* list = Liste(*this)) {
        list->SetImageList(&m_bilder, LVSIL_SMALL);
        // The path goes into the second column, which the small icons do not show.
        list->InsertColumn(0, L"", LVCFMT_LEFT, 180);
        list->InsertColumn(1, L"", LVCFMT_LEFT, 300);
    }
    ListeFuellen();
    m_tipp.Create(this);
    m_tipp.Activate(TRUE);
    return TRUE;
}

BOOL CProjektFavoritenDialog::PreTranslateMessage(MSG* pMsg) {
    if (::IsWindow(m_tipp.m_hWnd))
        m_tipp.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CProjektFavoritenDialog::ListeFuellen() {
    CListCtrl* list = Liste(*this);
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    int position = 0;
    for (auto const& [label, path] : m_favoriten.Sammlung().Eintraege()) {
        int const item = list->InsertItem(position, label, m_favoriten.SymbolFuer(label, path));
        list->SetItemText(item, 1, path);
        position = item + 1;
    }
}

CString CProjektFavoritenDialog::Auswahl() {
    CListCtrl* list = Liste(*this);
    int const item = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (item < 0)
        return CString();
    wchar_t label[261] = {};
    list->GetItemText(item, 0, label, 261);
    return label;
}

void CProjektFavoritenDialog::OnOK() {
    if (m_favoriten.Wechseln(Auswahl()))
        CDialog::OnOK();
}

void CProjektFavoritenDialog::OnDoppelklick(NMHDR*, LRESULT* result) {
    OnOK();
    *result = 0;
}

void CProjektFavoritenDialog::OnHinzufuegen() {
    if (m_favoriten.Hinzufuegen())
        ListeFuellen();
}

void CProjektFavoritenDialog::OnAendern() {
    if (m_favoriten.Aendern(Auswahl()))
        ListeFuellen();
}

void CProjektFavoritenDialog::OnEntfernen() {
    if (m_favoriten.Entfernen(Auswahl()))
        ListeFuellen();
}
