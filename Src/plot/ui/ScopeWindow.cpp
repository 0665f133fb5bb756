// The scope's windows: creation in the host, the layout of panes, scale areas, button area and
// legend column, showing and hiding, repaints, the pixel conversions of the panes and the
// notifications posted to a parent view.

#include "plot/ui/Scope.h"
#include "platform/core/LibraryStrings.h"

#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeParts.h"
#include "plot/ui/TraceonLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cwchar>

namespace {

// Child window id of the static control that holds the panes.
constexpr UINT kPanesWindowId = 299;

// Accepts a null pointer as well as an object whose window is not created yet or already
// destroyed.
bool HasWindow(CWnd const* wnd) { return wnd && wnd->GetSafeHwnd(); }

// The scale area of axis 1, 2 or 4; -1 for other axes.
int ScaleAreaIndex(int axis) { return axis == 1 ? 0 : (axis == 2 ? 1 : (axis == 4 ? 2 : -1)); }
}  // namespace

// Makes the C++ objects only; their windows follow in Create. It has to run before Create, OnSize
// and the other methods that use these pointers without a test.
void CnScope::CreateWindowObjects() {
    PanesFenster = std::make_unique<CWnd>();
    XSkala = std::make_unique<CnScaleArea>(0);
    YSkala = std::make_unique<CnScaleArea>(1);
    ZSkala = std::make_unique<CnScaleArea>(2);
    KnopfLeiste = std::make_unique<CnScaleButtonArea>();
    EinstellDialog = std::make_unique<CnScopePropertySheet>(this);
    KurvenInfoDialog = std::make_unique<CnKurvenInfoDialog>(this);
    // One legend for each possible pane, with the pane number as index.
    Legenden = std::make_unique<CnLegende[]>(MaxPanes);
    // Has to come before the loop, which sets up each pane by RenderEngine. Without an application
    // object RenderEngine keeps the value it has.
    if (CResourceSea* app = CSeaBase::ApplicationSea())
        RenderEngine = app->LookupGetInt(L"ScopeRenderingEngine", 0, RenderEngine);
    for (int n = 0; n < MaxPanes; ++n) {
        Panes[n] = std::make_unique<CnScopeWnd9>(n);
        // 0 draws with GDI, 2 with Direct3D; other values keep the pane's own choice.
        if (RenderEngine == 0)
            Panes[n]->Direct3DVerwenden(false);
        else if (RenderEngine == 2)
            Panes[n]->Direct3DVerwenden(true);
        Legenden[n].SetNumber(n);
    }
    // Scroll bar sizes of the system; ReduzierteFormLayout puts 12 in their place for the reduced
    // form.
    ScrollHoehe = GetSystemMetrics(SM_CYHSCROLL);
    ScrollBreite = GetSystemMetrics(SM_CXHSCROLL);
}

// The panes window goes first and takes its child windows along; DestroyWindow on an object
// without a handle then does nothing. The tests for null cover a scope whose CreateWindowObjects
// never ran.
CnScope::~CnScope() {
    DestroyWindows();
    for (int n = 0; n < MaxPanes; ++n)
        if (Panes[n])
            Panes[n]->DestroyWindow();
    for (int n = 0; n < MaxPanes && Legenden; ++n)
        Legenden[n].DestroyWindow();
}

bool CnScope::Create(CWnd* parent, CRect const& rect) {
    // A second call while the windows exist changes nothing and returns false.
    if (!parent || HasWindow(PanesFenster.get()))
        return false;
    Elternfenster = parent;
    // Stays null when the parent is not a view, and Notify then posts nothing.
    ElternView = parent->IsKindOf(RUNTIME_CLASS(CView)) ? parent : nullptr;
    GesamtRect = rect;
    // Has to come before CreateEx, which takes PanesRect from it.
    LayoutBerechnen();
    if (!PanesFenster->CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE, PanesRect, parent,
                                kPanesWindowId))
        return false;
    XSkala->Erzeugen(parent, this);
    YSkala->Erzeugen(parent, this);
    ZSkala->Erzeugen(parent, this);
    KnopfLeiste->Erzeugen(parent, this);
    // All panes and legends get their windows now, not just the active ones, so
    // AktivePanesAnpassen later only has to show or hide them. The panes are handed the panes
    // window and the legends the y scale area, so both must exist before this loop.
    for (int n = 0; n < MaxPanes; ++n) {
        Panes[n]->Erzeugen(this, PanesFenster.get());
        Legenden[n].Erzeugen(YSkala.get(), this);
    }
    ZSkala->ShowWindow(ZAchseSichtbar ? SW_SHOW : SW_HIDE);
    // Pane 0 is shown even without a curve. Curves registered before the windows existed are
    // caught up with just below by AktivePanesAnpassen.
    Panes[0]->PaneZeigen(true);
    Legenden[0].Zeigen(LegendeSichtbar);
    AktivePanes = 1;
    if (!KurvenListe.IsEmpty())
        AktivePanesAnpassen();
    OnSize(GesamtRect);
    // 7 is 1 + 2 + 4, the bits of the x, y and z axis.
    UpdateScaleAreas(7);
    return true;
}

// Destroys the windows but keeps the objects, so their pointers stay valid. The null tests allow a
// call before CreateWindowObjects.
void CnScope::DestroyWindows() {
    if (PanesFenster)
        PanesFenster->DestroyWindow();
    for (CnScaleArea* area : {XSkala.get(), YSkala.get(), ZSkala.get()})
        if (area)
            area->DestroyWindow();
    if (KnopfLeiste)
        KnopfLeiste->DestroyWindow();
    CursorVerwalter.DialogSchliessen();
}

// Takes the widest legend line plus 6 pixels, at most a quarter of the scope's width, but never
// less than the base width. With a line of 70 and a base of 55, a scope 400 wide gives min(76,
// 100) = 76; one 200 wide gives min(76, 50) = 50, which the base raises to 55.
int CnScope::LegendenBreiteFuer(int scopeWidth) const {
    int widest = 0;
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        widest = std::max(widest, Legenden[n].WidestLine());
    // The etched edge and a pixel each side.
    return std::max(LegendenGrundbreite, std::min(widest + 6, scopeWidth / 4));
}

// Works out the rectangles from GesamtRect and moves no window; OnSize does the moving. The z
// scale is a column at the left, the y scale one at the right, the x scale lies below the panes
// and the button area fills the corner under the y scale.
void CnScope::LayoutBerechnen() {
    const CRect& r = GesamtRect;
    if (LegendeSichtbar)
        LegendenBreite = LegendenBreiteFuer(r.Width());
    const int zWidth = ZAchseSichtbar ? ZSkalaBreite : 0;
    PanesRect = CRect(r.left + zWidth, r.top, r.right - YsaBreite(), r.bottom - XSkalaHoehe);
    // Kept between 1 and MaxPanes, so the division below never meets a zero.
    const unsigned panes = std::max(1u, std::min<unsigned>(AktivePanes, MaxPanes));
    const int height = std::max(0, PanesRect.Height());
    PaneHoehe = static_cast<int>(static_cast<unsigned>(std::max(0, height - PaneAbstandOben)) / panes);
    // The offset takes the gap at the top plus what the division leaves over. With a height of
    // 304, a gap of 5 and 3 panes, each pane gets 299 / 3 = 99 and the offset is 304 - 297 = 7.
    PaneOffset = height - PaneHoehe * static_cast<int>(panes);
    XSkalaRect = CRect(r.left + zWidth, r.bottom - XSkalaHoehe, r.right - YsaBreite(), r.bottom);
    YSkalaRect = CRect(r.right - YsaBreite(), r.top, r.right, r.bottom - XSkalaHoehe);
    KnopfRect = CRect(YSkalaRect.left, XSkalaRect.top, r.right, r.bottom);
    // Calculated even while the z axis is hidden; only zWidth decides whether the panes make room
    // for it.
    ZSkalaRect = CRect(r.left, r.top, r.left + ZSkalaBreite, r.bottom);
}

// Stores the new total rectangle, calculates the layout and moves every part to its place. Other
// methods call it with GesamtRect itself to lay out again after a change of panes, axes or legend.
void CnScope::OnSize(CRect const& rect) {
    GesamtRect = rect;
    LayoutBerechnen();
    if (HasWindow(PanesFenster.get())) {
        PanesFenster->MoveWindow(&PanesRect, TRUE);
        PanesFenster->Invalidate(TRUE);
    }
    const int width = PanesRect.Width();
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n) {
        const int top = PanePosition(static_cast<int>(n));
        // Relative to the panes window, not to the host: the left edge is the inset and the right
        // edge the window's full width.
        Panes[n]->PaneRechteckSetzen(CRect(PaneEinzugLinks, top, width, top + PaneHoehe - PaneAbstandUnten));
    }
    XSkala->RechteckSetzen(XSkalaRect);
    YSkala->RechteckSetzen(YSkalaRect);
    ZSkala->RechteckSetzen(ZSkalaRect);
    KnopfLeiste->RechteckSetzen(KnopfRect);
    if (LegendeSichtbar) {
        // The legends lie in the y scale area, so that area places them. With the column switched
        // off, legend 0 stands for all of them when testing whether they still have to be hidden.
        YSkala->ArrangeLegends(Legenden.get(), MaxPanes);
    } else if (Legenden[0].Sichtbar()) {
        for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
            Legenden[n].Zeigen(false);
    }
    if (HasWindow(PanesFenster.get()))
        PanesFenster->Invalidate(FALSE);
}

// Returns null from MaxPanes on. A negative number cast to unsigned becomes very large and so
// gives null too, which Pos2PixelY relies on.
CnScopeWnd9* CnScope::Pane(unsigned n) const { return n < MaxPanes ? Panes[n].get() : nullptr; }

// Expects the index 0, 1 or 2, not the axis bits 1, 2 and 4; ScaleAreaIndex translates these.
CnScaleArea* CnScope::ScaleArea(int axis) const {
    switch (axis) {
    case 0: return XSkala.get();
    case 1: return YSkala.get();
    case 2: return ZSkala.get();
    default: return nullptr;
    }
}

CnLegende* CnScope::Legend(unsigned n) const { return n < MaxPanes ? &Legenden[n] : nullptr; }

// Compares handles rather than pointers, because GetFocus may return a temporary CWnd. Returns -1
// when the focus is outside the active panes.
int CnScope::FokusPane() const {
    const CWnd* focus = CWnd::GetFocus();
    if (!focus)
        return -1;
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        if (HasWindow(Panes[n].get()) && focus->GetSafeHwnd() == Panes[n]->GetSafeHwnd())
            return static_cast<int>(n);
    return -1;
}

// Fits the number of visible panes to the highest pane that a curve uses. Curves in panes 0 and 2
// give m = 2 and three active panes, with pane 1 shown although it is empty. An empty list leaves
// m at 0 and so one pane.
void CnScope::AktivePanesAnpassen() {
    unsigned m = 0;
    bool map = false;
    for (CnScopeCurve* c = KurvenListe.Head(); c; c = CnScopeCurveList::Next(c)) {
        m = std::max(m, std::min<unsigned>(c->Pane, MaxPanes - 1));
        // A single curve with array or grid data is enough to bring up the z axis.
        map = map || (c->Daten && (c->Daten->DtIsArray() || c->Daten->DtIsGrid()));
    }
    if (!Panes[m]->IsActive()) {
        // AktivePanes still holds the old count here, which is the index of the first hidden pane.
        // Going from 1 pane to m = 2 shows panes 1 and 2.
        for (unsigned n = std::min<unsigned>(AktivePanes, MaxPanes - 1); n <= m; ++n) {
            Panes[n]->PaneZeigen(true);
            Panes[n]->SkalierungAktualisieren();
            if (LegendeSichtbar)
                Legenden[n].Zeigen(true);
        }
    } else if (m < MaxPanes - 1 && Panes[m + 1]->IsActive()) {
        for (unsigned n = m + 1; n < MaxPanes; ++n) {
            Panes[n]->PaneZeigen(false);
            Legenden[n].Zeigen(false);
        }
    }
    // Set only now: the loop above needs the old count, while the legend update and the layout
    // below work with the new one.
    AktivePanes = m + 1;
    for (int n = 0; n < MaxPanes; ++n)
        Panes[n]->AttachMap(PaneMaps[n] >= 0);
    PaneYEinheitenAktualisieren();
    LegendenAktualisieren();
    ZAchseZeigen(map);
    // Has to follow ZAchseZeigen, which recalculates the rectangles but moves no window. Only this
    // call gives the panes the width left beside the z column.
    OnSize(GesamtRect);
    if (HasWindow(PanesFenster.get()))
        PanesFenster->Invalidate(FALSE);
    if (HasWindow(YSkala.get()))
        YSkala->Invalidate(TRUE);
}

// Changes the flag and the calculated layout; a caller that wants the windows moved calls OnSize
// afterwards.
void CnScope::ZAchseZeigen(bool show) {
    ZAchseSichtbar = show;
    if (HasWindow(ZSkala.get()))
        ZSkala->ShowWindow(show ? SW_SHOW : SW_HIDE);
    LayoutBerechnen();
    XSkala->Recompute();
    if (show)
        ZSkala->Recompute();
}

// Chooses between the legend column and legends inside the panes. In the reduced form the column
// stays off whatever show says.
void CnScope::LegendeZeigen(bool show) {
    LegendeSichtbar = show && !ReduzierteForm;
    LegendeInPane = !show;
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        Legenden[n].Zeigen(LegendeSichtbar);
    OnSize(GesamtRect);
    XSkala->Recompute();
}

// Calls LegendeZeigen only on a change, which saves a needless new layout.
void CnScope::LegendeInPanes(bool inPanes) {
    if (inPanes != LegendeInPane)
        LegendeZeigen(!inPanes);
}

// Refreshes the legends first, since the width they want depends on their lines. A new layout
// follows only when that width differs from LegendenBreite; LayoutBerechnen stores the new one, so
// the next call with the same texts finds no difference.
void CnScope::LegendenAktualisieren() {
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n) {
        Legenden[n].Aktualisieren();
        if (LegendeInPane)
            Panes[n]->NeuMalen();
    }
    // New names may want another width of the legend.
    if (LegendeSichtbar && HasWindow(PanesFenster.get()) && LegendenBreiteFuer(GesamtRect.Width()) != LegendenBreite)
        OnSize(GesamtRect);
}

// A negative n means all active legends; a number beyond the active panes is ignored.
void CnScope::LegendenNeuMalen(int n) {
    if (n < 0) {
        for (unsigned k = 0; k < AktivePanes && k < MaxPanes; ++k)
            Legenden[k].NeuMalen(true);
    } else if (static_cast<unsigned>(n) < AktivePanes && n < MaxPanes) {
        Legenden[n].NeuMalen(true);
    }
}

// Sets the measures for the small or the full form and does no layout itself, so they show only
// after the next OnSize.
void CnScope::ReduzierteFormLayout(bool reduced) {
    ReduzierteForm = reduced;
    if (reduced) {
        XSkalaHoehe = 30, YSkalaBreite = 45, ZSkalaBreite = 16, PaneAbstandOben = 3, PaneEinzugLinks = 3;
        SkalaEinzugY = 2, SkalaEinzugX = 2, PaneAbstandUnten = 1, LegendenBreite = 45;
        LegendenGrundbreite = 45;
        ScrollHoehe = 12, ScrollBreite = 12;
        LegendeSichtbar = false;
        LegendeInPane = true;
        return;
    }
    XSkalaHoehe = 40, YSkalaBreite = 55, ZSkalaBreite = 24, PaneAbstandOben = 5, PaneEinzugLinks = 5;
    SkalaEinzugY = 4, SkalaEinzugX = 4, PaneAbstandUnten = 2, LegendenBreite = 55;
    LegendenGrundbreite = 55;
    ScrollHoehe = GetSystemMetrics(SM_CYHSCROLL);
    ScrollBreite = GetSystemMetrics(SM_CXHSCROLL);
    LegendeInPane = false;
}

// Hides the panes window and the areas around it; the panes vanish with their parent.
// ZAchseSichtbar is left alone, so WerdeSichtbar knows whether the z scale has to come back.
void CnScope::WerdeUnsichtbar() {
    if (!HasWindow(PanesFenster.get()))
        return;
    PanesFenster->ShowWindow(SW_HIDE);
    for (CWnd* wnd : {static_cast<CWnd*>(XSkala.get()), static_cast<CWnd*>(YSkala.get()),
                      static_cast<CWnd*>(ZSkala.get()), static_cast<CWnd*>(KnopfLeiste.get())})
        wnd->ShowWindow(SW_HIDE);
}

void CnScope::WerdeSichtbar() {
    if (!HasWindow(PanesFenster.get()))
        return;
    PanesFenster->ShowWindow(SW_SHOW);
    XSkala->ShowWindow(SW_SHOW);
    YSkala->ShowWindow(SW_SHOW);
    ZSkala->ShowWindow(ZAchseSichtbar ? SW_SHOW : SW_HIDE);
    KnopfLeiste->ShowWindow(SW_SHOW);
}

// The colours are stored even without a host window and then count for later painting; only the
// repainting needs the host.
void CnScope::HintergrundFarbenSetzen(uint32_t background, uint32_t grid) {
    Hintergrundfarbe = background;
    Gitterfarbe = grid;
    if (!HasWindow(Elternfenster))
        return;
    // Goes over all panes, hidden ones included, so a pane shown later does not keep the old
    // colours.
    for (auto& pane : Panes)
        pane->NeuMalen();
    RepaintAllPanes();
    if (LegendeSichtbar)
        LegendenNeuMalen(-1);
}

// Changes only the stored colours; repainting is left to the caller.
void CnScope::WeisserHintergrund() {
    Hintergrundfarbe = PaletteColour(28);
    Gitterfarbe = PaletteColour(1);
    FarbenFuerWeiss = false;
}

// Stores the choice without touching RenderEngine or the existing panes. CreateWindowObjects reads
// the setting under the same name, so it counts for scopes made afterwards, and the message box
// informs the user.
void CnScope::RenderEngineSetzen(int engine) {
    if (engine == RenderEngine)
        return;
    if (CResourceSea* app = CSeaBase::ApplicationSea())
        app->LookupSetInt(L"ScopeRenderingEngine", engine);
    AfxMessageBox(platform::LoadLibraryOwnString(89), MB_ICONINFORMATION);
}

// True for a running spectrogram as well as for a pane with a map; a negative entry in PaneMaps
// means no map.
bool CnScope::PaneIstSpektrogramm(int n) const {
    return n >= 0 && n < MaxPanes && (RunningSpectrogram[n] || PaneMaps[n] >= 0);
}

void CnScope::PaneZuSpektrogramm(int n, bool on) {
    if (n < 0 || n >= MaxPanes)
        return;
    if (SetRunningSpectrogram(static_cast<unsigned>(n), on))
        Panes[n]->SetRunningSpectrogram(on);
    if (HasWindow(Panes[n].get()))
        Panes[n]->Invalidate(TRUE);
}

// Only marks the active panes as invalid, without erasing; the painting happens when their paint
// messages arrive.
void CnScope::RepaintAllPanes() const {
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        if (HasWindow(Panes[n].get()))
            Panes[n]->Invalidate(FALSE);
}

void CnScope::KurvenNeuMalen() { RepaintAllPanes(); }

void CnScope::PaneNeuMalen(int n, bool legend) const {
    if (n < 0 || n >= MaxPanes)
        return;
    if (legend)
        Panes[n]->NeuMalen();
    Panes[n]->VerschiebungAktualisieren();
    if (LegendeSichtbar)
        Legenden[n].NeuMalen(true);
}

void CnScope::MarkierungenAktualisieren() {
    PanesScalesAdjusted();
    RepaintAllPanes();
}

void CnScope::TreppenDarstellung(bool on) {
    Treppen = on ? 1 : 0;
    KurvenNeuMalen();
    // Lets the settings pages show the new value when the change did not come from them.
    EinstellDialog->SeitenAktualisieren();
}

void CnScope::MausPositionMarkieren(bool on) {
    MausPositionZeigen = on;
    KurvenNeuMalen();
    EinstellDialog->SeitenAktualisieren();
}

void CnScope::Einfrieren(bool on) {
    Eingefroren = on;
    KnopfLeiste->RechteckSetzen(KnopfRect);
}

// Valid numbers are 0 to 28; anything else, such as -1 or 29, gets the colour of entry 3.
uint32_t CnScope::RgbFarbe(int n) { return PaletteColour(n >= 0 && n <= 28 ? static_cast<unsigned>(n) : 3); }

// Works as a switch: an open dialog is closed, otherwise it is opened on the curves page.
void CnScope::EinstellDialogZeigen() {
    if (EinstellDialog->IstSichtbar()) {
        EinstellDialog->Schliessen();
        KnopfLeiste->Aktualisieren();
        return;
    }
    OptionenDialogZeigen();
    // Has to come after OptionenDialogZeigen, which selects the scaling page itself.
    EinstellDialog->SelectPage(CnScopePropertySheet::PageCurves);
}

void CnScope::OptionenDialogZeigen() {
    CString title = platform::LoadLibraryOwnString(19);
    // The title "Scope" adds nothing to the caption; any other is appended after a space.
    if (Titel != L"Scope")
        title += L" " + Titel;
    EinstellDialog->Show(Elternfenster, title);
    EinstellDialog->SelectPage(CnScopePropertySheet::PageScaling);
    KnopfLeiste->Aktualisieren();
}

void CnScope::BesitzerMenuepunktSetzen(std::function<void()> action, CString const& text) {
    BesitzerFunktion = std::move(action);
    BesitzerMenuetext = text;
    KnopfLeiste->Aktualisieren();
}

void CnScope::PanesTakeOverScales() {
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        Panes[n]->SkalierungAktualisieren();
}

void CnScope::PanesScalesAdjusted() {
    for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
        Panes[n]->VerschiebungAktualisieren();
}

// The argument is a sum of bits: 1 for x, 2 for y, 4 for z, so 6 means y and z. A hidden z scale
// is passed over even when its bit is set.
void CnScope::UpdateScaleAreas(int axes) {
    if (axes & 1)
        XSkala->Recompute();
    if (axes & 2)
        YSkala->Recompute();
    if ((axes & 4) && ZAchseSichtbar)
        ZSkala->Recompute();
}

// The scale areas are recomputed first, then the panes follow them, and the repaint comes last.
// With newSteps the panes run their full scaling update, otherwise just the shift. The legends lie
// in the y scale area, so a change of y repaints them too.
void CnScope::ShowScales(int axes, bool newSteps) {
    UpdateScaleAreas(axes);
    if (newSteps)
        PanesTakeOverScales();
    else
        PanesScalesAdjusted();
    RepaintAllPanes();
    if (axes & 2)
        LegendenNeuMalen(-1);
}

void CnScope::SkalaAktualisieren() {
    GlobalesMinMaxBerechnen();
    XSkala->SetRange(XDatenMin, XDatenMax, XSkalaMin, XSkalaMax);
    YSkala->SetRange(YDatenMin, YDatenMax, YSkalaMin, YSkalaMax);
    if (ZAchseSichtbar)
        ZSkala->SetRange(ZDatenMin, ZDatenMax, ZSkalaMin, ZSkalaMax);
    Stamped();
}

std::pair<float, float> CnScope::PixelAufloesung() const { return Panes[0]->PixelAufloesung(); }

// OnSize gives all active panes the same left and right edge, so pane 0 can answer for x. Heights
// differ in position, which is why Pos2PixelY needs the pane.
int CnScope::Pos2PixelX(float x) const { return Panes[0]->PosZuPixelX(x); }

int CnScope::Pos2PixelY(float y, int pane) const {
    const CnScopeWnd9* p = Pane(static_cast<unsigned>(pane));
    return p ? p->PosZuPixelY(y) : 0;
}

void CnScope::WertFormatieren(float value, int axis, CString& text, bool withUnit) const {
    wchar_t buffer[128];
    const int index = ScaleAreaIndex(axis);
    if (index < 0) {
        std::swprintf(buffer, 128, L"%5.2f", value);
        text = buffer;
        return;
    }
    text = ScaleArea(index)->ValueText(value, buffer, withUnit);
}

// For an unknown axis WertFormatieren comes to the same negative index and uses its plain format.
void CnScope::DifferenzFormatieren(float value, int axis, CString& text, bool withUnit) const {
    const int index = ScaleAreaIndex(axis);
    if (index < 0) {
        WertFormatieren(value, axis, text, withUnit);
        return;
    }
    wchar_t buffer[128];
    text = ScaleArea(index)->DifferenzFormatieren(value, buffer, withUnit);
}

// Converts the caller's point to screen coordinates as a side effect, also when the answer is
// false; only without a host window is it left as it was.
bool CnScope::PunktImFenster(CPoint& point, CWnd* window) const {
    if (!HasWindow(Elternfenster))
        return false;
    Elternfenster->ClientToScreen(&point);
    if (!HasWindow(window))
        return false;
    // The test runs on a copy, so the caller keeps the screen coordinates.
    CPoint local = point;
    window->ScreenToClient(&local);
    CRect client;
    window->GetClientRect(&client);
    return client.PtInRect(local) != FALSE;
}

// Posts and returns at once, so the view handles the message later. A pointer in lParam therefore
// has to outlive this call.
void CnScope::Notify(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (HasWindow(ElternView))
        ElternView->PostMessage(message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}
