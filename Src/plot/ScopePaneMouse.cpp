// The pane's mouse protocol: cursor lines placed, dragged and removed, curve points dragged,
// the context menus and their commands. The host forwards every mouse message in screen
// coordinates; the pane answers only for points inside its client area.

#include "plot/PunktKoordinatenDialog.h"
#include "plot/Scope.h"
#include "plot/ScopePane.h"
#include "plot/ScopeGraphicsFileDialog.h"
#include "plot/ScopeParts.h"
#include "plot/TouchPaneDlg.h"

#include "Sibrant/VisDataHelper.h"

#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <cmath>

// The menu commands carry no position. Their handlers work from KontextX and KontextY, which
// OnRButtonDown and OnLButtonDblClk store beforehand in client pixels.
BEGIN_MESSAGE_MAP(CnScopeWndBase, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_TOUCH, OnTouch)
ON_MESSAGE(CnScopeWndBase::MeldungTouchPanel, OnTouchPanel)
ON_COMMAND(CnScopeWndBase::BefehlSpektrogramm, OnSpektrogramm)
ON_COMMAND(CnScopeWndBase::BefehlWelcheKurve, OnWelcheKurve)
ON_COMMAND(CnScopeWndBase::BefehlCursor1, OnCursor1)
ON_COMMAND(CnScopeWndBase::BefehlCursor2, OnCursor2)
ON_COMMAND(CnScopeWndBase::BefehlPunktHier, OnPunktHier)
ON_COMMAND(CnScopeWndBase::BefehlPunktLoeschen, OnPunktLoeschen)
ON_COMMAND(CnScopeWndBase::BefehlPunktBearbeiten, OnPunktBearbeiten)
ON_COMMAND(CnScopeWndBase::BefehlPunktPlatzieren, OnPunktPlatzieren)
ON_COMMAND(CnScopeWndBase::BefehlGrafikKopieren, OnGrafikKopieren)
ON_COMMAND(CnScopeWndBase::BefehlGrafikSpeichern, OnGrafikSpeichern)
ON_COMMAND(CnScopeWndBase::BefehlTabelleSpeichern, OnTabelleSpeichern)
END_MESSAGE_MAP()

namespace {

// Strings of the menus.
constexpr UINT TextPunktHierhin = 48;
constexpr UINT TextCursor1Entfernen = 72;
constexpr UINT TextCursor2Entfernen = 73;

CString Text(UINT id) {
    CString text;
    platform::LoadStringResource(id, text);
    return text;
}

// Lets the handlers test one pointer for both cases, no curve hit and a curve without data.
CVisDataItem* Daten(const CnScopeCurve* curve) { return curve ? curve->Daten : nullptr; }

}  // namespace

// Converts the point in place, also when it lies outside and the result is false. An inactive pane
// or one without a window returns earlier and leaves the point in screen coordinates.
bool CnScopeWndBase::ClientPunkt(CPoint& point) const {
    if (!Aktiv || !GetSafeHwnd())
        return false;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}

void CnScopeWndBase::OnMouseMove(UINT flags, CPoint point) {
    if (!Aktiv || !GetSafeHwnd())
        return;
    MausInnen = ClientPunkt(point);
    // Leaving is handled once, on the first move outside after one inside; MausVerlassen clears
    // the flag that would trigger it again.
    if (!MausInnen) {
        if (MausWarInnen)
            MausVerlassen();
        return;
    }
    PixelZuWert(point.x, point.y, MausWertX, MausWertY);
    MausWarInnen = true;
    if (EditZiehen) {
        EditPunktZiehen(flags);
    } else {
        if (GezogeneLinie >= 0 && m_scope)
            m_scope->SetCursorPos(static_cast<unsigned>(GezogeneLinie), MausWertX, true);
        if (m_scope && m_scope->StatischeKurven() && m_scope->MausPositionZeigen && GezogeneLinie < 0)
            Invalidate(FALSE);
    }
    // Kept for the next drag step, which starts here. EditPunktZiehen may have changed MausWertX
    // and MausWertY to the snapped position, so this has to come after it.
    VorherX = MausWertX;
    VorherY = MausWertY;
}

// Ends a running drag when the mouse leaves the pane. A cursor line returns to its start; an edit
// drag is reported to the parent with 0 instead of 1, while the steps already applied to the data
// remain.
void CnScopeWndBase::MausVerlassen() {
    MausWarInnen = false;
    // Recomputes the value under the button press from its pixels, because VorherX has followed
    // the mouse since then.
    PixelZuWert(DownX, DownY, VorherX, VorherY);
    if (EditZiehen)
        EditZiehenBeenden(false, false);
    if (GezogeneLinie >= 0) {
        PaneCursorWiederherstellen();
        // The line goes back to where the drag began.
        if (m_scope)
            m_scope->SetCursorPos(static_cast<unsigned>(GezogeneLinie), VorherX, true);
        GezogeneLinie = -1;
    }
    if (m_scope && m_scope->MausPositionZeigen && m_scope->StatischeKurven())
        Invalidate(FALSE);
}

// Selects the cursor by number: 177 the Shift drag, 176 the plain point drag, anything else the
// line drag. The cursor shown before is saved in PaneCursor, so each start needs its
// PaneCursorWiederherstellen before the next one; otherwise the drag cursor itself would be saved.
void CnScopeWndBase::CursorZiehenBeginnen(int cursorResource) {
    HCURSOR cursor = cursorResource == 177 ? CursorPunktShift : cursorResource == 176 ? CursorPunkt : CursorLinie;
    PaneCursor = ::SetCursor(cursor);
}

void CnScopeWndBase::PaneCursorWiederherstellen() { ::SetCursor(PaneCursor); }

// A line counts as hit up to two pixels to either side: at column 100, the columns 98 to 102
// match. A line without a position does not match at all.
bool CnScopeWndBase::CursorNahe(int n, int px) const {
    if (!m_scope)
        return false;
    float position = 0;
    if (!m_scope->GetCursorPos(static_cast<unsigned>(n), position))
        return false;
    const int d = PixelX(position) - px;
    return d * d <= 4;
}

// Starts at most one drag: a curve point in edit mode first, else a cursor line. Both branches
// return, so EditZiehen and GezogeneLinie are not started by the same press.
void CnScopeWndBase::OnLButtonDown(UINT flags, CPoint point) {
    if (!Aktiv || !GetSafeHwnd())
        return;
    const bool inside = ClientPunkt(point);
    DownX = point.x;
    DownY = point.y;
    if (!inside) {
        MausInnen = false;
        return;
    }
    PixelZuWert(point.x, point.y, MausWertX, MausWertY);
    MausWarInnen = true;
    VorherX = MausWertX;
    VorherY = MausWertY;
    // With Ctrl held the point search is skipped, which lets a cursor line be grabbed in edit mode
    // even where a curve is near.
    if (m_scope && m_scope->InEditMode() && !(flags & MK_CONTROL)) {
        EditPunkt = -1;
        double distance = 0;
        unsigned index = 0;
        // Passing the index selects the point tolerances of KurveSuchen instead of the diagonal
        // limit, since a single point is to be dragged.
        if (const CnScopeCurve* curve = KurveSuchen(MausWertX, MausWertY, distance, &index, false)) {
            EditPunkt = static_cast<int>(index);
            EditKurve = curve->Id;
            EditZiehen = true;
            CursorZiehenBeginnen((flags & MK_SHIFT) ? 177 : 176);
            return;
        }
    }
    for (int n = 0; n < 2; ++n) {
        if (CursorNahe(n, point.x)) {
            GezogeneLinie = n;
            CursorZiehenBeginnen(207);
            return;
        }
    }
    Default();
}

void CnScopeWndBase::OnLButtonUp(UINT flags, CPoint) {
    if (!Aktiv || !GetSafeHwnd())
        return;
    // Ctrl at release reports the edit with 0; Shift asks for the y grid to be applied to a
    // polygon's values.
    if (EditZiehen)
        EditZiehenBeenden(!(flags & MK_CONTROL), (flags & MK_SHIFT) != 0);
    if (GezogeneLinie >= 0) {
        PaneCursorWiederherstellen();
        const int line = GezogeneLinie;
        // Cleared before the scope is told, so that anything it triggers finds no drag in
        // progress. The reported position is that of the last move or press, as the release point
        // is not evaluated.
        GezogeneLinie = -1;
        if (m_scope)
            m_scope->CursorbewegungMelden(static_cast<unsigned>(line), MausWertX, true);
    }
    Default();
}

void CnScopeWndBase::GitterFangen(float& x, float& y) const {
    if (!m_scope)
        return;
    const float gx = m_scope->EditGitterX;
    const float gy = m_scope->EditGitterY;
    if (gx > 0)
        x = static_cast<float>(static_cast<int>(x / gx + 0.5f)) * gx;
    if (gy > 0)
        y = static_cast<float>(static_cast<int>(y / gy + 0.5f)) * gy;
}

void CnScopeWndBase::EditPunktZiehen(UINT flags) {
    // The curve is looked up by number at every step instead of keeping a pointer, so a curve
    // removed during the drag simply ends it.
    const CnScopeCurve* curve = m_scope ? m_scope->FindeKurve(EditKurve) : nullptr;
    if (!curve || !curve->Daten) {
        EditZiehenBeenden(false, false);
        return;
    }
    float x = MausWertX;
    float y = MausWertY;
    GitterFangen(x, y);
    CVisDataItem* item = curve->Daten;
    if (flags & MK_SHIFT) {
        // Shift moves the whole curve by the change since the last step. With a y grid of 0.5, a
        // last step at 1.0 and the mouse at 1.3, y snaps to 1.5 and the curve rises by 0.5.
        item->AddOffset(y - VorherY, CVisDataItem::daY);
    } else if (item->DtIsVector()) {
        // Free-hand drawing: a straight segment from where the last step ended.
        CVisDataHelper::BuildLineSegment(static_cast<CVisDataVector*>(item), VorherX, x, VorherY, y,
                                         CVisDataHelper::calcReplace);
    } else if (item->DtIsPolygon() && EditPunkt >= 0) {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->MovePoint(static_cast<unsigned>(EditPunkt), x, y);
        // Tidying can change the point order, so the dragged point's index is fetched again by its
        // x; otherwise the next step could move another point.
        if (polygon->PolygonTidy(0, 1))
            EditPunkt = static_cast<int>(polygon->GetIndex(x));
    }
    // The step ends at the snapped position.
    MausWertX = x;
    MausWertY = y;
    // Erases the background as well, because the curve has left its former pixels.
    Invalidate(TRUE);
}

// Common end of an edit drag, for release, leaving the pane and a vanished curve. It restores the
// cursor and posts the curve number with 1 or 0, so the parent handles the message after this one
// is done.
void CnScopeWndBase::EditZiehenBeenden(bool commit, bool snapY) {
    EditZiehen = false;
    const CnScopeCurve* curve = m_scope ? m_scope->FindeKurve(EditKurve) : nullptr;
    const float step = m_scope ? m_scope->EditGitterY : 0.f;
    // Applies the y grid to every point of the polygon, not just the dragged one; vectors are left
    // as drawn.
    if (commit && snapY && step > 0 && curve && curve->Daten && curve->Daten->DtIsPolygon()) {
        auto* polygon = static_cast<CVisDataPolygon*>(curve->Daten);
        for (unsigned i = 0; i < polygon->NPoints(); ++i)
            polygon->SetValue(i, static_cast<float>(static_cast<int>(polygon->Value(i) / step + 0.5f)) * step);
    }
    PaneCursorWiederherstellen();
    if (m_scope)
        m_scope->PostMessageToParentView(MeldungKurveEditiert, EditKurve, commit ? 1 : 0);
    // Reset only after the message has taken the number. Numbers given out by the list start at 1,
    // so -1 matches no curve.
    EditKurve = -1;
}

void CnScopeWndBase::OnRButtonDown(UINT flags, CPoint point) {
    // Works on a copy, since TrackPopupMenu below needs the original screen coordinates.
    CPoint client = point;
    if (!ClientPunkt(client))
        return;
    KontextX = client.x;
    KontextY = client.y;
    if (flags & MK_CONTROL) {
        CursorUmschalten(flags);
        return;
    }
    CMenu menu;
    CMenu* popup = nullptr;
    // Shift brings up the normal menu in edit mode too. If the edit menu finds no curve near the
    // point, no menu appears.
    const bool made = m_scope && m_scope->InEditMode() && !(flags & MK_SHIFT) ? EditMenueErstellen(menu, popup)
                                                                              : KontextMenueErstellen(menu, popup);
    if (made && popup)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    Default();
}

// The popup is a submenu of menu, so the caller's CMenu has to live until tracking has ended.
bool CnScopeWndBase::KontextMenueErstellen(CMenu& menu, CMenu*& popup) {
    popup = nullptr;
    if (!menu.LoadMenu(MenueNormal) || !(popup = menu.GetSubMenu(0)))
        return false;
    const bool statisch = m_scope && m_scope->StatischeKurven();
    // With a map attached the entry is greyed but ticked; with static curves alone it is greyed
    // and unticked.
    if (Karte || statisch) {
        popup->EnableMenuItem(BefehlSpektrogramm, MF_BYCOMMAND | MF_GRAYED);
        popup->CheckMenuItem(BefehlSpektrogramm, MF_BYCOMMAND | (Karte ? MF_CHECKED : MF_UNCHECKED));
    } else {
        popup->EnableMenuItem(BefehlSpektrogramm, MF_BYCOMMAND | MF_ENABLED);
        popup->CheckMenuItem(BefehlSpektrogramm, MF_BYCOMMAND | (Spektrogramm ? MF_CHECKED : MF_UNCHECKED));
    }
    const UINT items[2] = {BefehlCursor1, BefehlCursor2};
    const UINT texts[2] = {TextCursor1Entfernen, TextCursor2Entfernen};
    for (int n = 0; n < 2; ++n) {
        if (!CursorNahe(n, KontextX))
            continue;
        // Near a line the entry offers its removal under the same command id.
        // CursorBeiKontextpunkt repeats this test with the same KontextX, so text and action
        // agree. The tick follows afterwards because ModifyMenu replaces the item's state.
        popup->ModifyMenu(items[n], MF_BYCOMMAND | MF_STRING, items[n], Text(texts[n]));
        popup->CheckMenuItem(items[n], MF_BYCOMMAND | MF_CHECKED);
    }
    return true;
}

bool CnScopeWndBase::EditMenueErstellen(CMenu& menu, CMenu*& popup) {
    popup = nullptr;
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    double distance = 0;
    const CnScopeCurve* curve = KurveSuchen(x, y, distance, nullptr, false);
    if (!curve || !menu.LoadMenu(MenueEdit) || !(popup = menu.GetSubMenu(0)))
        return false;
    // The samples of a vector sit at fixed x positions, so the entry for a new point gets another
    // text and deleting is greyed.
    if (curve->Daten && curve->Daten->DtIsVector()) {
        popup->ModifyMenu(BefehlPunktHier, MF_BYCOMMAND | MF_STRING, BefehlPunktHier, Text(TextPunktHierhin));
        popup->EnableMenuItem(BefehlPunktLoeschen, MF_BYCOMMAND | MF_GRAYED);
    }
    unsigned index = 0;
    // The first search, by distance to the curve, decides whether the menu opens; this one, with
    // the point tolerances, decides whether a single point can be edited or deleted.
    if (!KurveSuchen(x, y, distance, &index, false)) {
        popup->EnableMenuItem(BefehlPunktLoeschen, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(BefehlPunktBearbeiten, MF_BYCOMMAND | MF_GRAYED);
    }
    return true;
}

void CnScopeWndBase::CursorUmschalten(UINT flags) {
    if (!m_scope)
        return;
    float position = 0;
    // Ctrl with Shift takes away whichever lines are placed.
    if (flags & MK_SHIFT) {
        for (unsigned n = 0; n < 2; ++n)
            if (m_scope->GetCursorPos(n, position))
                m_scope->CursorbewegungMelden(n, 0, false);
        return;
    }
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    if (!m_scope->GetCursorPos(0, position)) {
        m_scope->CursorbewegungMelden(0, x, true);
    } else if (CursorNahe(0, KontextX)) {
        m_scope->CursorbewegungMelden(0, 0, false);
    } else if (CursorNahe(1, KontextX)) {
        m_scope->CursorbewegungMelden(1, 0, false);
    } else {
        m_scope->CursorbewegungMelden(1, x, true);
    }
}

// Removes the line when the menu was opened on it, else places it at that point, which also moves
// a line standing elsewhere.
void CnScopeWndBase::CursorBeiKontextpunkt(int n) {
    if (!m_scope)
        return;
    if (CursorNahe(n, KontextX)) {
        m_scope->CursorbewegungMelden(static_cast<unsigned>(n), 0, false);
        return;
    }
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    m_scope->CursorbewegungMelden(static_cast<unsigned>(n), x, true);
}

void CnScopeWndBase::OnCursor1() { CursorBeiKontextpunkt(0); }

void CnScopeWndBase::OnCursor2() { CursorBeiKontextpunkt(1); }

void CnScopeWndBase::OnSpektrogramm() {
    SpektrogrammModusSetzen(!Spektrogramm);
    // The y labels of a spectrogram pane change with the mode.
    if (CnScaleArea* area = m_scope ? m_scope->Skala(1) : nullptr)
        area->SkalaBeschriften();
    Invalidate(TRUE);
}

void CnScopeWndBase::OnWelcheKurve() {
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    double distance = 0;
    // Uses KurveSuchen directly, so asking about a curve leaves EditKurve unchanged.
    if (const CnScopeCurve* curve = KurveSuchen(x, y, distance, nullptr, false); curve && m_scope)
        m_scope->KurvenInfoZeigen(curve, x);
}

// Sends the same message as a completed drag. EditKurve must already hold the number, which
// EditKurveWaehlen sets in the calling handlers.
void CnScopeWndBase::KurveEditiert(bool erase) {
    Invalidate(erase ? TRUE : FALSE);
    if (m_scope)
        m_scope->PostMessageToParentView(MeldungKurveEditiert, EditKurve, 1);
}

void CnScopeWndBase::OnPunktHier() {
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, nullptr));
    if (!item)
        return;
    // A vector keeps its length: the sample belonging to x takes the clicked y, without the grid.
    // A polygon gains a point at the snapped position and is then completed.
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        vector->SetAt(vector->GetIndex(x), y);
    } else if (item->DtIsPolygon()) {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        GitterFangen(x, y);
        polygon->AddPoint(x, y);
        polygon->PolygonCompleted(1);
    }
    KurveEditiert(false);
}

void CnScopeWndBase::OnPunktLoeschen() {
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    unsigned index = 0;
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, &index));
    if (!item)
        return;
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        int at = 0;
        const unsigned n = vector->DLen();
        // At least three samples are needed; below that, or with x outside the vector, nothing
        // changes and no message is sent.
        if (!vector->GetIndexValidate(x, at) || n < 3)
            return;
        const unsigned i = static_cast<unsigned>(at);
        // A sample cannot be taken out, so its neighbours replace its value. For 2, 9, 4, index 1
        // becomes (2 + 4) / 2 = 3, while index 0 takes the 9 next to it.
        const float value = i == 0       ? (*vector)[1]
                            : i == n - 1 ? (*vector)[n - 2]
                                         : ((*vector)[i - 1] + (*vector)[i + 1]) / 2;
        vector->SetAt(i, value);
    } else if (item->DtIsPolygon()) {
        static_cast<CVisDataPolygon*>(item)->DeletePoint(index);
    }
    KurveEditiert(true);
}

INT_PTR CnScopeWndBase::PunktDialogAusfuehren(CnPunktKoordinatenDialog& dialog) { return dialog.DoModal(); }

// Both branches check the found index before reading the point, and a cancelled dialog leaves data
// and parent untouched.
void CnScopeWndBase::OnPunktBearbeiten() {
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    unsigned index = 0;
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, &index));
    if (!item || !(item->DtIsVector() || item->DtIsPolygon()))
        return;
    CnPunktKoordinatenDialog dialog(this);
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        if (index >= vector->DLen())
            return;
        dialog.m_x = vector->GetPoint(index);
        dialog.m_y = (*vector)[index];
        dialog.GrenzenSetzen(vector->XRange().first, vector->XRange().second, vector->XDelta());
    } else {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        if (index >= polygon->NPoints())
            return;
        dialog.m_x = polygon->Point(index);
        dialog.m_y = polygon->Value(index);
    }
    if (PunktDialogAusfuehren(dialog) != IDOK)
        return;
    if (item->DtIsVector()) {
        // Only the value is written back, as the index fixes the sample's x. A polygon point below
        // takes both coordinates.
        static_cast<CVisDataVector*>(item)->SetAt(index, dialog.m_y);
    } else {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->MovePoint(index, dialog.m_x, dialog.m_y);
        polygon->PolygonCompleted(1);
    }
    KurveEditiert(true);
}

// Unlike OnPunktBearbeiten this starts from the snapped click position, and the x entered in the
// dialog selects the vector sample or places the new polygon point.
void CnScopeWndBase::OnPunktPlatzieren() {
    float x = 0, y = 0;
    PixelZuWert(KontextX, KontextY, x, y);
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, nullptr));
    if (!item || !(item->DtIsVector() || item->DtIsPolygon()))
        return;
    GitterFangen(x, y);
    CnPunktKoordinatenDialog dialog(this);
    dialog.m_x = x;
    dialog.m_y = y;
    if (PunktDialogAusfuehren(dialog) != IDOK)
        return;
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        vector->SetAt(vector->GetIndex(dialog.m_x), dialog.m_y);
    } else {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->AddPoint(dialog.m_x, dialog.m_y);
        polygon->PolygonCompleted(1);
    }
    KurveEditiert(true);
}

void CnScopeWndBase::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint client = point;
    if (!ClientPunkt(client)) {
        Default();
        return;
    }
    (void)flags;
    if (m_scope && m_scope->InEditMode()) {
        // OnPunktBearbeiten reads its position from these fields, so they have to be set before
        // the direct call.
        KontextX = client.x;
        KontextY = client.y;
        OnPunktBearbeiten();
    }
}

// Touch input does not reach the pane on this platform.
LRESULT CnScopeWndBase::OnTouch(WPARAM, LPARAM) { return 0; }

LRESULT CnScopeWndBase::OnTouchPanel(WPARAM, LPARAM) {
    CnTouchPaneDlg dialog(this);
    dialog.Run();
    return 1;
}

void CnScopeWndBase::OnGrafikSpeichern() {
    if (!GrafikSpeichernVorbereiten())
        return;
    // The dialog works on a copy of the name, so m_exportName keeps its value. The export runs
    // only after a confirmed path, because an empty one would mean the clipboard.
    CString path, name = m_exportName;
    if (GrafikDateinameAbfragenMitName(m_scope, path, name))
        GrafikExportieren(path);
}
