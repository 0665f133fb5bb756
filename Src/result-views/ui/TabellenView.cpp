#include "result-views/ui/TabellenView.h"

#include "result-views/ui/internal/PreparePrinting.h"
#include "result-views/ui/RavelinLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/Dc.h"
#include "platform/ui/ViewPrinting.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CTabellenView, CListView)

BEGIN_MESSAGE_MAP(CTabellenView, CListView)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CTabellenView::CTabellenView() = default;

CTabellenView::~CTabellenView() = default;

wchar_t* CTabellenView::NaechstesElement(wchar_t* position) {
    while (*position && *position != L'|')
        ++position;
    return position;
}

void CTabellenView::SetzeSpaltentitel(const wchar_t* titles) {
    m_title.reset();
    m_titleText.reset();
    const size_t length = std::wcslen(titles);
    m_titleText = std::make_unique<wchar_t[]>(length + 1);
    std::wmemcpy(m_titleText.get(), titles, length + 1);
    m_columns = 1;
    for (size_t i = 0; i < length; ++i)
        m_columns += titles[i] == L'|' ? 1 : 0;
    m_title = std::make_unique<wchar_t*[]>(static_cast<size_t>(m_columns));
    m_title[0] = m_titleText.get();
    wchar_t* p = m_titleText.get();
    for (int i = 1; i < m_columns; ++i) {
        p = NaechstesElement(p);
        *p = L'\0';
        m_title[static_cast<size_t>(i)] = ++p;
    }
}

const wchar_t* CTabellenView::ColumnTitle(int column) const {
    return column >= 0 && column < m_columns ? m_title[static_cast<size_t>(column)] : nullptr;
}

void CTabellenView::BildeSpalten(const int* widths) {
    if (m_columns == 0)
        return;
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < m_columns; ++i) {
        const wchar_t* title = m_title[static_cast<size_t>(i)];
        const int width = widths ? widths[i] : 20 * static_cast<int>(std::wcslen(title));
        list.InsertColumn(i == 0 ? 1 : i + 1, title, i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, width, i);
    }
    Invalidate();
}

wchar_t* CTabellenView::SplitOffKey(wchar_t* row) {
    wchar_t* end = NaechstesElement(row);
    if (!*end)
        return nullptr;
    *end = L'\0';
    return end + 1;
}

void CTabellenView::FillCells(int item, wchar_t* rest) {
    CListCtrl& list = GetListCtrl();
    for (int i = 1; rest && i < m_columns && *rest && *rest != L'|'; ++i) {
        wchar_t* end = NaechstesElement(rest);
        wchar_t* next = nullptr;
        if (*end) {
            *end = L'\0';
            next = end + 1;
        }
        list.SetItemText(item, i, rest);
        rest = next;
    }
}

void CTabellenView::ZeileEinfuegen(wchar_t* row, int image, unsigned long data) {
    if (m_columns == 0 || !row || !*row)
        return;
    wchar_t* rest = SplitOffKey(row);
    const int item =
        GetListCtrl().InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 0, row, 0, 0, image, static_cast<LPARAM>(data));
    if (item >= 0)
        FillCells(item, rest);
}

int CTabellenView::ZeileFinden(const wchar_t* key) const {
    CListCtrl& list = GetListCtrl();
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        if (list.GetItemText(i, 0).CompareNoCase(key) == 0)
            return i;
    return -1;
}

void CTabellenView::ZeileAendern(wchar_t* row, int image) {
    wchar_t* rest = SplitOffKey(row);
    const int item = ZeileFinden(row);
    if (item < 0)
        return;
    if (image >= 0)
        GetListCtrl().SetItem(item, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
    FillCells(item, rest);
}

void CTabellenView::ZeileLoeschen(const wchar_t* key) {
    const int item = ZeileFinden(key);
    if (item >= 0)
        GetListCtrl().DeleteItem(item);
}

void CTabellenView::CreatePictures() {
    // Six 20 x 20 pictures on magenta, the transparent colour.
    CClientDC screen(this);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&screen, 120, 20);
    CBitmap* previous = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 120, 20, RGB(255, 0, 255));
    auto disc = [&dc](int index, COLORREF color) {
        CBrush brush(color);
        CBrush* b = dc.SelectObject(&brush);
        dc.Ellipse(index * 20 + 2, 2, index * 20 + 18, 18);
        dc.SelectObject(b);
    };
    auto symbol = [&dc](int index, const wchar_t* text, COLORREF color) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(color);
        CRect r(index * 20, 0, index * 20 + 20, 20);
        dc.DrawText(text, -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    disc(PictureOk, RGB(0, 170, 0));
    symbol(PictureOk, L"\u2713", RGB(255, 255, 255));
    disc(PictureError, RGB(210, 0, 0));
    symbol(PictureError, L"!", RGB(255, 255, 255));
    disc(PictureOkCyan, RGB(0, 190, 190));
    symbol(PictureOkCyan, L"\u2713", RGB(255, 255, 255));
    symbol(PictureQuestion, L"?", RGB(128, 128, 0));
    symbol(PictureArrow, L"\u2192", RGB(0, 0, 200));
    dc.SelectObject(previous);
    m_pictures.Create(20, 20, ILC_COLOR32 | ILC_MASK, 6, 0);
    m_pictures.Add(&strip, RGB(255, 0, 255));
}

BOOL CTabellenView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= LVS_REPORT;
    return CListView::PreCreateWindow(cs);
}

int CTabellenView::OnCreate(LPCREATESTRUCT lpcs) {
    CSwitchResourceDefault resources(RavelinInstance());
    lpcs->style |= LVS_REPORT;
    ModifyStyle(0, LVS_REPORT);
    if (CListView::OnCreate(lpcs) == -1)
        return -1;
    CreatePictures();
    GetListCtrl().SetImageList(&m_pictures, LVSIL_SMALL);
    return 0;
}

void CTabellenView::OnDruckeJetzt() {
    m_printNow = TRUE;
    OnFilePrint();
    m_printNow = FALSE;
}

BOOL CTabellenView::OnPreparePrinting(CPrintInfo* pInfo) { return PreparePrinting(*this, pInfo, m_printNow != FALSE); }

void CTabellenView::OnPrepareDC(CDC* pDC, void* pInfo) {
    if (auto* info = static_cast<CPrintInfo*>(pInfo)) {
        info->m_rectDraw.left += 250;
        info->m_rectDraw.top += 220;
        info->m_rectDraw.bottom -= 220;
        if (info->m_nCurPage == info->GetMinPage())
            m_nextLine = 0;
        else
            info->m_bContinuePrinting = m_nextLine < GetListCtrl().GetItemCount();
        m_firstLine = m_nextLine;
    }
    CListView::OnPrepareDC(pDC, pInfo);
}

void CTabellenView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    pDC->OffsetViewportOrg(250, 220);
    const int l = pDC->GetTextExtent(L"ly", 2).cy * 6 / 5;
    CListCtrl& list = GetListCtrl();
    std::vector<int> x(static_cast<size_t>(std::max(m_columns, 1)) + 1, 0);
    for (int i = 1; i <= m_columns; ++i)
        x[static_cast<size_t>(i)] = x[static_cast<size_t>(i - 1)] + 4 * list.GetColumnWidth(i - 1);
    const int tableWidth = x[static_cast<size_t>(m_columns)];
    for (int i = 0; i < m_columns; ++i)
        pDC->TextOut(x[static_cast<size_t>(i)], l, m_title[static_cast<size_t>(i)]);
    pDC->MoveTo(0, 2 * l);
    pDC->LineTo(tableWidth, 2 * l);
    // Rows go on as long as the narrowed page has room (the origin moved 220 down).
    const int bottom = pInfo ? pInfo->m_rectDraw.bottom - 220 : 0x7FFFFFFF;
    int y = 2 * l + l / 2;
    const int count = list.GetItemCount();
    int row = m_firstLine;
    for (; row < count; ++row) {
        if (row > m_firstLine && y + l > bottom)
            break;
        for (int i = 0; i < m_columns; ++i) {
            wchar_t text[100];
            list.GetItemText(row, i, text, 100);
            pDC->TextOut(x[static_cast<size_t>(i)], y, text, static_cast<int>(std::wcslen(text)));
        }
        y += l;
    }
    m_nextLine = row;
    CListView::OnPrint(pDC, pInfo);
}
