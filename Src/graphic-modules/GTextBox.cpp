#include "graphic-modules/GTextBox.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"

#include <algorithm>
#include <cwchar>
#include <limits>

IMPLEMENT_DYNCREATE(CGTextBox, CGFrame)

namespace {

constexpr UINT kControlKey = 0x0008;
constexpr UINT kEndKey = 0x23;
constexpr UINT kHomeKey = 0x24;
constexpr UINT kUpKey = 0x26;
constexpr UINT kDownKey = 0x28;
constexpr unsigned int kCopyTextEntry = 46;
constexpr int kPaletteSize = 29;

}  // namespace

CGTextBox::CGTextBox() {
    PlaceWithoutUndo(XPos(), YPos(), 3.0F, 0.7F);
    SetColor(RGB(192, 192, 220));
    SetSpecialMenuTextIDS(kCopyTextEntry);
    m_font.lfHeight = -14;
    m_font.lfWeight = 400;
    m_font.lfPitchAndFamily = 5;
    std::wcscpy(m_font.lfFaceName, L"Arial");
}

CGTextBox::~CGTextBox() = default;

void CGTextBox::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    EnableTransparent(1);
    m_text = UserIfName();
    LookupParams(lookup::read);
    // The palette behind the table comes with the window library; without it the table stays
    // empty (only the key text box reads it, when it draws).
    if (orbelle::GetOrbelleWindows() != nullptr)
        LookupColorTable(m_colourTable, m_colourFlags, m_colourCount);
    m_displayText = m_text;
    // The stored text may have several lines: counted, so that scrolling and printing see them.
    CalcNumLines();
}

void CGTextBox::Save() {
    CGFrame::Save();
    LookupParams(lookup::write);
}

void CGTextBox::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    m_displayText = m_text;
    m_firstLine = 0;
    CGFrame::LoadSettings(sea);
}

void CGTextBox::RemoveParams() {
    CGFrame::RemoveParams();
    RemoveFontParams(Key(L"_CGTextBox_Font"));
    if (CResourceSea* sea = TheSea())
        for (wchar_t const* suffix : {L"_CGTextBox_Alignment", L"_CGTextBox_RGB", L"_CGTextBox_Text"})
            sea->Delete(Key(suffix));
}

void CGTextBox::SetDialogData() { CGraphMod::SetDialogData(); }

void CGTextBox::UpdatePropertyDialog() {
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->RefreshTextPage(*this);
}

void CGTextBox::LookupParams(int mode) {
    LookupGenericParams(mode);
    LookupTextContent(mode);
}

void CGTextBox::LookupGenericParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    LookupFontParams(mode, m_font, Key(L"_CGTextBox_Font"));
    int alignment = static_cast<int>(m_alignment);
    orbelle::LookupSettings(sea, mode, Key(L"_CGTextBox_Alignment"), L"%d %d", &alignment, &m_clearable);
    m_alignment = static_cast<unsigned int>(alignment);
    int red = GetRValue(m_textColour), green = GetGValue(m_textColour), blue = GetBValue(m_textColour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGTextBox_RGB"), L"%d %d %d", &red, &green, &blue);
    m_textColour = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

void CGTextBox::LookupTextContent(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const key = Key(L"_CGTextBox_Text");
    CString stored = TranslateLineFeeds(m_text, true);
    if (mode == lookup::write) {
        int const limit = m_clearable != 0 ? kClearableTextLimit : kTextLimit;
        if (stored.GetLength() >= limit) {
            CString problem;
            problem.Format(L"a text of %d characters is too long to store (limit %d): \"-\" stored instead",
                           stored.GetLength(), limit);
            orbelle::ReportEntry(*sea, key, problem);
            stored = L"-";
        }
        sea->LookupString(lookup::write, key, stored);
        return;
    }
    CString value;
    if (sea->LookupString(lookup::readonly, key, value) == 0)
        value.Empty();
    m_text = TranslateLineFeeds(value, false);
    CalcNumLines();
}

CString CGTextBox::TranslateLineFeeds(CString const& text, bool toStore) {
    CString result;
    int const length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        wchar_t const c = text[i];
        if (toStore && c == L'\r' && i + 1 < length && text[i + 1] == L'\n') {
            result += L"\\n";
            ++i;
        } else if (!toStore && c == L'\\' && i + 1 < length && text[i + 1] == L'n') {
            result += L"\r\n";
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

void CGTextBox::CalcNumLines() {
    unsigned int count = 1;
    for (int i = 0; i < m_text.GetLength(); ++i)
        if (m_text[i] == L'\n')
            ++count;
    m_lineCount = count;
}

void CGTextBox::SetTextStr(CString text) {
    m_text = TranslateLineFeeds(text, false);
    m_displayText = m_text;
    UpdatePropertyDialog();
    CalcNumLines();
    m_firstLine = 0;
    Invalidate(1);
}

void CGTextBox::AddTextStr(CString text) {
    m_text += text;
    m_displayText = m_text;
    UpdatePropertyDialog();
    CalcNumLines();
    m_firstLine = 0;
}

void CGTextBox::SetTextColor(unsigned long colour) {
    m_textColour = static_cast<COLORREF>(colour);
    Invalidate(0);
}

void CGTextBox::SetTextColorIndex(int index) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    // The palette has 29 colours; a negative index counts from its end.
    int const entry = ((index % kPaletteSize) + kPaletteSize) % kPaletteSize;
    SetTextColor(windows->PaletteColour(entry));
}

void CGTextBox::SetTextFont(LOGFONTW font) {
    m_font = font;
    Invalidate(0);
}

void CGTextBox::SetAlignment(unsigned int alignment) {
    m_alignment = alignment;
    Invalidate(0);
}

long CGTextBox::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    if (command->Is(L"SetTextStr") || command->Is(L"AddTextStr")) {
        auto const* argument = static_cast<wchar_t const*>(command->pointerArgument);
        if (argument == nullptr) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %s without a text\n", Name().GetString(),
                          command->commandName);
            return 0;
        }
        if (command->Is(L"SetTextStr"))
            SetTextStr(CString(argument));
        else
            AddTextStr(CString(argument));
        return 0;
    }
    if (command->Is(L"TafelWischen")) {
        if (m_clearable != 0)
            SetTextStr(text != nullptr ? CString(text) : CString());
        CGFrame::ProcessGMCommand(command, text);
        return 0;
    }
    return CGFrame::ProcessGMCommand(command, text);
}

// ---- Display and scrolling ----

void CGTextBox::ZeigeTextAbZeile(unsigned int from, unsigned int count) {
    if (m_displayLines >= m_lineCount) {
        m_displayText = m_text;
        return;
    }
    CString shown = m_text;
    if (from > 0) {
        unsigned int found = 0;
        int position = -1;
        for (int i = 1; i < m_text.GetLength(); ++i)
            if (m_text[i] == L'\n' && ++found == from) {
                position = i;
                break;
            }
        shown = position >= 0 ? m_text.Mid(position + 1) : CString();
    }
    if (count > 0) {
        unsigned int found = 0;
        for (int i = 0; i < shown.GetLength(); ++i)
            if (shown[i] == L'\n' && ++found == count) {
                shown = shown.Left(i + 1);
                break;
            }
    }
    m_displayText = shown;
}

bool CGTextBox::TextRollen(int direction) {
    if (m_lineCount <= m_displayLines)
        return false;
    unsigned int const last = m_lineCount - m_displayLines;
    switch (direction) {
    case 0:
        if (m_firstLine == 0)
            return false;
        --m_firstLine;
        break;
    case 1:
        if (m_firstLine >= last)
            return false;
        ++m_firstLine;
        break;
    case 2: m_firstLine = 0; break;
    case 3: m_firstLine = last; break;
    default: return false;
    }
    ZeigeTextAbZeile(m_firstLine, 0);
    Invalidate(1);
    return true;
}

int CGTextBox::CalcDisplayLines(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    int const lineHeight = windows != nullptr ? windows->LineHeight(dc) : 0;
    if (lineHeight <= 0) {
        m_displayLines = 1;
        return lineHeight;
    }
    m_displayLines = static_cast<unsigned int>(std::max(1, P(Height()) / lineHeight));
    return lineHeight;
}

unsigned int CGTextBox::PrintCountPages() {
    if (m_displayLines <= 1 || m_displayLines >= m_lineCount)
        return 1;
    return (m_lineCount + m_displayLines - 1) / m_displayLines;
}

void CGTextBox::PrintGotoPage(unsigned int page) {
    m_firstLine = (std::max(page, 1U) - 1) * m_displayLines;
    ZeigeTextAbZeile(m_firstLine, m_displayLines);
}

// ---- Input ----

int CGTextBox::OnMouseWheel(UINT flags, short delta, CPoint) {
    if ((flags & kControlKey) != 0) {
        if (delta > 0) {
            if (m_font.lfHeight < -5)
                m_font.lfHeight += 1;
        } else if (m_font.lfHeight > std::numeric_limits<decltype(m_font.lfHeight)>::min()) {
            m_font.lfHeight -= 1;
        }
        Invalidate(1);
        UpdatePropertyDialog();
        return 1;
    }
    return TextRollen(delta > 0 ? 0 : 1) ? 1 : 0;
}

bool CGTextBox::OnArrowKey(UINT key, UINT) {
    int direction = -1;
    if (key == kUpKey)
        direction = 0;
    else if (key == kDownKey)
        direction = 1;
    else if (key == kHomeKey)
        direction = 2;
    else if (key == kEndKey)
        direction = 3;
    if (direction < 0)
        return false;
    TextRollen(direction);
    return true;
}

void CGTextBox::OnSpecial(CPoint) {
    if (m_text.IsEmpty())
        return;
    if (orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Copy text content"))
        windows->TextToClipboard(m_text);
}

// ---- Export ----

std::vector<CString> CGTextBox::HtmlLines(CString const& text) {
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        if (c == L'\n') {
            lines.push_back(CExcelFileHelper::HtmlText(line) + L"<br/>");
            line.Empty();
        } else if (c != L'\r') {
            line += c;
        }
    }
    lines.push_back(CExcelFileHelper::HtmlText(line) + L"<br/>");
    return lines;
}

bool CGTextBox::ExportDatenAlsHtmlAusfuehren() {
    if (m_text.IsEmpty())
        return false;
    CUnicodeFile file;
    CExcelFileHelper html(file);
    if (!BeginHtmlExport(html))
        return false;
    for (CString const& line : HtmlLines(m_text))
        html.WriteLine(line);
    html.CloseExcelFile();
    return true;
}

// ---- Drawing ----

void CGTextBox::DrawMe(CDC* dc) {
    if (orbelle::GetOrbelleWindows() == nullptr || RedrawNeeded(dc) == 0)
        return;
    CGFrame::DrawMe(dc);
    DrawBoxText(dc, m_displayText, m_alignment | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX, true);
}

void CGTextBox::DrawBoxText(CDC* dc, CString const& text, UINT format, bool countLines) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    LOGFONTW font = m_font;
    font.lfHeight = Pt(static_cast<int>(m_font.lfHeight));
    void* selected = windows->SelectFont(dc, font);
    if (countLines && !windows->IsPrinting(dc))
        CalcDisplayLines(dc);
    CRect rect = GetUsableRect();
    windows->DrawText(dc, text, rect, format, m_textColour);
    windows->DeselectFont(dc, selected);
}
