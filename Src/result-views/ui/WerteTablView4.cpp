#include "result-views/ui/WerteTablView4.h"

#include "Fundrel/Formatting.h"

#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNCREATE(CWerteTablView4, CTabellenView)

namespace {

CString Gekuerzt(const wchar_t* text) {
    const size_t length = std::wcslen(text);
    return CString(text, static_cast<int>(std::min<size_t>(length, CWerteTablView4::kMaxText)));
}

}  // namespace

CWerteTablView4::CWerteTablView4() { std::wcscpy(m_format.data(), L"%8.2f"); }

CWerteTablView4::~CWerteTablView4() = default;

bool CWerteTablView4::SetzeFloatFormat(const wchar_t* format) {
    if (!format || std::wcslen(format) > kMaxFormat || !Formatting::holds_one_float_conversion(format))
        return false;
    std::wcscpy(m_format.data(), format);
    return true;
}

void CWerteTablView4::SpaltenEinrichten(const wchar_t* titles, int width0, int width1, int width2, int width3) {
    SetzeSpaltentitel(titles);
    // A fifth title has no width: only four columns are made.
    m_columns = std::min(m_columns, 4);
    const int widths[4] = {width0, width1, width2, width3};
    BildeSpalten(widths);
    for (int i = m_columns; i < 4; ++i)
        GetListCtrl().InsertColumn(i + 1, L" ", LVCFMT_RIGHT, 50, i);
}

int32_t CWerteTablView4::SortKey(const wchar_t* name) {
    uint32_t c[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && name[i]; ++i)
        c[i] = static_cast<uint32_t>(name[i]) & 0xFFFFu;
    return static_cast<int32_t>((c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3]);
}

int CWerteTablView4::NeuerEintrag(const wchar_t* name) {
    const CString entry = Gekuerzt(name);
    CListCtrl& list = GetListCtrl();
    const int count = list.GetItemCount();
    int position = count;
    for (int i = 0; i < count; ++i) {
        wchar_t text[kMaxText + 1] = {};
        if (list.GetItemText(i, 0, text, kMaxText + 1) < 0)
            continue;
        if (std::wcscmp(text, entry) > 0) {
            position = i;
            break;
        }
    }
    return list.InsertItem(LVIF_TEXT | LVIF_PARAM, position, entry, 0, 0, 0, static_cast<LPARAM>(SortKey(entry)));
}

int CWerteTablView4::Zeile(const wchar_t* name) {
    const int row = ZeileFinden(Gekuerzt(name));
    return row >= 0 ? row : NeuerEintrag(name);
}

CString CWerteTablView4::Zahl(double value, bool general) const {
    wchar_t text[41];
    std::swprintf(text, 41, general ? L"%g" : m_format.data(), value);
    return text;
}

void CWerteTablView4::SetzeX(int row, float x) {
    GetListCtrl().SetItemText(row, 1, Zahl(x, x > 10000.0f || x < -10000.0f));
}

void CWerteTablView4::SetzeX(int row, const wchar_t* text) { GetListCtrl().SetItemText(row, 1, text); }

void CWerteTablView4::SetzeY(int row, float y) { GetListCtrl().SetItemText(row, 2, Zahl(y, false)); }

void CWerteTablView4::SetzeKeinY(int row) { GetListCtrl().SetItemText(row, 2, L" "); }

void CWerteTablView4::SetzeK(int row, const wchar_t* comment) { GetListCtrl().SetItemText(row, 3, Gekuerzt(comment)); }

void CWerteTablView4::SetzeB(int row, int image) {
    if (image >= 0)
        GetListCtrl().SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}

void CWerteTablView4::NeuerWert(const wchar_t* name, float x, float y, const wchar_t* comment, int image) {
    const int row = Zeile(name);
    SetzeX(row, x);
    SetzeY(row, y);
    SetzeK(row, comment);
    SetzeB(row, image);
}

void CWerteTablView4::NeuerWert(const wchar_t* name, float x, float y, int image) {
    const int row = Zeile(name);
    SetzeX(row, x);
    SetzeY(row, y);
    SetzeB(row, image);
}

void CWerteTablView4::NeuerWert(const wchar_t* name, float x, const wchar_t* comment, int image) {
    const int row = Zeile(name);
    SetzeX(row, x);
    SetzeKeinY(row);
    SetzeK(row, comment);
    SetzeB(row, image);
}

void CWerteTablView4::NeuerWert(const wchar_t* name, float x, int image) {
    const int row = Zeile(name);
    SetzeX(row, x);
    SetzeKeinY(row);
    SetzeB(row, image);
}

void CWerteTablView4::NeuerWert(const wchar_t* name, const wchar_t* xText, int image) {
    const int row = Zeile(name);
    SetzeX(row, xText);
    SetzeKeinY(row);
    SetzeB(row, image);
}

void CWerteTablView4::Spaltenbreiten(int& width0, int& width1, int& width2, int& width3) const {
    width0 = Spaltenbreite(0);
    width1 = Spaltenbreite(1);
    width2 = Spaltenbreite(2);
    width3 = Spaltenbreite(3);
}

void CWerteTablView4::ZeilenSortieren(unsigned long data) {
    GetListCtrl().SortItems(Vergleichsfunktion, static_cast<DWORD_PTR>(data));
}

int CWerteTablView4::Vergleichsfunktion(LPARAM key1, LPARAM key2, LPARAM) {
    const auto a = static_cast<int32_t>(key1), b = static_cast<int32_t>(key2);
    return a == b ? 0 : (a > b ? 1 : -1);
}
