#include "dialog-toolkit/ui/internal/TextWidth.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Window.h"

int facetta::TextWidth(CWnd& wnd, const CString& text) {
    CClientDC dc(&wnd);
    CFont* old = dc.SelectObject(wnd.GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}
