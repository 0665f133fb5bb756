#pragma once
// What the basic controls share: item text search and copy for the list and combo boxes, owner
// drawing, and the control-message shorthands of the control classes. Internal to platform/ui.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/internal/Peer.h"

#include <QPalette>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace platform::ui {

// ---- Peers ----

// Statics without SS_NOTIFY answer WM_NCHITTEST with HTTRANSPARENT and let Qt's mouse events
// through to the widget below.
LRESULT StaticHitTest(DWORD style);
void LetHitsThrough(WndPeer& peer, DWORD style);

// Case-insensitive prefix or exact search from the item after `start`, wrapping around, as
// the list and combo boxes search.
int FindText(const QStringList& items, int start, const QString& text, bool exact);
// The order of sorted lists: letter case ignored; punctuation, symbols and blanks before
// digits, digits before letters; then by character code. Negative, 0 or positive.
int CompareForSorting(const QString& a, const QString& b);
// Where a sorted list places a new text: after the equal ones, case-insensitively.
int SortedPosition(const QStringList& items, const QString& text);
// Copies text to the wide buffer of a message (when not null); returns its length.
LRESULT CopyText(const QString& text, LPARAM buffer);
// The wide text a message carries in lParam.
QString TextArg(LPARAM lParam);
// A WM_PAINT of an owner-drawn control: its parent draws it through WM_DRAWITEM (or the
// control's own DrawItem) on the control's backing image. Always true (the message is handled).
bool DrawByOwner(WndPeer& peer, UINT type, UINT state);
// The colours the parent chooses for a control's text field on a paint (WM_CTLCOLOREDIT or
// WM_CTLCOLORSTATIC as `message`, the control's window as the control): background and, when
// the parent changed it, the text colour. No brush gives the standard palette.
QPalette ParentFieldPalette(HWND control, UINT message);
// Gives `widget` (and `alsoTo`, e.g. its viewport) the palette ParentFieldPalette chooses for
// `control` before a paint, unless it has it already; nothing when `widget` is null or the
// control has no parent.
void ApplyParentPalette(QWidget* widget, HWND control, UINT message, QWidget* alsoTo = nullptr);

// ---- Control classes ----

namespace control {

inline LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }
inline WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }

// The text of a list or combo item; empty for an invalid index.
inline CString ItemText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = ::SendMessageW(hwnd, lengthMessage, Index(index), 0);
    if (length < 0)
        return CString();
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(hwnd, textMessage, Index(index), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.c_str());
}

// A WM_DRAWITEM the parent left alone: the owner-drawn control paints itself.
template <class Control>
BOOL DrawItemOf(Control& control, LPARAM lParam, LRESULT* pResult) {
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

}  // namespace control
}  // namespace platform::ui

// A control message to this control.
#define SEND(message, wParam, lParam) ::SendMessageW(m_hWnd, message, wParam, lParam)
