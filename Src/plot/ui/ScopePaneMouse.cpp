// The pane's mouse protocol: cursor lines placed, dragged and removed, curve points dragged,
// the context menus and their commands. The host forwards every mouse message in screen
// coordinates; the pane answers only for points inside its client area.

#include "plot/ui/PunktKoordinatenDialog.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeGraphicsFileDialog.h"
#include "plot/ui/ScopeParts.h"
#include "plot/ui/TouchPaneDlg.h"

#include "Sibrant/VisDataHelper.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <cmath>

// Turns mouse messages and menu commands into cursor line moves and curve edits for one pane. A
// press picks what the drag works on, a curve in edit mode or a cursor line, and keeps it in
// EditDragging with EditCurve and EditPoint, or in DraggedLine. Each move then applies one step
// measured from PreviousX and PreviousY, and the release or leaving the client area ends the drag.
// A right click or an edit-mode double click first stores its position in ContextX and ContextY,
// because the commands carry no position and read it from there. Finished edits are posted to the
// parent view with EditCurve.
BEGIN_MESSAGE_MAP(CnScopeWndBase, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_TOUCH, OnTouch)
ON_MESSAGE(CnScopeWndBase::kTouchPanelMessage, OnTouchPanel)
ON_COMMAND(CnScopeWndBase::CommandSpectrogram, OnSpectrogram)
ON_COMMAND(CnScopeWndBase::CommandWhichCurve, OnWhichCurve)
ON_COMMAND(CnScopeWndBase::CommandCursor1, OnCursor1)
ON_COMMAND(CnScopeWndBase::CommandCursor2, OnCursor2)
ON_COMMAND(CnScopeWndBase::CommandPointHere, OnPointHere)
ON_COMMAND(CnScopeWndBase::CommandDeletePoint, OnDeletePoint)
ON_COMMAND(CnScopeWndBase::CommandEditPoint, OnEditPoint)
ON_COMMAND(CnScopeWndBase::CommandPlacePoint, OnPlacePoint)
ON_COMMAND(CnScopeWndBase::CommandCopyGraphic, OnCopyGraphic)
ON_COMMAND(CnScopeWndBase::CommandSaveGraphic, OnSaveGraphic)
ON_COMMAND(CnScopeWndBase::CommandSaveTable, OnSaveTable)
END_MESSAGE_MAP()

namespace {

// Strings of the menus.
constexpr UINT TextPointHere = 48;
constexpr UINT TextRemoveCursor1 = 72;
constexpr UINT TextRemoveCursor2 = 73;

CVisDataItem* Daten(const CnScopeCurve* curve) { return curve ? curve->Daten : nullptr; }

}  // namespace

// Converts in place, even when the point turns out to lie outside, so callers that still need the
// screen position pass a copy. With an inactive pane or no window the point stays in screen
// coordinates and the answer is false.
bool CnScopeWndBase::ToClientPoint(CPoint& point) const {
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
    MouseInside = ToClientPoint(point);
    if (!MouseInside) {
        // MouseWasInside still holds the state of the previous message, so the leave handling runs
        // on the first point outside and not again for the ones after it.
        if (MouseWasInside)
            MausVerlassen();
        return;
    }
    PixelZuWert(point.x, point.y, MouseValueX, MouseValueY);
    MouseWasInside = true;
    if (EditDragging) {
        EditPunktZiehen(flags);
    } else {
        if (DraggedLine >= 0 && m_scope)
            m_scope->SetCursorPos(static_cast<unsigned>(DraggedLine), MouseValueX, true);
        if (m_scope && m_scope->StatischeKurven() && m_scope->MausPositionZeigen && DraggedLine < 0)
            Invalidate(FALSE);
    }
    // Must follow EditPunktZiehen, which replaces MouseValueX and MouseValueY with the snapped
    // position: the next step then starts exactly where this one ended.
    PreviousX = MouseValueX;
    PreviousY = MouseValueY;
}

void CnScopeWndBase::MausVerlassen() {
    MouseWasInside = false;
    // Takes the value under the button-down pixel, which is where a dragged line returns to below.
    PixelZuWert(DownX, DownY, PreviousX, PreviousY);
    if (EditDragging)
        EditZiehenBeenden(false, false);
    if (DraggedLine >= 0) {
        RestorePaneCursor();
        // The line goes back to where the drag began.
        if (m_scope)
            m_scope->SetCursorPos(static_cast<unsigned>(DraggedLine), PreviousX, true);
        DraggedLine = -1;
    }
    if (m_scope && m_scope->MausPositionZeigen && m_scope->StatischeKurven())
        Invalidate(FALSE);
}

// SetCursor returns the cursor shown so far, and PaneCursor holds it until RestorePaneCursor. A
// second start before that would overwrite it with the drag cursor. Numbers other than 177 and 176
// give the line cursor.
void CnScopeWndBase::BeginCursorDrag(int cursorResource) {
    HCURSOR cursor = cursorResource == 177 ? CursorPointShift : cursorResource == 176 ? CursorPoint : CursorLine;
    PaneCursor = ::SetCursor(cursor);
}

void CnScopeWndBase::RestorePaneCursor() { ::SetCursor(PaneCursor); }

// Hits within two pixels either side: with the line at pixel 100, a mouse at 102 gives 4 and
// counts, one at 103 gives 9 and does not. A line that is not set is never near.
bool CnScopeWndBase::IsCursorNear(int n, int px) const {
    if (!m_scope)
        return false;
    float position = 0;
    if (!m_scope->GetCursorPos(static_cast<unsigned>(n), position))
        return false;
    const int d = PixelX(position) - px;
    return d * d <= 4;
}

void CnScopeWndBase::OnLButtonDown(UINT flags, CPoint point) {
    if (!Aktiv || !GetSafeHwnd())
        return;
    const bool inside = ToClientPoint(point);
    DownX = point.x;
    DownY = point.y;
    if (!inside) {
        MouseInside = false;
        return;
    }
    PixelZuWert(point.x, point.y, MouseValueX, MouseValueY);
    MouseWasInside = true;
    PreviousX = MouseValueX;
    PreviousY = MouseValueY;
    // In edit mode a curve wins over a cursor line at the same place. Holding Ctrl skips the curve
    // search, so a line lying on a curve can still be grabbed.
    if (m_scope && m_scope->InEditMode() && !(flags & MK_CONTROL)) {
        EditPoint = -1;
        double distance = 0;
        unsigned index = 0;
        if (const CnScopeCurve* curve = KurveSuchen(MouseValueX, MouseValueY, distance, &index, false)) {
            EditPoint = static_cast<int>(index);
            EditCurve = curve->Id;
            EditDragging = true;
            BeginCursorDrag((flags & MK_SHIFT) ? 177 : 176);
            return;
        }
    }
    for (int n = 0; n < 2; ++n) {
        if (IsCursorNear(n, point.x)) {
            DraggedLine = n;
            BeginCursorDrag(207);
            return;
        }
    }
    Default();
}

void CnScopeWndBase::OnLButtonUp(UINT flags, CPoint) {
    if (!Aktiv || !GetSafeHwnd())
        return;
    // Ctrl on release ends the drag without commit, and Shift asks for the Y values to be rounded
    // to the grid. The release point itself is ignored; what counts is the last move.
    if (EditDragging)
        EditZiehenBeenden(!(flags & MK_CONTROL), (flags & MK_SHIFT) != 0);
    if (DraggedLine >= 0) {
        RestorePaneCursor();
        // The number is copied and DraggedLine cleared before the report, so whatever the report
        // sets off finds no drag in progress.
        const int line = DraggedLine;
        DraggedLine = -1;
        if (m_scope)
            m_scope->CursorbewegungMelden(static_cast<unsigned>(line), MouseValueX, true);
    }
    Default();
}

void CnScopeWndBase::SnapToGrid(float& x, float& y) const {
    if (!m_scope)
        return;
    const float gx = m_scope->EditGitterX;
    const float gy = m_scope->EditGitterY;
    // Adding 0.5 before the cast rounds a positive value to the nearest step: with a grid of 0.5,
    // 1.3 gives 2.6 + 0.5 = 3.1, cut to 3, so 1.5. A step of zero or less leaves that axis
    // unsnapped.
    if (gx > 0)
        x = static_cast<float>(static_cast<int>(x / gx + 0.5f)) * gx;
    if (gy > 0)
        y = static_cast<float>(static_cast<int>(y / gy + 0.5f)) * gy;
}

void CnScopeWndBase::EditPunktZiehen(UINT flags) {
    // The curve is looked up by its id at every step instead of being held as a pointer, so a drag
    // ends cleanly once the scope no longer finds it.
    const CnScopeCurve* curve = m_scope ? m_scope->FindeKurve(EditCurve) : nullptr;
    if (!curve || !curve->Daten) {
        EditZiehenBeenden(false, false);
        return;
    }
    float x = MouseValueX;
    float y = MouseValueY;
    SnapToGrid(x, y);
    CVisDataItem* item = curve->Daten;
    // Shift moves the whole curve by the change in Y since the last step. With a grid of 1, a
    // press at 2.3 and a move to 2.6 snaps to 3 and adds 0.7; a further move to 3.2 snaps to 3
    // again and adds 0.
    if (flags & MK_SHIFT) {
        item->AddOffset(y - PreviousY, CVisDataItem::daY);
    } else if (item->DtIsVector()) {
        // Free-hand drawing: a straight segment from where the last step ended.
        CVisDataHelper::BuildLineSegment(static_cast<CVisDataVector*>(item), PreviousX, x, PreviousY, y,
                                         CVisDataHelper::calcReplace);
    } else if (item->DtIsPolygon() && EditPoint >= 0) {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->MovePoint(static_cast<unsigned>(EditPoint), x, y);
        // Tidying can change the order or number of points, so the dragged point is found again by
        // its x before the next step uses EditPoint.
        if (polygon->PolygonTidy(0, 1))
            EditPoint = static_cast<int>(polygon->GetIndex(x));
    }
    // The step ends at the snapped position.
    MouseValueX = x;
    MouseValueY = y;
    Invalidate(TRUE);
}

void CnScopeWndBase::EditZiehenBeenden(bool commit, bool snapY) {
    EditDragging = false;
    const CnScopeCurve* curve = m_scope ? m_scope->FindeKurve(EditCurve) : nullptr;
    const float step = m_scope ? m_scope->EditGitterY : 0.f;
    // Rounds every Y value of the polygon, not just the dragged point. Without commit, or for
    // vectors, the data stays as the drag steps left it.
    if (commit && snapY && step > 0 && curve && curve->Daten && curve->Daten->DtIsPolygon()) {
        auto* polygon = static_cast<CVisDataPolygon*>(curve->Daten);
        for (unsigned i = 0; i < polygon->NPoints(); ++i)
            polygon->SetValue(i, static_cast<float>(static_cast<int>(polygon->Value(i) / step + 0.5f)) * step);
    }
    RestorePaneCursor();
    if (m_scope)
        m_scope->PostMessageToParentView(kCurveEditedMessage, EditCurve, commit ? 1 : 0);
    // Cleared only now, because the lookup above and the posted message both need the id.
    EditCurve = -1;
}

void CnScopeWndBase::OnRButtonDown(UINT flags, CPoint point) {
    // TrackPopupMenu wants screen coordinates, so point stays unconverted and only the copy
    // becomes client coordinates.
    CPoint client = point;
    if (!ToClientPoint(client))
        return;
    ContextX = client.x;
    ContextY = client.y;
    if (flags & MK_CONTROL) {
        CursorUmschalten(flags);
        return;
    }
    CMenu menu;
    CMenu* popup = nullptr;
    // Shift brings up the normal menu in edit mode too. EditMenueErstellen fails when no curve is
    // near the click, and then no menu appears at all.
    const bool made = m_scope && m_scope->InEditMode() && !(flags & MK_SHIFT) ? EditMenueErstellen(menu, popup)
                                                                              : KontextMenueErstellen(menu, popup);
    if (made && popup)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    Default();
}

bool CnScopeWndBase::KontextMenueErstellen(CMenu& menu, CMenu*& popup) {
    popup = nullptr;
    if (!menu.LoadMenu(kNormalMenuId) || !(popup = menu.GetSubMenu(0)))
        return false;
    const bool isStatic = m_scope && m_scope->StatischeKurven();
    // The item is greyed while a map is attached or the curves are static, and an attached map
    // shows it ticked whatever Spectrogram says.
    if (MapAttached || isStatic) {
        popup->EnableMenuItem(CommandSpectrogram, MF_BYCOMMAND | MF_GRAYED);
        popup->CheckMenuItem(CommandSpectrogram, MF_BYCOMMAND | (MapAttached ? MF_CHECKED : MF_UNCHECKED));
    } else {
        popup->EnableMenuItem(CommandSpectrogram, MF_BYCOMMAND | MF_ENABLED);
        popup->CheckMenuItem(CommandSpectrogram, MF_BYCOMMAND | (Spectrogram ? MF_CHECKED : MF_UNCHECKED));
    }
    const UINT items[2] = {CommandCursor1, CommandCursor2};
    const UINT texts[2] = {TextRemoveCursor1, TextRemoveCursor2};
    for (int n = 0; n < 2; ++n) {
        if (!IsCursorNear(n, ContextX))
            continue;
        // ModifyMenu replaces the item, so the tick has to be set after it. CursorAtContextPoint
        // repeats the same nearness test, which keeps the removal text and the action in step.
        popup->ModifyMenu(items[n], MF_BYCOMMAND | MF_STRING, items[n], platform::LoadLibraryString(texts[n]));
        popup->CheckMenuItem(items[n], MF_BYCOMMAND | MF_CHECKED);
    }
    return true;
}

bool CnScopeWndBase::EditMenueErstellen(CMenu& menu, CMenu*& popup) {
    popup = nullptr;
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    double distance = 0;
    const CnScopeCurve* curve = KurveSuchen(x, y, distance, nullptr, false);
    if (!curve || !menu.LoadMenu(kEditMenuId) || !(popup = menu.GetSubMenu(0)))
        return false;
    if (curve->Daten && curve->Daten->DtIsVector()) {
        popup->ModifyMenu(CommandPointHere, MF_BYCOMMAND | MF_STRING, CommandPointHere,
                          platform::LoadLibraryString(TextPointHere));
        popup->EnableMenuItem(CommandDeletePoint, MF_BYCOMMAND | MF_GRAYED);
    }
    unsigned index = 0;
    // Deleting and editing work on a point index, so both are greyed when the search that asks for
    // one finds nothing.
    if (!KurveSuchen(x, y, distance, &index, false)) {
        popup->EnableMenuItem(CommandDeletePoint, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(CommandEditPoint, MF_BYCOMMAND | MF_GRAYED);
    }
    return true;
}

void CnScopeWndBase::CursorUmschalten(UINT flags) {
    if (!m_scope)
        return;
    float position = 0;
    if (flags & MK_SHIFT) {
        for (unsigned n = 0; n < 2; ++n)
            if (m_scope->GetCursorPos(n, position))
                m_scope->CursorbewegungMelden(n, 0, false);
        return;
    }
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    if (!m_scope->GetCursorPos(0, position)) {
        m_scope->CursorbewegungMelden(0, x, true);
    } else if (IsCursorNear(0, ContextX)) {
        m_scope->CursorbewegungMelden(0, 0, false);
    } else if (IsCursorNear(1, ContextX)) {
        m_scope->CursorbewegungMelden(1, 0, false);
    } else {
        m_scope->CursorbewegungMelden(1, x, true);
    }
}

void CnScopeWndBase::CursorAtContextPoint(int n) {
    if (!m_scope)
        return;
    if (IsCursorNear(n, ContextX)) {
        m_scope->CursorbewegungMelden(static_cast<unsigned>(n), 0, false);
        return;
    }
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    m_scope->CursorbewegungMelden(static_cast<unsigned>(n), x, true);
}

void CnScopeWndBase::OnCursor1() { CursorAtContextPoint(0); }

void CnScopeWndBase::OnCursor2() { CursorAtContextPoint(1); }

void CnScopeWndBase::OnSpectrogram() {
    SpektrogrammModusSetzen(!Spectrogram);
    // The y labels of a spectrogram pane change with the mode.
    if (CnScaleArea* area = m_scope ? m_scope->ScaleArea(1) : nullptr)
        area->SkalaBeschriften();
    Invalidate(TRUE);
}

void CnScopeWndBase::OnWhichCurve() {
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    double distance = 0;
    if (const CnScopeCurve* curve = KurveSuchen(x, y, distance, nullptr, false); curve && m_scope)
        m_scope->KurvenInfoZeigen(curve, x);
}

void CnScopeWndBase::CurveEdited(bool erase) {
    Invalidate(erase ? TRUE : FALSE);
    // EditCurve must already name the edited curve here; the end of a drag leaves -1 in it.
    if (m_scope)
        m_scope->PostMessageToParentView(kCurveEditedMessage, EditCurve, 1);
}

void CnScopeWndBase::OnPointHere() {
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, nullptr));
    if (!item)
        return;
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        // A vector has fixed sample positions, so no point is added: the sample at x takes the
        // clicked y, without grid snapping.
        vector->SetAt(vector->GetIndex(x), y);
    } else if (item->DtIsPolygon()) {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        SnapToGrid(x, y);
        polygon->AddPoint(x, y);
        polygon->PolygonCompleted(1);
    }
    CurveEdited(false);
}

void CnScopeWndBase::OnDeletePoint() {
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    unsigned index = 0;
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, &index));
    if (!item)
        return;
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        int at = 0;
        const unsigned n = vector->DLen();
        // An x without a valid sample, or a vector of fewer than three samples, changes nothing
        // and posts no message.
        if (!vector->GetIndexValidate(x, at) || n < 3)
            return;
        const unsigned i = static_cast<unsigned>(at);
        // A vector keeps its length, so the sample is flattened instead of removed: an inner one
        // becomes the mean of its neighbours, an end one copies its only neighbour. In 2, 9, 4,
        // deleting the middle gives 3 and deleting the first gives 9.
        const float value = i == 0       ? (*vector)[1]
                            : i == n - 1 ? (*vector)[n - 2]
                                         : ((*vector)[i - 1] + (*vector)[i + 1]) / 2;
        vector->SetAt(i, value);
    } else if (item->DtIsPolygon()) {
        static_cast<CVisDataPolygon*>(item)->DeletePoint(index);
    }
    CurveEdited(true);
}

INT_PTR CnScopeWndBase::RunPointDialog(CnPunktKoordinatenDialog& dialog) { return dialog.DoModal(); }

void CnScopeWndBase::OnEditPoint() {
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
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
    if (RunPointDialog(dialog) != IDOK)
        return;
    if (item->DtIsVector()) {
        // Only the y of the dialog is used for a vector, since the sample's x follows from its
        // index. A polygon point takes both.
        static_cast<CVisDataVector*>(item)->SetAt(index, dialog.m_y);
    } else {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->MovePoint(index, dialog.m_x, dialog.m_y);
        polygon->PolygonCompleted(1);
    }
    CurveEdited(true);
}

void CnScopeWndBase::OnPlacePoint() {
    float x = 0, y = 0;
    PixelZuWert(ContextX, ContextY, x, y);
    CVisDataItem* item = Daten(EditKurveWaehlen(x, y, nullptr));
    if (!item || !(item->DtIsVector() || item->DtIsPolygon()))
        return;
    // Snapping applies to the values the dialog starts with; what the user enters is taken as
    // typed.
    SnapToGrid(x, y);
    CnPunktKoordinatenDialog dialog(this);
    dialog.m_x = x;
    dialog.m_y = y;
    if (RunPointDialog(dialog) != IDOK)
        return;
    if (item->DtIsVector()) {
        auto* vector = static_cast<CVisDataVector*>(item);
        vector->SetAt(vector->GetIndex(dialog.m_x), dialog.m_y);
    } else {
        auto* polygon = static_cast<CVisDataPolygon*>(item);
        polygon->AddPoint(dialog.m_x, dialog.m_y);
        polygon->PolygonCompleted(1);
    }
    CurveEdited(true);
}

void CnScopeWndBase::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint client = point;
    if (!ToClientPoint(client)) {
        Default();
        return;
    }
    (void)flags;
    if (m_scope && m_scope->InEditMode()) {
        // OnEditPoint reads the context point, so the double click has to store its own position
        // there first.
        ContextX = client.x;
        ContextY = client.y;
        OnEditPoint();
    }
}

// Touch input does not reach the pane on this platform.
LRESULT CnScopeWndBase::OnTouch(WPARAM, LPARAM) { return 0; }

LRESULT CnScopeWndBase::OnTouchPanel(WPARAM, LPARAM) {
    CnTouchPaneDlg dialog(this);
    dialog.Run();
    return 1;
}

void CnScopeWndBase::OnSaveGraphic() {
    if (!PrepareSaveGraphic())
        return;
    // The dialog gets a copy of the proposed name, so m_exportName keeps its value whatever is
    // chosen.
    CString path, name = m_exportName;
    if (GrafikDateinameAbfragenMitName(m_scope, path, name))
        GrafikExportieren(path);
}
