// Keys and wheel of the scope, cursor access and the notifications to the parent view.

#include "plot/ui/Scope.h"

#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/ScopePane.h"

#include <cmath>

// Returns whether the key was used, so that a host can pass the rest to its base class. Axis codes
// are bits: 1 is x, 2 is y and 4 is z, which makes 7 (1 + 2 + 4) all three. y and z actions mostly
// go to the focused pane, or to -1 when the y axis is global; x actions pass -1.
bool CnScope::Tastatursteuerung(unsigned key) {
    const int p = GlobaleYAchse ? -1 : FokusPane();
    switch (key) {
    case 27:  // Escape ends graphic editing in the panes in use, without taking the edited points
        if (EditModus)
            for (unsigned n = 0; n < AktivePanes && n < MaxPanes; ++n)
                Panes[n]->EditZiehenBeenden(false, false);
        // Escape counts as used only in edit mode; otherwise the host still gets it.
        return EditModus;
    case 12:
    case 36:
    case 101: AutoscaleAusfuehren(7, -1); return true;
    case 33: SkalaSchrittAusfuehren(2, -YTeilung, p); return true;
    case 34: SkalaSchrittAusfuehren(2, YTeilung, p); return true;
    case 35:
        SkalaPositionAusfuehren(1, 0);
        // The y position is a product of the current scale values: 10, 2 and 5 give 100. x goes to
        // 0 first.
        SkalaPositionAusfuehren(2, YPotenz * YMantisse * YTeilung);
        return true;
    case 37: SkalaSchrittAusfuehren(1, -1, -1); return true;
    case 38: SkalaSchrittAusfuehren(2, 1, p); return true;
    case 39: SkalaSchrittAusfuehren(1, 1, -1); return true;
    case 40: SkalaSchrittAusfuehren(2, -1, p); return true;
    case 65: SkalaSchrittAusfuehren(4, -1, p); return true;
    case 68: AutoscaleAusfuehren(4, p); return true;
    case 69: SkalaPositionAusfuehren(4, ZDatenMax); return true;
    // Several codes share an action because the keypad and the main keys report different ones. In
    // the zoom calls 0 zooms in and 1 zooms out, as with the wheel.
    case 73:
    case 190: SkalaZoomAusfuehren(1, 0, -1, false); return true;
    case 79:
    case 188: SkalaZoomAusfuehren(1, 1, -1, false); return true;
    case 81: SkalaSchrittAusfuehren(4, 1, p); return true;
    case 83: SkalaZoomAusfuehren(4, 1, p, false); return true;
    case 87: SkalaZoomAusfuehren(4, 0, p, false); return true;
    case 106:
    case 191: AutoscaleAusfuehren(2, p); return true;
    case 107:
    case 187:
    case 221: SkalaZoomAusfuehren(2, 0, p, false); return true;
    case 109:
    case 189:
    case 219: SkalaZoomAusfuehren(2, 1, p, false); return true;
    case 111: AutoscaleAusfuehren(1, -1); return true;
    default: return false;
    }
}

bool CnScope::MausradSteuerung(unsigned keyState, int towardsUser) {
    // The bits are MK_SHIFT (4) and MK_CONTROL (8). A state of 12 has both and zooms the x axis.
    const bool shift = keyState & 4;
    const bool ctrl = keyState & 8;
    const int p = GlobaleYAchse ? -1 : FokusPane();
    // Without Shift a visible z axis takes the wheel from the y axis.
    const int axis = shift ? 1 : (ZAchseSichtbar ? 4 : 2);
    const int pane = shift ? -1 : p;
    if (ctrl)
        SkalaZoomAusfuehren(axis, towardsUser ? 1 : 0, pane, false);
    else
        SkalaSchrittAusfuehren(axis, towardsUser ? -1 : 1, pane);
    return true;
}

bool CnScope::GetCursorPos(unsigned cursor, float& x) const {
    if (cursor > 1)
        return false;
    // x is written even when the cursor is not set, so callers must look at the result; a cursor
    // number above 1 leaves x untouched.
    x = CursorVerwalter.Position(static_cast<int>(cursor));
    return CursorVerwalter.IsSet(static_cast<int>(cursor));
}

void CnScope::SetCursorPos(unsigned cursor, float x, bool set) {
    if (cursor > 1)
        return;
    CursorVerwalter.CursorSetzen(static_cast<int>(cursor), x, set);
    // Live curves are repainted by their next data anyway.
    if (StaticCurvesOn || KurvenListe.IsEmpty())
        RepaintAllPanes();
}

void CnScope::CursorSetzen(int n, bool set, double position) {
    // The test is made on the signed number, before a negative one would turn into a large
    // unsigned value.
    if (n == 0 || n == 1)
        SetCursorPos(static_cast<unsigned>(n), static_cast<float>(position), set);
}

void CnScope::ShowCursorData() { CursorVerwalter.DialogZeigen(); }

void CnScope::DatenbeobachtungZeigen() {
    ShowCursorData();
    if (StaticCurvesOn)
        CursorVerwalter.CursorWerteAktualisieren(-1);
}

void CnScope::CursorbewegungMelden(unsigned cursor, float x, bool set) {
    // The position is stored before the notification goes out, so a receiver that calls
    // GetCursorPos reads the new state. The message itself carries only the cursor number and the
    // set flag, not x.
    SetCursorPos(cursor, x, set);
    if (CursorbewegungMeldenAn)
        Notify(kCursorMessage, cursor, set ? 1 : 0);
}

void CnScope::KurvenInfoZeigen(CnScopeCurve const* curve, float x) {
    if (!curve)
        return;
    if (WelcheKurveMelden) {
        // In this mode the message replaces the dialog. x is cut toward zero to fit the parameter:
        // 12.9 arrives as 12 and -3.7 as -3.
        Notify(kWhichCurveMessage, static_cast<uintptr_t>(curve->Id), static_cast<intptr_t>(std::trunc(x)));
        return;
    }
    // A curve may have no data; the dialog then gets the value 0 together with the null pointer.
    const float value = curve->Daten ? curve->Daten->GetValue(x) : 0.f;
    KurvenInfoDialog->Zeigen(curve->Id, curve->Daten, curve->ZusatzName, x, value);
}

void CnScope::PostMessageToParentView(unsigned message, int wParam, int lParam) {
    Notify(message, static_cast<uintptr_t>(wParam), lParam);
}
