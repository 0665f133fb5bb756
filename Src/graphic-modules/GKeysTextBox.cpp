/*
 * Keeps a list of coloured text lines and draws them as a legend; while the list is empty,
 * drawing, input, paging and export go to the text box base. Sources add keys under an owner
 * pointer and remove them by it, and a header made from the box's text stands first in the same
 * list. Scrolling and printing both move m_firstRow, from which DrawMe starts. DrawMe also leaves
 * the column count in m_columns, so PrintCountPages counts for the layout last drawn.
 */
#include "graphic-modules/GKeysTextBox.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_DYNCREATE(CGKeysTextBox, CGTextBox)

namespace {

constexpr UINT kControlKey = 0x0008;
constexpr UINT kPageUpKey = 0x21;
constexpr UINT kPageDownKey = 0x22;
constexpr UINT kEndKey = 0x23;
constexpr UINT kHomeKey = 0x24;
constexpr UINT kUpKey = 0x26;
constexpr UINT kDownKey = 0x28;
constexpr std::size_t kFirstCapacity = 50;

constexpr wchar_t kMulticolKey[] = L"_CGKeysTextBox_Multicol";
constexpr wchar_t kSetOffKey[] = L"_CGKeysTextBox_ErsteZeileAbsetzen";
constexpr wchar_t kStyleKey[] = L"_CGKeysTextBox_FarbSchluessel";

CString TrimmedRight(CString text) {
    int end = text.GetLength();
    while (end > 0 &&
           (text[end - 1] == L' ' || text[end - 1] == L'\t' || text[end - 1] == L'\r' || text[end - 1] == L'\n'))
        --end;
    return text.Left(end);
}

}  // namespace

CGKeysTextBox::CGKeysTextBox() { m_keys.reserve(m_capacity); }

CGKeysTextBox::~CGKeysTextBox() = default;

void CGKeysTextBox::Create(CString const& name, CModule* parent) {
    CGTextBox::Create(name, parent);
    Informieren(lookup::read);
}

void CGKeysTextBox::Save() {
    CGTextBox::Save();
    Informieren(lookup::write);
}

void CGKeysTextBox::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGTextBox::LoadSettings(sea);
}

void CGKeysTextBox::RemoveParams() {
    CGTextBox::RemoveParams();
    if (CResourceSea* sea = TheSea())
        for (wchar_t const* suffix : {kMulticolKey, kSetOffKey, kStyleKey})
            sea->Delete(Key(suffix));
}

void CGKeysTextBox::SetDialogData() { CGTextBox::SetDialogData(); }

// One path for reading and writing: the locals start with the members' values, which a write
// stores. Only a read goes on to the members, through SetColumns and SetKeyStyle, so stored values
// meet the same limits as those set by code.
void CGKeysTextBox::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    int multi = m_multiColumn, maxColumns = m_maxColumns, separators = m_separators;
    float gap = m_columnGap;
    orbelle::LookupSettings(sea, mode, Key(kMulticolKey), L"%d %d %d %f", &multi, &maxColumns, &separators, &gap);
    int setOff = m_setOffRows, header = m_useHeader;
    orbelle::LookupSettings(sea, mode, Key(kSetOffKey), L"%d %d", &setOff, &header);
    int style = m_keyStyle;
    CString symbol = m_symbol.Left(kSymbolLength);
    CString const styleKey = Key(kStyleKey);
    orbelle::LookupSettings(sea, mode, styleKey, L"%d %s", &style, &symbol);
    if (mode == lookup::write)
        return;
    if (symbol.GetLength() > kSymbolLength) {
        CString problem;
        problem.Format(L"a symbol of %d characters is cut to its first %d", symbol.GetLength(), kSymbolLength);
        orbelle::ReportEntry(*sea, styleKey, problem);
        symbol = symbol.Left(kSymbolLength);
    }
    SetColumns(multi, maxColumns, separators, gap);
    m_setOffRows = std::max(setOff, 0);
    m_useHeader = header != 0 ? 1 : 0;
    SetKeyStyle(style, symbol);
}

// Flags become 0 or 1, and the column limit is at least 1 because DrawMe divides the width by the
// column count. The gap is tested for NaN and infinity first, as std::max would let both through:
// (5, 0, 2, -0.3F) is stored as 1, 1, 1 and 0.
void CGKeysTextBox::SetColumns(int multiColumn, int maxColumns, int separators, float gap) {
    m_multiColumn = multiColumn != 0 ? 1 : 0;
    m_maxColumns = std::max(maxColumns, 1);
    m_separators = separators != 0 ? 1 : 0;
    m_columnGap = std::isfinite(gap) ? std::max(gap, 0.0F) : 0.0F;
}

void CGKeysTextBox::SetKeyStyle(int style, CString symbol) {
    m_keyStyle = style >= 0 && style <= 2 ? style : 0;
    m_symbol = symbol.IsEmpty() ? CString(kBullet) : symbol.Left(kSymbolLength);
}

// ---- The key list ----

void CGKeysTextBox::Append(ColourKey key, bool update) {
    // m_capacity follows the vector's room: the 51st key finds 50 used up and raises it to 100,
    // the 101st to 200.
    if (m_keys.size() >= m_capacity) {
        m_capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
        m_keys.reserve(m_capacity);
    }
    // OnSpecial ends each key with its own CR LF, so a line end left here would put an empty line
    // into the copied text.
    key.text = TrimmedRight(key.text);
    m_keys.push_back(std::move(key));
    if (update)
        UpdatePropertyDialog();
}

// The header is an ordinary key with a null owner and its own colour, so it scrolls, counts as a
// row and is exported like the rest. It needs both the flag and a text; without them the list
// stays empty.
void CGKeysTextBox::CreateHeadline() {
    m_keys.clear();
    m_firstRow = 0;
    if (m_useHeader != 0 && !Text().IsEmpty())
        m_keys.push_back(ColourKey{Text(), TextColor(), -1, nullptr});
}

// Removing by owner keeps the header, whose owner is null. The first row goes back to 0 either
// way, because the shorter list might end before the old position.
void CGKeysTextBox::ClearKeys(void const* owner) {
    if (owner == nullptr) {
        CreateHeadline();
        return;
    }
    std::erase_if(m_keys, [owner](ColourKey const& key) { return key.owner == owner; });
    m_firstRow = 0;
}

void CGKeysTextBox::AddKey(CString text, unsigned long colour, void const* owner, bool update) {
    Append(ColourKey{std::move(text), static_cast<COLORREF>(colour), -1, owner}, update);
}

// TextColor() is stored beside the index as the colour EffectiveColour falls back to without a
// colour table or with a negative index.
void CGKeysTextBox::AddColorIndexKey(CString text, int colourIndex, void const* owner, bool update) {
    Append(ColourKey{std::move(text), TextColor(), colourIndex, owner}, update);
}

void CGKeysTextBox::SetKeysText(CString const& text, int colourIndex, void const* owner) {
    CreateHeadline();
    if (text.IsEmpty())
        return;
    int index = colourIndex;
    int start = 0;
    int const length = text.GetLength();
    auto isBreak = [&text](int i) { return text[i] == L'\r' || text[i] == L'\n'; };
    // With "a\r\n\r\nb\r\n" and index 3 the first pass takes "a" as 3 and skips four break
    // characters; the second takes "b" as 4, reaches the end and leaves. A break at the very start
    // gives an empty first key, since a line is stored before the breaks after it are skipped.
    while (start <= length) {
        int end = start;
        while (end < length && !isBreak(end))
            ++end;
        // Lines keep their blanks: not through Append.
        if (m_keys.size() >= m_capacity) {
            m_capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
            m_keys.reserve(m_capacity);
        }
        m_keys.push_back(ColourKey{text.Mid(start, end - start), TextColor(), index, owner});
        index = index < INT_MAX ? index + 1 : index;
        while (end < length && isBreak(end))
            ++end;
        if (end >= length)
            break;
        start = end;
    }
    UpdatePropertyDialog();
    Invalidate(1);
}

void CGKeysTextBox::AddKeysCompleted() {
    UpdatePropertyDialog();
    Invalidate(1);
}

int CGKeysTextBox::UeberschriftVerwenden(int use) {
    int const previous = m_useHeader;
    m_useHeader = use;
    return previous;
}

void CGKeysTextBox::SetTextStr(CString text) {
    m_keys.clear();
    m_firstRow = 0;
    CGTextBox::SetTextStr(std::move(text));
}

COLORREF CGKeysTextBox::EffectiveColour(ColourKey const& key) const {
    // The count is tested before the modulo, which would divide by zero without a table. Indices
    // past the table wrap round: with 8 colours, index 10 takes entry 2.
    if (key.colourIndex < 0 || ColorCount() <= 0)
        return key.colour;
    return ColorTable()[key.colourIndex % ColorCount()];
}

long CGKeysTextBox::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"TafelWischen")) {
        // The text box's own SetTextStr leaves the keys; the header is made again from the text.
        if (Clearable() != 0)
            CGTextBox::SetTextStr(CString());
        // Comes after the text is cleared, since CreateHeadline reads Text(); a box that is not
        // clearable gets its header back if it uses one.
        ClearKeys(nullptr);
        CGFrame::ProcessGMCommand(command, text);
        return 0;
    }
    return CGTextBox::ProcessGMCommand(command, text);
}

// ---- Scrolling, printing, input ----

bool CGKeysTextBox::TextRollenKeys(int direction, int rows) {
    unsigned int const lines = DisplayLineCount();
    // Fewer keys than lines need no scrolling, and the test keeps the unsigned subtraction below
    // from wrapping. A row count below 1 could turn into a huge unsigned step.
    if (m_keys.size() < lines || rows < 1)
        return false;
    // With 30 keys and 10 lines this is 21: keys 21 to 29 then fill nine lines of a single column
    // and the tenth stays empty.
    unsigned int const last = static_cast<unsigned int>(m_keys.size()) - lines + 1;
    auto const step = static_cast<unsigned int>(rows);
    switch (direction) {
    case 0: m_firstRow = m_firstRow > step ? m_firstRow - step : 0; break;
    case 1: m_firstRow = std::min(m_firstRow + step, last); break;
    case 2: m_firstRow = 0; break;
    case 3: m_firstRow = last; break;
    default: break;
    }
    Invalidate(1);
    return true;
}

bool CGKeysTextBox::OnArrowKey(UINT key, UINT flags) {
    if (m_keys.empty())
        return CGTextBox::OnArrowKey(key, flags);
    // One line less than a page, so one line stays in view: 10 lines scroll by 9.
    int const page = static_cast<int>(DisplayLineCount()) - 1;
    switch (key) {
    case kPageUpKey: TextRollenKeys(0, page); break;
    case kPageDownKey: TextRollenKeys(1, page); break;
    case kUpKey: TextRollenKeys(0, 1); break;
    case kDownKey: TextRollenKeys(1, 1); break;
    case kHomeKey: TextRollenKeys(2, 1); break;
    case kEndKey: TextRollenKeys(3, 1); break;
    default: return false;
    }
    return true;
}

int CGKeysTextBox::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_keys.empty() || (flags & kControlKey) != 0)
        return CGTextBox::OnMouseWheel(flags, delta, point);
    return TextRollenKeys(delta > 0 ? 0 : 1, 1) ? 1 : 0;
}

void CGKeysTextBox::OnSpecial(CPoint point) {
    if (m_keys.empty()) {
        CGTextBox::OnSpecial(point);
        return;
    }
    CString all;
    for (ColourKey const& key : m_keys)
        all += key.text + L"\r\n";
    if (orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Copy text content"))
        windows->TextToClipboard(all);
}

unsigned int CGKeysTextBox::PrintCountPages() {
    if (m_keys.empty())
        return CGTextBox::PrintCountPages();
    // Several columns count as one page.
    if (m_columns > 1)
        return 1;
    unsigned int const lines = std::max(DisplayLineCount(), 1U);
    auto const count = static_cast<unsigned int>(m_keys.size());
    // 25 keys on 10 lines make 2 full pages and one more for the rest, 20 make 2, and 7 are raised
    // from 0 to 1.
    return std::max(count / lines + (count > lines && count % lines != 0 ? 1U : 0U), 1U);
}

void CGKeysTextBox::PrintGotoPage(unsigned int page) {
    if (m_keys.empty()) {
        CGTextBox::PrintGotoPage(page);
        return;
    }
    // Pages count from 1, and 0 is taken as 1: page 3 with 10 lines starts at row 20. The screen's
    // scroll position is the same member.
    m_firstRow = (std::max(page, 1U) - 1) * DisplayLineCount();
}

bool CGKeysTextBox::ExportDatenAlsHtmlAusfuehren() {
    if (m_keys.empty())
        return CGTextBox::ExportDatenAlsHtmlAusfuehren();
    CString path;
    CString const proposal = UserIfName() + L".htm";
    if (!CExcelFileHelper::AskForHtmlFilename(path, proposal.Left(259), nullptr, nullptr))
        return false;
    CUnicodeFile file;
    CExcelFileHelper html(file);
    if (!html.CreateExcelFile(path, UserIfName(), nullptr))
        return false;
    html.WriteTableStart();
    for (ColourKey const& key : m_keys) {
        COLORREF const colour = EffectiveColour(key);
        if (colour != 0) {
            CString row;
            row.Format(L"<tr bgcolor=\"%s\">", html.HexColorCode(colour));
            html.WriteText(row);
        } else {
            html.WriteText(L"<tr>");
        }
        html.WriteTableCell(key.text, L"width=\"1000\"");
        html.WriteLine(L"</tr>");
    }
    html.WriteTableEnd();
    html.CloseExcelFile();
    return true;
}

// ---- Drawing ----

void CGKeysTextBox::DrawMe(CDC* dc) {
    if (m_keys.empty()) {
        m_columns = 1;
        CGTextBox::DrawMe(dc);
        return;
    }
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || RedrawNeeded(dc) == 0)
        return;
    CGFrame::DrawMe(dc);
    CRect const usable = GetUsableRect();
    windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
    LOGFONTW font = Font();
    font.lfHeight = Pt(static_cast<int>(Font().lfHeight));
    // Selected before any measuring, since the line height and the symbol's size below depend on
    // the font.
    void* selected = windows->SelectFont(dc, font);
    // The alignment of the element places each key in its row.
    UINT const align = Alignment() == 1 ? DT_CENTER : Alignment() == 2 ? DT_RIGHT : DT_LEFT;
    int const lineHeight = CalcDisplayLines(dc);
    unsigned int const lines = std::max(DisplayLineCount(), 1U);
    auto const count = static_cast<unsigned int>(m_keys.size());
    // Rounded up: 25 keys on 10 lines ask for 34 / 10 = 3 columns, which a limit of 2 cuts to 2.
    // The whole list counts, not just the part from m_firstRow.
    unsigned int columns = std::max((count + lines - 1) / lines, 1U);
    columns = m_multiColumn != 0 ? std::min(columns, static_cast<unsigned int>(m_maxColumns)) : 1U;
    m_columns = columns;
    int const columnWidth = usable.Width() / static_cast<int>(columns);
    int const textWidth = columnWidth - P(m_columnGap);
    UINT const format = DT_SINGLELINE | DT_NOPREFIX | align;

    CRect symbolRect(0, 0, 0, 0);
    windows->DrawText(dc, m_symbol + L" ", symbolRect, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX,
                      TextColor());
    int const symbolWidth = symbolRect.Width();

    // The line scrolls with the rows: with 2 rows set off, first row 1 and 12 pixels a line it
    // stands at 12, and from first row 2 on it is gone. ErsteZeileAbsetzen takes any number, and
    // without max() a negative one would be huge as unsigned.
    if (m_firstRow < static_cast<unsigned int>(std::max(m_setOffRows, 0))) {
        int const y = static_cast<int>(static_cast<unsigned int>(m_setOffRows) - m_firstRow) * lineHeight;
        windows->Lines(dc, {{CPoint(usable.left, y), CPoint(usable.left + textWidth, y)}}, 1, FrameColor());
    }
    if (m_separators != 0 && columns > 1 && FrameWidth() > 0) {
        std::vector<orbelle::LineSegment> separators;
        for (unsigned int j = 1; j < columns; ++j) {
            // The middle of the gap: from a left edge of 0, with columns of 50 and a gap of 6, the
            // first text ends at 44, the next starts at 50 and the line stands at 47.
            int const x = usable.left - P(m_columnGap) / 2 + static_cast<int>(j) * columnWidth;
            separators.emplace_back(CPoint(x, usable.top), CPoint(x, usable.bottom));
        }
        windows->Lines(dc, separators, P(FrameWidth()), FrameColor());
    }

    bool const printing = windows->IsPrinting(dc);
    unsigned int column = 1;
    unsigned int row = 0;
    COLORREF colour = TextColor();
    for (unsigned int k = m_firstRow; k < count; ++k) {
        // A full column passes on to the next. When the last one is full a printed page ends, and
        // PrintGotoPage sets where another page starts; on screen the loop runs on below.
        if (row >= lines && column < columns) {
            ++column;
            row = 0;
        } else if (row >= lines && printing) {
            break;
        }
        int const left = usable.left + static_cast<int>(column - 1) * columnWidth;
        CRect rowRect(left, usable.top + static_cast<int>(row) * lineHeight, left + textWidth, usable.bottom);
        ColourKey const& key = m_keys[k];
        COLORREF const keyColour = EffectiveColour(key);
        if (m_keyStyle == 0) {
            colour = keyColour;
            windows->DrawText(dc, key.text, rowRect, format, colour);
        } else {
            if (m_keyStyle == 1) {
                CRect symbolPlace = rowRect;
                windows->DrawText(dc, m_symbol + L" ", symbolPlace, format, keyColour);
            } else {
                // A bar has no text alignment, so its start is worked out: the left edge, the
                // middle or the right edge of the column's text.
                int const offset = Alignment() == 1 ? textWidth / 2 : Alignment() == 2 ? textWidth : 0;
                CRect bar(left + offset, rowRect.top, left + offset + symbolWidth, rowRect.top + symbolRect.Height());
                // With 12 pixels a line, a symbol area of 20 by 12 shrinks to a bar of 14 by 4.
                bar.DeflateRect(2, lineHeight / 3, lineHeight / 3, lineHeight / 3);
                windows->FillSolidRect(dc, bar, keyColour);
            }
            CRect textRect = rowRect;
            textRect.OffsetRect(symbolWidth, 0);
            windows->DrawText(dc, key.text, textRect, format, TextColor());
        }
        ++row;
    }
    windows->DeselectFont(dc, selected);
}
