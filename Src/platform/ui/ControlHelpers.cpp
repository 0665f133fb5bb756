// Helpers the basic controls share.

#include "platform/ui/internal/ControlHelpers.h"
#include "platform/ui/SortedText.h"

#include <algorithm>

#include <QWidget>

namespace platform::ui {

// Case-insensitive prefix or exact search from the item after `start`, wrapping around, as
// the list and combo boxes search.
int FindText(const QStringList& items, int start, const QString& text, bool exact) {
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return -1;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const bool match =
            exact ? items[i].compare(text, Qt::CaseInsensitive) == 0 : items[i].startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

namespace {
// Sorting ranks of a character as the system's sorted lists have them: punctuation, symbols
// and blanks before digits, digits before letters.
int SortRank(QChar c) { return c.isLetter() ? 2 : (c.isDigit() ? 1 : 0); }
}  // namespace

int CompareForSorting(const QString& a, const QString& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = a[i].toCaseFolded(), y = b[i].toCaseFolded();
        if (x == y)
            continue;
        const int rankX = SortRank(x), rankY = SortRank(y);
        if (rankX != rankY)
            return rankX < rankY ? -1 : 1;
        return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareSortedItemText(LPCWSTR a, LPCWSTR b) { return CompareForSorting(ToQString(a), ToQString(b)); }

// Where a sorted list places a new text: after the equal ones, case-insensitively.
int SortedPosition(const QStringList& items, const QString& text) {
    auto at = std::upper_bound(items.begin(), items.end(), text,
                               [](const QString& a, const QString& b) { return CompareForSorting(a, b) < 0; });
    return static_cast<int>(at - items.begin());
}

LRESULT CopyText(const QString& text, LPARAM buffer) {
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    const std::wstring wide = text.toStdWString();
    if (out) {
        std::copy(wide.begin(), wide.end(), out);
        out[wide.size()] = L'\0';
    }
    return static_cast<LRESULT>(wide.size());
}

QString TextArg(LPARAM lParam) { return ToQString(reinterpret_cast<LPCWSTR>(lParam)); }

QPalette ParentFieldPalette(HWND control, UINT message) {
    QPalette palette;
    const HWND parent = ::GetParent(control);
    if (!parent)
        return palette;
    // A memory DC: releasing a window DC shows the control's backing again, and this runs
    // before every paint, so a window DC would keep the control repainting.
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const COLORREF defaultText = ::GetTextColor(dc);
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    const COLORREF text = ::GetTextColor(dc);
    ::DeleteDC(dc);
    LOGBRUSH logBrush{};
    if (brush && ::GetObjectW(brush, sizeof logBrush, &logBrush) == sizeof logBrush) {
        const QColor back(GetRValue(logBrush.lbColor), GetGValue(logBrush.lbColor), GetBValue(logBrush.lbColor));
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, back);
        if (text != defaultText)
            palette.setColor(QPalette::Text, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
    }
    return palette;
}

void ApplyParentPalette(QWidget* widget, HWND control, UINT message, QWidget* alsoTo) {
    if (!widget || !::GetParent(control))
        return;
    const QPalette palette = ParentFieldPalette(control, message);
    if (widget->palette() == palette && widget->palette().resolveMask() == palette.resolveMask())
        return;
    widget->setPalette(palette);
    if (alsoTo)
        alsoTo->setPalette(palette);
}

// A WM_PAINT of an owner-drawn control: its parent draws it through WM_DRAWITEM (or the
// control's own DrawItem) on the control's backing image. Always true (the message is handled).
bool DrawByOwner(WndPeer& peer, UINT type, UINT state) {
    const HWND hwnd = peer.Handle();
    PAINTSTRUCT ps{};
    ::BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = type;
    draw.CtlID = static_cast<UINT>(peer.ControlId());
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = hwnd;
    draw.hDC = ps.hdc;
    ::GetClientRect(hwnd, &draw.rcItem);
    if (HWND parent = ::GetParent(hwnd))
        ::SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    ::EndPaint(hwnd, &ps);
    return true;
}

}  // namespace platform::ui
