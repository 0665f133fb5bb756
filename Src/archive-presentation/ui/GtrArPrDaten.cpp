/*
 * Runs the property page with the tree of data boxes and the commands that show, wipe, assign and
 * list the selected one. BaumFuellen links tree and boxes both ways, the box as item data and the
 * item as baumEintrag, and the commands start from SelektierteBox. DoDataExchange fetches the
 * options from the command object before it writes the controls and hands them back after reading
 * them, so handlers call UpdateData(TRUE) before they use an option. Showing runs from OnAnzeigen
 * through SelektionAnzeigen to BoxAnzeigen, which passes the box to a callback or the module. Both
 * module and command object may be null.
 */
#include "archive-presentation/ui/GtrArPrDaten.h"

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/data-page/DatenBaumAnsicht.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/ui/DatenAuflistungDialog.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/data-dialogs/EzakeweClavisFilter.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "result-views/Progress.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <string>
#include <vector>

namespace {

using DS = CGtrArPrDaten;

// The page's caption "Daten".
constexpr unsigned kDatenSeitenTitel = 42012;
// The root's name in the buttons' tool tips.
constexpr unsigned kDatenWurzelName = 42272;

constexpr DWORD kDatenSeite = WS_CHILD | DS_CONTROL;
constexpr DWORD kDatenKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDatenCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// Has no tab stop of its own: the first radio button adds WS_GROUP and WS_TABSTOP, the arrow keys
// reach the others, and the WS_GROUP of the next check box ends the group.
constexpr DWORD kDatenRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;

// The order of the controls is the tab order. The three radio buttons must stay together in this
// order, since DDX_Radio turns their position 0, 1 or 2 into markierungsFilter, and
// DarstellungsFlags puts that number into the flags unchanged.
const DialogTemplate kDatenVorlage{
    kDatenSeite,
    0,
    0,
    0,
    300,
    190,
    MAKEINTRESOURCEW(42012),
    nullptr,
    0,
    {
        {WC_TREEVIEW, DS::IdBaum, L"",
         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP | WS_BORDER |
             WS_TABSTOP | WS_VISIBLE,
         7, 7, 180, 176},
        {WC_BUTTON, DS::IdDarstellenIn, MAKEINTRESOURCEW(42013), kDatenKnopf, 192, 7, 101, 14},
        {WC_BUTTON, DS::IdAnzeigen, MAKEINTRESOURCEW(42014), kDatenKnopf, 192, 24, 101, 14},
        {WC_BUTTON, DS::IdWegwischen, MAKEINTRESOURCEW(42015), kDatenKnopf, 192, 41, 101, 14},
        {WC_BUTTON, DS::IdFilterGruppe, MAKEINTRESOURCEW(42016), BS_GROUPBOX | WS_VISIBLE, 192, 59, 101, 48},
        {WC_BUTTON, DS::IdAlle, MAKEINTRESOURCEW(42017), kDatenRadio | WS_GROUP | WS_TABSTOP, 197, 69, 92, 10},
        {WC_BUTTON, DS::IdNurMarkierte, MAKEINTRESOURCEW(42018), kDatenRadio, 197, 81, 92, 10},
        {WC_BUTTON, DS::IdNurUnmarkierte, MAKEINTRESOURCEW(42019), kDatenRadio, 197, 93, 92, 10},
        {WC_BUTTON, DS::IdGrenzen, MAKEINTRESOURCEW(42020), kDatenCheck | WS_GROUP, 192, 112, 101, 10},
        {WC_BUTTON, DS::IdNurLetzteGrenze, MAKEINTRESOURCEW(42021), kDatenCheck, 200, 124, 93, 10},
        {WC_BUTTON, DS::IdRekursiv, MAKEINTRESOURCEW(42022), kDatenCheck, 192, 136, 101, 10},
        {WC_BUTTON, DS::IdAuswerten, MAKEINTRESOURCEW(42023), kDatenKnopf, 192, 169, 101, 14},
    }};
const platform::ui::DialogTemplateRegistration g_datenVorlage(DS::kTemplateId, kDatenVorlage);

// The outer entry only carries the popup; OnRclickBaum takes it out with GetSubMenu(0).
const std::vector<MenuTemplateItem> kDatenMenue{{MF_POPUP,
                                                 0,
                                                 MAKEINTRESOURCEW(42246),
                                                 {{MF_STRING, DS::MenueAnzeigen, MAKEINTRESOURCEW(42247), {}},
                                                  {MF_STRING, DS::MenueWegwischen, MAKEINTRESOURCEW(42248), {}},
                                                  {MF_STRING, DS::MenueDarstellenIn, MAKEINTRESOURCEW(42249), {}},
                                                  {MF_SEPARATOR, 0, L"", {}},
                                                  {MF_STRING, DS::MenueDatenInfo, MAKEINTRESOURCEW(42250), {}}}}};
const platform::ui::MenuTemplateRegistration g_datenMenue(DS::kMenueId, kDatenMenue);

// The tree's pictures (bitmap 131, 25 images of 15 x 15 on magenta): one shape and colour per
// role of the tree's rules, the selected variants with a white centre.
enum class Form {
    Buch,
    Ordner,
    Kreis,
    Raute,
    Dokument,
    Dreieck,
    Quadrat,
    Balken,
    Punkt
};
// The colour is a letter of the palette that BaumBilderXpm writes, and a new letter needs a line
// there. 'm' is the magenta that the image list makes transparent, 'K' the outline.
struct Bild {
    Form form;
    char farbe;
    bool selektiert;
};
// The position in this table is the image number in the tree's image list, to which the numbers
// bild and bildSelektiert of the tree entries refer. Moving an entry changes the picture of every
// box that uses its number.
constexpr Bild kBaumBilder[25] = {
    {Form::Buch, 'b', false},     {Form::Ordner, 'y', false},  {Form::Ordner, 'g', false},  {Form::Kreis, 'o', false},
    {Form::Quadrat, 'k', false},  {Form::Quadrat, 'k', false}, {Form::Raute, 't', false},   {Form::Quadrat, 'k', false},
    {Form::Dokument, 'w', false}, {Form::Dreieck, 'p', false}, {Form::Quadrat, 'r', false}, {Form::Balken, 'k', false},
    {Form::Kreis, 'b', false},    {Form::Dokument, 'b', true}, {Form::Quadrat, 'k', false}, {Form::Quadrat, 'r', true},
    {Form::Kreis, 'b', true},     {Form::Balken, 'k', true},   {Form::Kreis, 'k', false},   {Form::Kreis, 'g', false},
    {Form::Punkt, 'o', false},    {Form::Kreis, 'o', true},    {Form::Raute, 't', true},    {Form::Kreis, 'k', true},
    {Form::Dreieck, 'p', true},
};

// Gives the palette letter of one pixel in a 15 x 15 picture whose centre is pixel 7, 7.
char BildPunkt(Bild const& bild, int x, int y) {
    int const dx = x - 7, dy = y - 7;
    // A disc of radius 2 around the centre, 13 pixels, which turns white in the selected variants.
    bool const mitte = dx * dx + dy * dy <= 4;
    // The outline is asked first, then the fill with its white centre; what is neither becomes
    // transparent.
    auto fuellen = [&](bool drin, bool rand) {
        return rand ? 'K' : drin ? (bild.selektiert && mitte ? 'W' : bild.farbe) : 'm';
    };
    switch (bild.form) {
    case Form::Buch:
        return fuellen(x >= 3 && x <= 12 && y >= 2 && y <= 12, x == 3 || x == 12 || y == 2 || y == 12 || x == 5);
    case Form::Ordner:
        return fuellen((x >= 1 && x <= 13 && y >= 4 && y <= 12) || (x >= 1 && x <= 6 && y == 3),
                       (y == 12 && x >= 1 && x <= 13) || ((x == 1 || x == 13) && y >= 4 && y <= 12) ||
                           (y == 4 && x >= 6 && x <= 13) || (y == 3 && x >= 1 && x <= 6));
    case Form::Kreis: {
        // Works with the squared distance and so needs no root. Pixel 12, 7 has 25 and belongs to
        // the ring from 21 to 30; pixel 11, 7 has 16 and is filled.
        int const r = dx * dx + dy * dy;
        return fuellen(r <= 30, r > 20 && r <= 30);
    }
    case Form::Raute: {
        // The sum of the horizontal and vertical distance makes a diamond: 6 is its edge, less is
        // inside.
        int const d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        return fuellen(d <= 6, d == 6);
    }
    case Form::Dokument:
        return fuellen(x >= 3 && x <= 11 && y >= 1 && y <= 13,
                       x == 3 || x == 11 || y == 1 || y == 13 || (x >= 5 && x <= 9 && (y == 4 || y == 7 || y == 10)));
    case Form::Dreieck: {
        // Half the width grows with the row: 0 at y = 2, 3 at y = 7 and 6 at y = 12. The
        // multiplication has to come before the division, as 6 / 10 alone is 0 in integers.
        bool const drin = y >= 2 && y <= 12 && (dx < 0 ? -dx : dx) <= (y - 2) * 6 / 10;
        return fuellen(drin, drin && (y == 12 || (dx < 0 ? -dx : dx) == (y - 2) * 6 / 10));
    }
    case Form::Quadrat: return fuellen(x >= 3 && x <= 11 && y >= 3 && y <= 11, x == 3 || x == 11 || y == 3 || y == 11);
    case Form::Balken: return fuellen(x >= 2 && x <= 12 && y >= 5 && y <= 9, x == 2 || x == 12 || y == 5 || y == 9);
    case Form::Punkt: {
        int const r = dx * dx + dy * dy;
        return fuellen(r <= 9, r > 4 && r <= 9);
    }
    }
    return 'm';
}

std::string BaumBilderXpm() {
    // The XPM header gives width, height, number of colours and letters per pixel: 25 pictures of
    // 15 pixels make 375, followed by 12 colour lines. Another picture or colour has to change
    // these numbers too.
    std::string xpm = "/* XPM */\nstatic char* baum[] = {\n\"375 15 12 1\",\n\"m c #FF00FF\",\n\"K c #202020\",\n"
                      "\"W c #FFFFFF\",\n\"b c #2060C0\",\n\"y c #E0B030\",\n\"g c #30A050\",\n\"o c #E07020\",\n"
                      "\"t c #20A0A0\",\n\"w c #F4F4F4\",\n\"p c #8040A0\",\n\"r c #C02020\",\n\"k c #909090\",\n";
    // All pictures lie side by side in one strip, so each text line runs through the same pixel
    // row of every picture in turn. The last line goes without a comma.
    for (int y = 0; y < 15; ++y) {
        std::string zeile;
        for (Bild const& bild : kBaumBilder)
            for (int x = 0; x < 15; ++x)
                zeile += BildPunkt(bild, x, y);
        xpm += "\"" + zeile + (y == 14 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

// The state pictures (bitmap 163, 12 x 12 on magenta): image 0 empty, image 1 an eye.
std::string ZustandsBilderXpm() {
    std::string xpm = "/* XPM */\nstatic char* zustand[] = {\n\"24 12 4 1\",\n\"m c #FF00FF\",\n\"K c #202020\",\n"
                      "\"W c #FFFFFF\",\n\"b c #2060C0\",\n";
    for (int y = 0; y < 12; ++y) {
        // The row starts with the twelve transparent pixels of image 0; the loop appends the
        // twelve of image 1, which gives the 24 named in the header.
        std::string zeile(12, 'm');
        for (int x = 0; x < 12; ++x) {
            // The middle of 12 pixels lies between 5 and 6, so the coordinates are doubled to stay
            // whole and symmetrical, from -11 to 11. In row 5 pixel 0 gives 125 and stays
            // transparent, pixel 1 gives 85 and is outline, pixel 2 gives 53 and is white, and
            // pixel 4 lies within the iris.
            int const dx = 2 * x - 11, dy = 2 * y - 11;
            // An almond of two arcs with an iris in the middle.
            bool const auge = dx * dx + 4 * dy * dy <= 121;
            bool const rand = auge && dx * dx + 4 * dy * dy > 81;
            bool const iris = dx * dx + dy * dy <= 16;
            zeile += rand ? 'K' : iris ? 'b' : auge ? 'W' : 'm';
        }
        xpm += "\"" + zeile + (y == 11 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

// The registrations below receive pointers into these two strings. They are therefore kept for the
// whole run and defined first, as objects of one source file are initialised in the order of their
// definition.
std::string const g_baumBilderXpm = BaumBilderXpm();
std::string const g_zustandsBilderXpm = ZustandsBilderXpm();
const platform::ui::ImageResourceRegistration g_baumBilder(platform::ui::ImageResourceKind::Bitmap,
                                                           CGtrArPrDaten::kBilderId, g_baumBilderXpm.data(),
                                                           g_baumBilderXpm.size());
const platform::ui::ImageResourceRegistration g_zustandsBilder(platform::ui::ImageResourceKind::Bitmap,
                                                               CGtrArPrDaten::kZustandsBilderId,
                                                               g_zustandsBilderXpm.data(), g_zustandsBilderXpm.size());

// The three buttons' captions and tool tips, %1 the box name.
struct KnopfText {
    int id;
    unsigned muster;
};
constexpr KnopfText kKnopfTexte[] = {{CGtrArPrDaten::IdDarstellenIn, pellion_text::DarstellenInName},
                                     {CGtrArPrDaten::IdWegwischen, pellion_text::WegwischenName},
                                     {CGtrArPrDaten::IdAnzeigen, pellion_text::AnzeigenName}};

// Needs a box; the callers have tested theirs for null.
bool DatenHatZuordnungen(CDatenBox const* box) { return box->graphZuordnungen.GetCount() > 0; }

}  // namespace

// Buttons and context menu entries share their handlers. The id range goes to OnDatenMenue, which
// turns an id into its distance from MenueDatenInfo.
BEGIN_MESSAGE_MAP(CGtrArPrDaten, CPropertyPage3d)
ON_BN_CLICKED(CGtrArPrDaten::IdDarstellenIn, OnDarstellenIn)
ON_BN_CLICKED(CGtrArPrDaten::IdAnzeigen, OnAnzeigen)
ON_BN_CLICKED(CGtrArPrDaten::IdWegwischen, OnWegwischen)
ON_COMMAND(CGtrArPrDaten::MenueDarstellenIn, OnDarstellenIn)
ON_COMMAND(CGtrArPrDaten::MenueAnzeigen, OnAnzeigen)
ON_COMMAND(CGtrArPrDaten::MenueWegwischen, OnWegwischen)
ON_BN_CLICKED(CGtrArPrDaten::IdAlle, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdNurMarkierte, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdNurUnmarkierte, OnMarkierungsFilter)
ON_BN_CLICKED(CGtrArPrDaten::IdGrenzen, OnOptionGeaendert)
ON_BN_CLICKED(CGtrArPrDaten::IdRekursiv, OnOptionGeaendert)
ON_BN_CLICKED(CGtrArPrDaten::IdNurLetzteGrenze, OnOptionGeaendert)
ON_NOTIFY(TVN_SELCHANGED, CGtrArPrDaten::IdBaum, OnSelchangedBaum)
ON_NOTIFY(NM_DBLCLK, CGtrArPrDaten::IdBaum, OnDblclkBaum)
ON_NOTIFY(NM_RCLICK, CGtrArPrDaten::IdBaum, OnRclickBaum)
ON_COMMAND_RANGE(6000, 6099, OnDatenMenue)
ON_BN_CLICKED(CGtrArPrDaten::IdAuswerten, OnAuswerten)
END_MESSAGE_MAP()

CGtrArPrDaten::CGtrArPrDaten(CGtrArPrDatenBaum& baum)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(kDatenSeitenTitel)), m_baum(baum) {
    // Takes the help flag out of the page, so that it offers no help. This constructor works on a
    // tree alone; the callbacks anzeigen, wegwischen and darstellungAktualisieren can then do what
    // the module does otherwise.
    m_psp.dwFlags &= ~PSP_HASHELP;
    BilderMachen();
    ZuordnenMachen(nullptr);
    AuflistungMachen();
}

// The dialog reports back through a static function that gets this page as its data, so it must
// not live longer than the page.
void CGtrArPrDaten::ZuordnenMachen(CCommandDispatcher* dispatcher) {
    m_zuordnen =
        std::make_unique<CGraphikZuordnenDialog>(dispatcher, &CGtrArPrDaten::OnGraphikZuordnung, this, nullptr);
    m_zuordnen->WurzelBox(&m_baum.wurzel);
}

void CGtrArPrDaten::AuflistungMachen() {
    m_ezakeweFilter = std::make_unique<CEzakeweClavisFilter>();
    // The filter works directly on the field of the tree object, which therefore has to outlive
    // it.
    m_ezakeweFilter->ziel = &m_baum.filterQuinter;
    // The dialog keeps the address of the page's vector. Collecting changes that vector in place,
    // and the dialog finds the new boxes at its next fill.
    m_auflistung = std::make_unique<CGtrArPrDatenAuflistung>(&m_auflistungListe);
    // "Aktualisieren" collects again for the selected box while this is the active page.
    m_auflistung->seiteSammeln = [this] {
        // With false the vector is left as it is, and the dialog keeps its rows.
        if (!aktiv)
            return false;
        AuflistungSammeln(SelektierteBox(), false);
        return true;
    };
}

// Replaces the listing's boxes; a null box leaves the list empty. While the counter
// auflistungUnterdrueckt is above zero the previous contents stay. Rows already on the screen
// change only when the dialog is filled again.
void CGtrArPrDaten::AuflistungSammeln(CDatenBox* box, bool alle) {
    if (auflistungUnterdrueckt > 0)
        return;
    m_auflistungListe.clear();
    if (box != nullptr)
        CDatenAuflistung::Sammeln(m_baum.eigeneBoxen, box, alle, m_auflistungListe);
}

void CGtrArPrDaten::ArchivVergleichZeigen() {
    // The heading of the last column is chosen when the window is made, so an open window is
    // closed first and a new one made. Reference box and flag must be set before AuflistungZeigen,
    // which reads them.
    m_auflistung->AuflistungSchliessen();
    AuflistungSammeln(&m_baum.wurzel, true);
    m_auflistung->referenzBox = m_baum.zeitpunkt;
    m_auflistung->vergleich = true;
    m_auflistung->AuflistungZeigen();
}

void CGtrArPrDaten::BilderMachen() {
    // The bitmaps are registered with this library, so its handle is made the current one for the
    // two Create calls and the former handle is put back afterwards.
    HINSTANCE const vorher = AfxGetResourceHandle();
    AfxSetResourceHandle(PellionUiDLL.hResource);
    // The picture width cuts the strip: 375 / 15 gives 25 images here, 24 / 12 gives the two state
    // images below. Magenta is the mask colour in both.
    m_bilder.Create(kBilderId, 15, 5, RGB(255, 0, 255));
    m_bilder.SetBkColor(::GetSysColor(COLOR_WINDOW));
    m_zustandsBilder.Create(kZustandsBilderId, 12, 0, RGB(255, 0, 255));
    AfxSetResourceHandle(vorher);
}

// The tree is taken by reference from the module, so the module must already have one. The page
// announces itself to the module here and takes that back in its destructor.
CGtrArPrDaten::CGtrArPrDaten(CGtrArchivPresent& module)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, PellionUiText(kDatenSeitenTitel)), m_module(&module),
      m_kommandos(module.DatenKommandos()), m_baum(*module.DatenBaum()) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    BilderMachen();
    OptionenHolen();
    module.DatenFensterSetzen(this);
    ZuordnenMachen(module.CommandDispatcher());
    AuflistungMachen();
}

// The dialogs go first, since they hold pointers to the page and to its list vector. Only then
// does the module forget the page.
CGtrArPrDaten::~CGtrArPrDaten() {
    m_auflistung.reset();
    m_ezakeweFilter.reset();
    m_zuordnen.reset();
    if (m_module != nullptr)
        m_module->DatenFensterSetzen(nullptr);
}

void CGtrArPrDaten::OnGraphikZuordnung(int ereignis, CDatenBox* box, void* daten) {
    auto* seite = static_cast<CGtrArPrDaten*>(daten);
    if (seite == nullptr || ereignis != CGraphikZuordnenDialog::Uebernommen)
        return;
    bool const rapport = seite->m_module != nullptr && seite->m_module->RapportLaeuft();
    // A running report leaves out this lookup over the whole tree; selecting the box and enabling
    // the button still take place.
    if (!rapport && seite->zuordnungsSee != nullptr)
        seite->m_baum.wurzel.GraphZuordnungenLookup(seite->zuordnungsSee, 2, true);
    if (box == nullptr || seite->m_baumCtrl.GetSafeHwnd() == nullptr)
        return;
    if (box->baumEintrag != nullptr)
        seite->m_baumCtrl.SelectItem(static_cast<HTREEITEM>(box->baumEintrag));
    // Comes after the selection on purpose: SelectItem can run OnSelchangedBaum, whose
    // AnzeigenFreigeben may disable the button again.
    if (CWnd* knopf = seite->GetDlgItem(IdAnzeigen))
        knopf->EnableWindow(TRUE);
}

// Without a command object the members keep their values. The two limit switches become 0 or 1
// because DDX_Check works on an int.
void CGtrArPrDaten::OptionenHolen() {
    if (m_kommandos == nullptr)
        return;
    grenzenZeigen = m_kommandos->grenzenZeigen ? 1 : 0;
    nurLetzteGrenze = m_kommandos->nurLetzteGrenze ? 1 : 0;
    markierungsFilter = m_kommandos->markierungsFilter;
    rekursiv = m_kommandos->rekursivAnzeigen;
    option16 = m_kommandos->optionBit16;
    zuordnungsSee = m_kommandos->aktuelleSee;
}

// Hands back just the options that have a control on the page. The members option16 and
// zuordnungsSee are only read from the command object.
void CGtrArPrDaten::OptionenAbgeben() {
    if (m_kommandos == nullptr)
        return;
    m_kommandos->grenzenZeigen = grenzenZeigen != 0;
    m_kommandos->nurLetzteGrenze = nurLetzteGrenze != 0;
    m_kommandos->markierungsFilter = markierungsFilter;
    m_kommandos->rekursivAnzeigen = rekursiv;
}

void CGtrArPrDaten::ZeigeDatenSeite() {
    if (m_module != nullptr)
        m_module->ZeigeDatenSeite();
}

bool CGtrArPrDaten::FensterDa() const { return GetSafeHwnd() != nullptr; }

// Reading the controls ends in OptionenAbgeben, so afterwards the command object holds what the
// user sees. An inactive page or one without a window leaves it unchanged.
void CGtrArPrDaten::OptionenLesen() {
    if (aktiv && GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
}

// Reports whether the filter window is open after the attempt to show it, so false also covers a
// window that did not come up.
bool CGtrArPrDaten::ExportFilterZeigen() {
    if (!m_ezakeweFilter)
        return false;
    m_ezakeweFilter->Zeigen();
    return m_ezakeweFilter->Offen();
}

// A box without a tree item is passed over silently. Selecting the item can run OnSelchangedBaum,
// which makes the box the current one.
void CGtrArPrDaten::BoxWaehlen(CDatenBox* box) {
    if (box == nullptr || box->baumEintrag == nullptr || m_baumCtrl.GetSafeHwnd() == nullptr)
        return;
    auto* const item = static_cast<HTREEITEM>(box->baumEintrag);
    m_baumCtrl.SelectItem(item);
    m_baumCtrl.EnsureVisible(item);
    UpdateWindow();
}

void CGtrArPrDaten::OptionenZeigen() {
    // Fetched here as well as in the exchange, so that the members are up to date even if the page
    // has no window yet.
    OptionenHolen();
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
}

// The switch is kept as the text 1 or 0 in the display options that the root's environment
// supplies. Without an environment or without options nothing happens.
void CGtrArPrDaten::AbsoluteOrdnungSetzen(bool an) {
    CDatenBoxUmgebung const* umgebung = m_baum.wurzel.umgebung;
    if (CDarstellOptionen* optionen = umgebung != nullptr ? umgebung->DarstellOptionen() : nullptr)
        optionen->OrdnungenSkalierenSetzen(an ? L"1" : L"0");
}

void CGtrArPrDaten::ExtraktionBilden(CDatenBox* box, int nummer) {
    // Only a limit-curve box forms an extraction; another box of its type is left as it is.
    if (auto* zkt = dynamic_cast<CDatenBoxZKT*>(box))
        zkt->ExtraktionOhneDialog(nummer);
}

void CGtrArPrDaten::DoDataExchange(CDataExchange* pDX) {
    // The direction decides the order: options are fetched before the controls are written and
    // handed over after they have been read. The other way round, old values would overwrite new
    // ones.
    if (!pDX->m_bSaveAndValidate)
        OptionenHolen();
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdBaum, m_baumCtrl);
    DDX_Check(pDX, IdGrenzen, grenzenZeigen);
    DDX_Radio(pDX, IdAlle, markierungsFilter);
    DDX_Check(pDX, IdRekursiv, rekursiv);
    DDX_Check(pDX, IdNurLetzteGrenze, nurLetzteGrenze);
    if (pDX->m_bSaveAndValidate)
        OptionenAbgeben();
}

BOOL CGtrArPrDaten::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    D3dLayoutChild(IdBaum, CRect(0, 0, 10000, 10000));
    // The state pictures are made but not given to the tree: the current box's mark stays unseen.
    m_baumCtrl.SetImageList(&m_bilder, TVSIL_NORMAL);
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    // Until a box is selected the tool tips speak of the root; KnoepfeBenennen later replaces the
    // name.
    for (KnopfText const& k : kKnopfTexte)
        if (CWnd* knopf = GetDlgItem(k.id))
            m_tips.AddTool(knopf, PellionFormatString(k.muster, PellionUiText(kDatenWurzelName)));
    // Left and right follow the right edge fully while top and bottom stay, so these controls keep
    // their size and the tree takes all the added space.
    for (int id : {int(IdDarstellenIn), int(IdAnzeigen), int(IdWegwischen), int(IdFilterGruppe), int(IdAlle),
                   int(IdNurMarkierte), int(IdNurUnmarkierte), int(IdGrenzen), int(IdNurLetzteGrenze), int(IdRekursiv),
                   int(IdAuswerten)})
        D3dLayoutChild(id, CRect(10000, 0, 10000, 0));
    return TRUE;
}

BOOL CGtrArPrDaten::OnSetActive() {
    BOOL const ok = CPropertyPage3d::OnSetActive();
    aktiv = true;
    // The tree is built anew at each activation, which also brings in boxes that were added while
    // another page was in front.
    BaumFuellen();
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
    return ok;
}

BOOL CGtrArPrDaten::OnKillActive() {
    BOOL const ok = CPropertyPage3d::OnKillActive();
    // From here on OptionenLesen and the listing's "Aktualisieren" leave the page alone.
    aktiv = false;
    return ok;
}

// Packs the options into one number: the filter 0 to 2 in the lowest two bits, 0x4 for limits and
// 0x100 for the last limit only. The last counts only together with limits; filter 1 with both
// switches gives 0x105.
int CGtrArPrDaten::DarstellungsFlags() const {
    int flags = markierungsFilter;
    if (grenzenZeigen != 0) {
        flags += 0x4;
        if (nurLetzteGrenze != 0)
            flags += 0x100;
    }
    return flags;
}

void CGtrArPrDaten::BaumFuellen() {
    if (m_baumCtrl.GetSafeHwnd() == nullptr)
        return;
    m_baumCtrl.DeleteAllItems();
    // The setting is looked up only if there are further infos to show, with the present value as
    // default, so a missing entry changes nothing.
    if (!m_baum.weitereInfos.unterboxen.IsEmpty())
        if (CResourceSea* meldungen = CSeaBase::MessagesSea())
            alleInfos = meldungen->LookupGetInt(L"ZeigeAlleInfosImBaum", 0, alleInfos ? 1 : 0) != 0;
    // The stored items died with DeleteAllItems. A leftover handle would make UnterboxenInBaum
    // take a box for shown and hang new items under a dead one.
    m_baum.wurzel.BaumEintraegeVergessen();
    std::vector<HTREEITEM> eltern;
    HTREEITEM wurzelItem = nullptr;
    HTREEITEM aktuellesItem = nullptr;
    for (SDatenBaumEintrag const& e : CDatenBaumAnsicht::Eintraege(m_baum, alleInfos)) {
        // The entries come parents first, each with its depth, and eltern holds the path to the
        // current one. Cutting it to the depth leaves the ancestors: with the depths 0, 1, 2, 1
        // the fourth entry finds only the root left and becomes its second child. A depth may
        // exceed the one before by at most 1.
        eltern.resize(size_t(e.tiefe));
        HTREEITEM const item = m_baumCtrl.InsertItem(e.text, e.bild, e.bildSelektiert,
                                                     eltern.empty() ? TVI_ROOT : eltern.back(), TVI_LAST);
        m_baumCtrl.SetItemData(item, reinterpret_cast<DWORD_PTR>(e.box));
        e.box->baumEintrag = item;
        if (e.tiefe == 0)
            wurzelItem = item;
        if (e.box == aktuelleBox)
            aktuellesItem = item;
        eltern.push_back(item);
    }
    // The root can open only now that it has children.
    if (wurzelItem != nullptr)
        m_baumCtrl.Expand(wurzelItem, TVE_EXPAND);
    if (aktuellesItem != nullptr) {
        m_baumCtrl.EnsureVisible(aktuellesItem);
        m_baumCtrl.SetItemState(aktuellesItem, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
        m_baumCtrl.SelectItem(aktuellesItem);
        // An open plain listing follows the rebuilt tree. A comparison covers the whole archive
        // rather than the current box and is left standing.
        if (m_auflistung->gezeigt && !m_auflistung->vergleich) {
            AuflistungSammeln(aktuelleBox, false);
            m_auflistung->AuflistungAuffrischen();
        }
    }
}

void CGtrArPrDaten::UnterboxenInBaum(CDatenBox* box) {
    if (box != nullptr && box->baumEintrag != nullptr)
        UnterboxenInBaum(static_cast<HTREEITEM>(box->baumEintrag), box);
}

// Adds the boxes below one box without rebuilding the tree, so selection and opened branches
// remain.
void CGtrArPrDaten::UnterboxenInBaum(HTREEITEM eltern, CDatenBox* box) {
    if (m_baumCtrl.GetSafeHwnd() == nullptr || eltern == nullptr || box == nullptr)
        return;
    std::vector<SDatenBaumEintrag> eintraege;
    CDatenBaumAnsicht::UnterboxenEintragen(m_baum, box, 0, alleInfos, eintraege);
    // Level 0 is the given parent item, so the entries must have depth 1 or more; a depth of 0
    // would cut away the parent itself. With the depths 1, 2, 1 the third entry lands under the
    // given parent again.
    std::vector<HTREEITEM> ebenen{eltern};
    for (SDatenBaumEintrag const& e : eintraege) {
        ebenen.resize(size_t(e.tiefe));
        // A box the tree shows keeps its one item; new boxes below it go under that item.
        if (e.box->baumEintrag != nullptr) {
            ebenen.push_back(static_cast<HTREEITEM>(e.box->baumEintrag));
            continue;
        }
        HTREEITEM const item = m_baumCtrl.InsertItem(e.text, e.bild, e.bildSelektiert, ebenen.back(), TVI_LAST);
        m_baumCtrl.SetItemData(item, reinterpret_cast<DWORD_PTR>(e.box));
        e.box->baumEintrag = item;
        ebenen.push_back(item);
    }
}

// Gives the box behind the selected item, the root included, or null without a window or a
// selection.
CDatenBox* CGtrArPrDaten::SelektierteBox() {
    if (m_baumCtrl.GetSafeHwnd() == nullptr)
        return nullptr;
    HTREEITEM const item = m_baumCtrl.GetSelectedItem();
    return item != nullptr ? reinterpret_cast<CDatenBox*>(m_baumCtrl.GetItemData(item)) : nullptr;
}

void CGtrArPrDaten::OnSelchangedBaum(NMHDR*, LRESULT* ergebnis) {
    *ergebnis = 0;
    // Brings the recursive switch up to date, which AnzeigenFreigeben uses further down.
    UpdateData(TRUE);
    CDatenBox* box = SelektierteBox();
    // The root does not become the current box: mark, captions and button state stay with the box
    // chosen before.
    if (box == nullptr || box == &m_baum.wurzel)
        return;
    // The old mark must go before aktuelleBox is overwritten. The former box may have no item
    // after the tree was rebuilt.
    if (aktuelleBox != nullptr && aktuelleBox->baumEintrag != nullptr)
        m_baumCtrl.SetItemState(static_cast<HTREEITEM>(aktuelleBox->baumEintrag), 0, TVIS_STATEIMAGEMASK);
    aktuelleBox = box;
    m_baumCtrl.SetItemState(static_cast<HTREEITEM>(box->baumEintrag), INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    ZuordnungenLesen(box);
    // During a report the selection still changes, but captions, button state and assignment
    // dialog are left alone.
    if (m_module == nullptr || !m_module->RapportLaeuft()) {
        KnoepfeBenennen(box->name);
        AnzeigenFreigeben();
        // An open assignment dialog follows the selection, without coming to the top.
        if (m_zuordnen && m_zuordnen->Offen())
            m_zuordnen->AufDenSchirm(box, 0);
    }
}

// Caption and tool tip get the same text. The tips are skipped while their window does not exist.
void CGtrArPrDaten::KnoepfeBenennen(CString const& name) {
    for (KnopfText const& k : kKnopfTexte)
        if (CWnd* knopf = GetDlgItem(k.id)) {
            CString const text = PellionFormatString(k.muster, name);
            knopf->SetWindowText(text);
            if (m_tips.GetSafeHwnd() != nullptr)
                m_tips.UpdateTipText(text, knopf);
        }
}

void CGtrArPrDaten::OnOK() {
    // OK also carries out the show command. A cancelled one is caught inside OnAnzeigen, so the
    // base handling follows in that case too.
    OnAnzeigen();
    CPropertyPage3d::OnOK();
}

BOOL CGtrArPrDaten::PreTranslateMessage(MSG* pMsg) {
    // The tool tip window learns of mouse movements only through this relay. It stands before the
    // base call, which may use up the message.
    if (pMsg != nullptr && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CPropertyPage3d::PreTranslateMessage(pMsg);
}

// Looks the assignments up only for a box that has none yet, so those already in memory are not
// replaced. Without zuordnungsSee the box stays without.
void CGtrArPrDaten::ZuordnungenLesen(CDatenBox* box) {
    if (!DatenHatZuordnungen(box) && zuordnungsSee != nullptr)
        box->GraphZuordnungenLookup(zuordnungsSee, 1, false);
}

void CGtrArPrDaten::AnzeigenFreigeben() {
    CWnd* knopf = GetDlgItem(IdAnzeigen);
    if (knopf == nullptr)
        return;
    // With no current box the button stays enabled. With the recursive switch on, sub-boxes or
    // assignments are enough; otherwise the box needs both data and assignments of its own. An
    // empty box with three sub-boxes can thus be shown recursively but not alone.
    bool frei = true;
    if (CDatenBox* box = aktuelleBox; box != nullptr) {
        if (rekursiv != 0)
            frei = !(box->unterboxen.IsEmpty() && !DatenHatZuordnungen(box));
        else
            frei = box->HatDaten(false) && DatenHatZuordnungen(box);
    }
    knopf->EnableWindow(frei);
}

void CGtrArPrDaten::OnAnzeigen() {
    UpdateData(TRUE);
    // A cancelled preparation ends the command without an announcement.
    try {
        if (!SelektionAnzeigen(0))
            return;
    } catch (CUserInterruption const&) {
        return;
    }
    Ansagen(1);
}

// The callers pass 1 for showing, 2 for wiping and 3 for assigning. Without module or command
// object nothing is announced.
void CGtrArPrDaten::Ansagen(int aktion) {
    if (m_module != nullptr && m_kommandos != nullptr)
        m_kommandos->Ansagen(m_module->CommandDispatcher(), aktion, SelektierteBox());
}

void CGtrArPrDaten::KeineDaten(CDatenBox* box) {
    CString const text = PellionFormatString(pellion_text::KeineDaten, box->PfadName());
    // A message box would hold up a running report until somebody answers it, so the text goes to
    // the output there.
    if (m_module != nullptr && m_module->RapportLaeuft())
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s\n", text.GetString());
    else
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// Returns true as soon as a box is selected, even if BoxAnzeigen ended with a message; false means
// there was nothing to work on.
bool CGtrArPrDaten::SelektionAnzeigen(int extraFlags) {
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return false;
    if (m_kommandos != nullptr)
        option16 = m_kommandos->optionBit16;
    // Option 16 is fetched just before, because no control carries it. Filter 1 with limits and
    // option 16 gives 0x1 + 0x4 + 0x10 = 0x15.
    int const flags = DarstellungsFlags() | (option16 ? 0x10 : 0) | extraFlags;
    // A box without sub-boxes takes the single path even with the recursive switch on, and so gets
    // the messages and the assignment dialog.
    if (rekursiv != 0 && !box->unterboxen.IsEmpty()) {
        CWaitCursor warten;
        BoxRekursivAnzeigen(box, flags);
        return true;
    }
    BoxAnzeigen(box, flags, true);
    return true;
}

void CGtrArPrDaten::BoxRekursivAnzeigen(CDatenBox* box, int flags) {
    // The box comes before its sub-boxes and without interaction: boxes lacking data or
    // assignments are passed over, instead of stopping the run with a window each time. A
    // cancellation leaves the whole recursion and is caught in OnAnzeigen.
    BoxAnzeigen(box, flags, false);
    for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;)
        BoxRekursivAnzeigen(static_cast<CDatenBox*>(box->unterboxen.GetNext(pos)), flags);
}

void CGtrArPrDaten::BoxAnzeigen(CDatenBox* box, int flags, bool interaktiv) {
    if (!box->HatDaten(false)) {
        if (interaktiv)
            KeineDaten(box);
        return;
    }
    ZuordnungenLesen(box);
    // Without assignments there is no place to show the box. The assignment dialog opens instead,
    // for the selected box, which is the one SelektionAnzeigen passes here; the showing is not
    // resumed afterwards.
    if (!DatenHatZuordnungen(box)) {
        if (interaktiv)
            OnDarstellenIn();
        return;
    }
    // A set callback takes the place of the module, and none of the messages below apply.
    if (anzeigen) {
        anzeigen(box, flags);
        return;
    }
    if (m_module == nullptr)
        return;
    // Above 0 the box was shown, 0 means no data, -1 that the filter asks for marked data and
    // there are no marks. Any other negative number is a loading error, reported even in a
    // recursive run.
    int const n = m_module->DatenBoxZeigen(box, flags);
    if (n > 0) {
        return;
    } else if (n == 0) {
        if (interaktiv)
            KeineDaten(box);
    } else if (n == -1) {
        if (!interaktiv)
            return;
        CString const text = PellionLoadString(pellion_text::NurMarkierteOhneMarken);
        if (m_module->RapportLaeuft())
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s: %s\n", box->PfadName().GetString(),
                          text.GetString());
        else
            AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(PellionFormatString(pellion_text::DatenLadenFehler, box->PfadName()), MB_OK | MB_ICONERROR);
    }
}

// Takes the box and all boxes below it off the display, whatever the recursive switch says. The
// box must not be null.
void CGtrArPrDaten::Wegwischen(CDatenBox* box) {
    if (wegwischen)
        wegwischen(box);
    else if (m_module != nullptr)
        m_module->DatenWegwischen(box);
    for (POSITION pos = box->unterboxen.GetHeadPosition(); pos != nullptr;)
        Wegwischen(static_cast<CDatenBox*>(box->unterboxen.GetNext(pos)));
}

void CGtrArPrDaten::OnWegwischen() {
    UpdateData(TRUE);
    if (CDatenBox* box = SelektierteBox()) {
        Wegwischen(box);
        Ansagen(2);
    }
}

void CGtrArPrDaten::OnDarstellenIn() {
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return;
    // The assignments are read before the dialog opens, so that it starts with the stored ones.
    ZuordnungenLesen(box);
    bool const rapport = m_module != nullptr && m_module->RapportLaeuft();
    m_zuordnen->LayoutWurzel(m_module != nullptr ? m_module->LayoutWurzel() : m_baum.wurzel.layoutWurzel);
    // With 0 the dialog does not come to the top, as in OnSelchangedBaum; a report uses that, a
    // user's click passes 1.
    m_zuordnen->AufDenSchirm(box, rapport ? 0 : 1);
    // The command is announced only if neither of the two counters stands above zero.
    if ((m_kommandos == nullptr || m_kommandos->fernZaehler <= 0) && m_zuordnen->Zuordnung().RapportZaehler() <= 0)
        Ansagen(3);
}

void CGtrArPrDaten::OnOptionGeaendert() {
    // Reading the controls also hands the options to the command object. The module therefore gets
    // just the reason 0x20, while the callback receives the flags along with it, for instance 0x25
    // for filter 1 with limits.
    UpdateData(TRUE);
    if (CWnd* letzte = GetDlgItem(IdNurLetzteGrenze))
        letzte->EnableWindow(grenzenZeigen != 0);
    if (darstellungAktualisieren)
        darstellungAktualisieren(0x20 | DarstellungsFlags());
    else if (m_module != nullptr)
        m_module->DarstellungAktualisieren(0x20);
    if (rekursiv != 0)
        if (CWnd* knopf = GetDlgItem(IdAnzeigen))
            knopf->EnableWindow(TRUE);
}

void CGtrArPrDaten::OnMarkierungsFilter() {
    UpdateData(TRUE);
    // Works like the other options, but 0x80 names the changed filter as the reason.
    if (darstellungAktualisieren)
        darstellungAktualisieren(0x80 | DarstellungsFlags());
    else if (m_module != nullptr)
        m_module->DarstellungAktualisieren(0x80);
}

void CGtrArPrDaten::OnDblclkBaum(NMHDR*, LRESULT* ergebnis) {
    // The result 1 set afterwards tells the tree that the double click is dealt with, so it does
    // not also open or close the branch.
    OnAnzeigen();
    *ergebnis = 1;
}

void CGtrArPrDaten::OnRclickBaum(NMHDR*, LRESULT* ergebnis) {
    *ergebnis = 0;
    // A right click only highlights the item under the pointer and does not select it, so the
    // highlighted item is asked for first and the selection second.
    HTREEITEM item = m_baumCtrl.GetDropHilightItem();
    if (item == nullptr)
        item = m_baumCtrl.GetSelectedItem();
    if (item == nullptr)
        return;
    // The menu commands start from SelektierteBox, so the clicked item has to be selected before
    // the menu appears.
    m_baumCtrl.SelectItem(item);
    auto* box = reinterpret_cast<CDatenBox*>(m_baumCtrl.GetItemData(item));
    // The menu is loaded afresh each time, since greyed entries and those added by the previous
    // box would otherwise remain.
    if (m_menue.GetSafeHmenu() != nullptr)
        m_menue.DestroyMenu();
    if (!m_menue.LoadMenu(kMenueId))
        return;
    CMenu* popup = m_menue.GetSubMenu(0);
    if (!DatenHatZuordnungen(box)) {
        popup->EnableMenuItem(MenueAnzeigen, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(MenueWegwischen, MF_BYCOMMAND | MF_GRAYED);
    }
    if (box->KontextMenueErgaenzen(popup) > 0) {
        CString text;
        popup->GetMenuString(MenueDatenInfo, text, MF_BYCOMMAND);
        popup->AppendMenu(MF_SEPARATOR);
        popup->AppendMenu(MF_STRING, MenueDatenInfo, text);
    }
    CRect rechteck;
    // TRUE asks for the rectangle of the text alone, so the menu opens centred below the label.
    // TrackPopupMenu expects screen coordinates, hence the conversion.
    m_baumCtrl.GetItemRect(item, &rechteck, TRUE);
    m_baumCtrl.ClientToScreen(&rechteck);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_TOPALIGN, rechteck.CenterPoint().x, rechteck.bottom, this);
}

void CGtrArPrDaten::OnAuswerten() {
    if (m_module != nullptr)
        m_module->AuswerteAssistentStarten(false);
}

void CGtrArPrDaten::OnDatenMenue(UINT id) {
    // Distance 0 is the info command, 1 to 99 are commands of the box itself: the id
    // MenueDatenInfo + 3 arrives there as 3. Other ids of the range are ignored.
    int const index = int(id) - int(MenueDatenInfo);
    if (index < 0 || index > 99)
        return;
    CDatenBox* box = SelektierteBox();
    if (box == nullptr)
        return;
    if (index > 0) {
        // A load or export cancelled on its progress bar ends the command here.
        try {
            box->KontextMenueKommando(index);
        } catch (CUserInterruption const&) {
        }
    } else if (datenInfo) {
        datenInfo(box);
    } else {
        AuflistungSammeln(box, false);
        // Nothing to list: the box's own info text appears in a message box instead.
        if (m_auflistungListe.empty()) {
            AfxMessageBox(box->InfoText(), MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The flag may still be set from an archive comparison and has to be cleared before the
        // fill reads it.
        m_auflistung->vergleich = false;
        m_auflistung->AuflistungZeigen();
    }
}
