/*
 * Implements three property pages that edit one text-box grid through a reference to it, so they
 * share the grid but no page state. The table page takes its tolerances into the grid before each
 * of its commands, the arranging page sends a range and then a command, and the style page either
 * copies cell properties at once or collects line settings until Apply. Controls reach the members
 * through UpdateData, numbers that may be refused travel as text, and changes to the grid are
 * followed by Invalidate. The dialog templates are built in code and registered by static objects.
 */
#include "graphic-modules/ui/GridPages.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/TextGridGruppeNeuDialog.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <utility>

namespace {

constexpr UINT kGridLabel = 0xFFFF;
constexpr DWORD kGridEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kGridButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_ICON makes the button show the image given to SetIcon instead of its caption; OnInitDialog
// supplies those images.
constexpr DWORD kIconButton = kGridButton | BS_ICON;
constexpr DWORD kGridCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
using TP = CGTextBoxGridPP;
using OP = CGTextBoxGridOrdnenPP;
using SP = CGTextBoxGridStylePP;

const DialogTemplate kGridTableTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41097),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41098), WS_VISIBLE, 7, 10, 40, 10},
        {WC_EDIT, TP::IdColumnCount, L"", kGridEdit | ES_READONLY, 50, 8, 30, 12},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41085), WS_VISIBLE, 90, 10, 60, 10},
        {WC_EDIT, TP::IdRowTolerance, L"", kGridEdit, 152, 8, 40, 12},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41099), WS_VISIBLE, 7, 26, 40, 10},
        {WC_EDIT, TP::IdRowCount, L"", kGridEdit | ES_READONLY, 50, 24, 30, 12},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41085), WS_VISIBLE, 90, 26, 60, 10},
        {WC_EDIT, TP::IdColumnTolerance, L"", kGridEdit, 152, 24, 40, 12},
        {WC_BUTTON, TP::IdResort, MAKEINTRESOURCEW(41100), kGridButton, 7, 44, 100, 14},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41101), WS_VISIBLE, 7, 72, 70, 10},
        {WC_EDIT, TP::IdColumnPosition, L"", kGridEdit, 80, 70, 30, 12},
        {WC_BUTTON, TP::IdNewColumn, MAKEINTRESOURCEW(41102), kIconButton, 116, 69, 40, 14},
        {WC_BUTTON, TP::IdDeleteColumn, MAKEINTRESOURCEW(41103), kIconButton, 160, 69, 40, 14},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41104), WS_VISIBLE, 7, 92, 70, 10},
        {WC_EDIT, TP::IdRowPosition, L"", kGridEdit, 80, 90, 30, 12},
        {WC_BUTTON, TP::IdNewRow, MAKEINTRESOURCEW(41102), kIconButton, 116, 89, 40, 14},
        {WC_BUTTON, TP::IdDeleteRow, MAKEINTRESOURCEW(41103), kIconButton, 160, 89, 40, 14},
    }};
// Each registration stands below its template, because objects of one source file are initialised
// in the order of their definitions.
const platform::ui::DialogTemplateRegistration g_gridTableTemplate(TP::kTemplateId, kGridTableTemplate);

// IdRows opens the radio group and IdColumns follows it, so DDX_Radio yields 0 for rows and 1 for
// columns. WS_GROUP on IdFrom closes the group; a radio button placed after that would not be
// counted.
const DialogTemplate kGridArrangeTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41105),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41106), WS_VISIBLE, 7, 6, 216, 20},
        {WC_BUTTON, OP::IdRows, MAKEINTRESOURCEW(41107), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14,
         30, 60, 10},
        {WC_BUTTON, OP::IdColumns, MAKEINTRESOURCEW(41108), BS_AUTORADIOBUTTON | WS_VISIBLE, 80, 30, 60, 10},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41089), WS_VISIBLE, 14, 48, 16, 10},
        {WC_EDIT, OP::IdFrom, L"", kGridEdit | WS_GROUP, 32, 46, 30, 12},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41090), WS_VISIBLE, 70, 48, 16, 10},
        {WC_EDIT, OP::IdTo, L"", kGridEdit, 88, 46, 30, 12},
        {WC_BUTTON, OP::IdAlign, MAKEINTRESOURCEW(41091), kGridButton, 14, 68, 64, 14},
        {WC_BUTTON, OP::IdSameSize, MAKEINTRESOURCEW(41092), kGridButton, 82, 68, 64, 14},
        {WC_BUTTON, OP::IdDistribute, MAKEINTRESOURCEW(41093), kGridButton, 14, 88, 64, 14},
        {WC_BUTTON, OP::IdMaxSize, MAKEINTRESOURCEW(41094), kGridButton, 82, 88, 64, 14},
    }};
const platform::ui::DialogTemplateRegistration g_gridArrangeTemplate(OP::kTemplateId, kGridArrangeTemplate);

// Some ids here have the same numbers as ids on the table page, for example 1272 for IdFont and
// for IdNewRow. That works because each page is a window of its own and handles its own commands.
// The sample is an owner-drawn button used as a colour field, and WS_DISABLED keeps it from taking
// clicks.
const DialogTemplate kGridStyleTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41109),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kGridLabel, MAKEINTRESOURCEW(41110), BS_GROUPBOX | WS_VISIBLE, 7, 4, 216, 44},
        {WC_BUTTON, SP::IdFont, MAKEINTRESOURCEW(41111), kGridButton, 14, 16, 64, 14},
        {WC_BUTTON, SP::IdAlignment, MAKEINTRESOURCEW(41112), kGridButton, 82, 16, 64, 14},
        {WC_BUTTON, SP::IdTextColour, MAKEINTRESOURCEW(41113), kGridButton, 150, 16, 64, 14},
        {WC_BUTTON, SP::IdBackground, MAKEINTRESOURCEW(41114), kGridButton, 14, 32, 80, 14},
        {WC_BUTTON, kGridLabel, MAKEINTRESOURCEW(41115), BS_GROUPBOX | WS_VISIBLE, 7, 54, 216, 86},
        {WC_BUTTON, SP::IdLines, MAKEINTRESOURCEW(41116), kGridCheck, 14, 66, 150, 10},
        {WC_BUTTON, SP::IdHeaderRow, MAKEINTRESOURCEW(41117), kGridCheck, 14, 80, 150, 10},
        {WC_BUTTON, SP::IdFirstColumn, MAKEINTRESOURCEW(41118), kGridCheck, 14, 94, 150, 10},
        {WC_STATIC, kGridLabel, MAKEINTRESOURCEW(41119), WS_VISIBLE, 14, 112, 50, 10},
        {WC_EDIT, SP::IdWidth, L"", kGridEdit, 66, 110, 40, 12},
        {WC_BUTTON, SP::IdColour, MAKEINTRESOURCEW(41120), kGridButton, 116, 109, 50, 14},
        {WC_BUTTON, SP::IdSample, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 172, 109, 40, 14},
    }};
const platform::ui::DialogTemplateRegistration g_gridStyleTemplate(SP::kTemplateId, kGridStyleTemplate);

// Call this from OnInitDialog, after the base class: the tooltip window needs the page as its
// parent, and the controls must exist to be found. An id without a control is skipped.
void AddTips(CWnd& page, CToolTipCtrl& tips, std::initializer_list<std::pair<int, unsigned int>> entries) {
    tips.Create(&page);
    tips.Activate(TRUE);
    for (auto [id, text] : entries)
        if (CWnd* control = page.GetDlgItem(id))
            tips.AddTool(control, OrbelleLoadString(text));
}

}  // namespace

// ---- Tabelle ----

CGTextBoxGridPP::CGTextBoxGridPP(CGTextBoxGrid& grid) : CElementPage(kTemplateId), m_grid(grid) { Fill(); }

// Leaves the two position members alone, so a position typed for one command is still there for
// the next. In the constructor there is no window yet and only the members are set.
void CGTextBoxGridPP::Fill() {
    m_columnCount = m_grid.NrSpalten();
    m_rowCount = m_grid.NrZeilen();
    m_rowTolerance = PageNumberText(m_grid.ZeilenToleranz());
    m_columnTolerance = PageNumberText(m_grid.SpaltenToleranz());
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGTextBoxGridPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    using namespace orbelle_text;
    AddTips(*this, m_tips,
            {{IdResort, ResortCells},
             {IdRowTolerance, PositionTolerance},
             {IdColumnTolerance, PositionTolerance},
             {IdColumnPosition, PositionFromZero},
             {IdRowPosition, PositionFromZero},
             {IdNewColumn, CreateButton},
             {IdNewRow, CreateButton},
             {IdDeleteColumn, Delete},
             {IdDeleteRow, Delete}});
    // The first pair is spelt out to give the braced list its element type; the others are
    // converted to it.
    for (auto [id, icon] : {std::pair<int, unsigned int>{IdNewColumn, orbelle_images::NewIcon},
                            {IdNewRow, orbelle_images::NewIcon},
                            {IdDeleteColumn, orbelle_images::DeleteIcon},
                            {IdDeleteRow, orbelle_images::DeleteIcon}})
        if (auto* button = static_cast<CButton*>(GetDlgItem(id)))
            button->SetIcon(orbelle_images::Icon(icon));
    return result;
}

void CGTextBoxGridPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdColumnCount, m_columnCount);
    DDX_Text(pDX, IdRowTolerance, m_rowTolerance);
    DDX_Text(pDX, IdRowCount, m_rowCount);
    DDX_Text(pDX, IdColumnTolerance, m_columnTolerance);
    DDX_Text(pDX, IdColumnPosition, m_columnPosition);
    DDX_Text(pDX, IdRowPosition, m_rowPosition);
}

// Both texts must parse before SetToleranzen is called, so one bad number keeps the other from
// reaching the grid as well. UpdateData also brings in the positions that the row and column
// commands use.
bool CGTextBoxGridPP::TakePage() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return false;
    float rows = 0.0F, columns = 0.0F;
    if (!ParsePageNumber(m_rowTolerance, rows) || !ParsePageNumber(m_columnTolerance, columns) ||
        !m_grid.SetToleranzen(rows, columns)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ToleranceNumber), MB_OK | MB_ICONEXCLAMATION);
        // Puts the grid's values back into both tolerance fields, even if only one was wrong.
        Fill();
        return false;
    }
    return true;
}

// Relies on the caller having run TakePage, which reads the position fields. Cancelling the name
// dialog inserts nothing.
void CGTextBoxGridPP::NewGroup(bool row) {
    CTextGridGruppeNeuDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (row)
        m_grid.NeueZeile(m_rowPosition, dialog.m_name);
    else
        m_grid.NeueSpalte(m_columnPosition, dialog.m_name);
}

BOOL CGTextBoxGridPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    bool const button =
        id == IdResort || id == IdNewColumn || id == IdDeleteColumn || id == IdNewRow || id == IdDeleteRow;
    if (HIWORD(wParam) != BN_CLICKED || !button)
        return CElementPage::OnCommand(wParam, lParam);
    // Taken in before the command, so re-sorting works with a tolerance typed just now. A refused
    // entry ends the click here, with the grid's rows and columns untouched.
    if (!TakePage())
        return TRUE;
    switch (id) {
    case IdResort: m_grid.NeuAufbauen(); break;
    case IdNewColumn: NewGroup(false); break;
    case IdDeleteColumn: m_grid.SpalteLoeschen(m_columnPosition); break;
    case IdNewRow: NewGroup(true); break;
    // Can only be IdDeleteRow, because the test above lets just the five button ids through. A new
    // button needs an entry there and a case here.
    default: m_grid.ZeileLoeschen(m_rowPosition); break;
    }
    // Brings the column and row counts up to date after the command.
    Fill();
    m_grid.Invalidate(1);
    if (id == IdResort)
        m_grid.LookupParams(lookup::write);
    return TRUE;
}

// Hands over the tolerances but does not call NeuAufbauen itself; that belongs to the IdResort
// button.
BOOL CGTextBoxGridPP::OnApply() {
    if (!TakePage())
        return FALSE;
    m_grid.Invalidate(1);
    m_grid.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

// The tolerances and counts come back from the grid, while the position entries stay in their
// members.
void CGTextBoxGridPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Ordnen ----

CGTextBoxGridOrdnenPP::CGTextBoxGridOrdnenPP(CGTextBoxGrid& grid) : CElementPage(kTemplateId), m_grid(grid) {}

BOOL CGTextBoxGridOrdnenPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    using namespace orbelle_text;
    AddTips(*this, m_tips,
            {{IdFrom, PositionFromZero},
             {IdTo, PositionFromZero},
             {IdAlign, AlignToFirst},
             {IdSameSize, SizeOfFirst},
             {IdDistribute, DistributeEvenly},
             {IdMaxSize, FillTheSpace}});
    return result;
}

void CGTextBoxGridOrdnenPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    // The starting value -1 leaves both radio buttons unchecked, and reading the page gives -1
    // again until one is chosen.
    DDX_Radio(pDX, IdRows, m_kind);
    DDX_Text(pDX, IdFrom, m_from);
    DDX_Text(pDX, IdTo, m_to);
}

// Checks the kind first, then completes and checks the interval, and only then touches the grid.
// Each refusal shows a message and leaves the grid as it was.
void CGTextBoxGridOrdnenPP::Run(int button) {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return;
    // There is no default kind, because guessing one would move cells the user did not mean.
    if (m_kind < 0) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ChooseRowsOrColumns), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // "Zeile(n)" arranges the cells of rows, "Spalte(n)" those of columns.
    bool const columns = m_kind == 1;
    // A negative end means up to the last one: for a grid of 5 rows it becomes 4, since positions
    // count from 0. In an empty grid it stays -1, and the interval check below stops the command.
    if (m_to < 0) {
        m_to = (columns ? m_grid.NrSpalten() : m_grid.NrZeilen()) - 1;
        if (GetSafeHwnd() != nullptr)
            SetDlgItemInt(IdTo, static_cast<UINT>(m_to < 0 ? 0 : m_to));
    }
    // One row or column is enough for the other commands, but distributing needs at least two: 2
    // to 2 is accepted for IdAlign and refused for IdDistribute.
    if (m_from < 0 || m_to < m_from || (button == IdDistribute && m_to == m_from)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ValidInterval), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Must come before the command, because the calls below pass only the kind and not the
    // interval.
    m_grid.SetBereich(m_from, m_to);
    switch (button) {
    case IdAlign: m_grid.Ausrichten(columns); break;
    case IdSameSize: m_grid.GleicheGroesse(columns); break;
    case IdDistribute: m_grid.Verteilen(columns); break;
    // Stands for IdMaxSize, the only other id that OnCommand passes on.
    default: m_grid.MaxGroesse(columns); break;
    }
    m_grid.Invalidate(1);
    // The moved cells keep their places.
    m_grid.SaveAll(0);
}

BOOL CGTextBoxGridOrdnenPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdAlign || id == IdSameSize || id == IdDistribute || id == IdMaxSize)) {
        Run(id);
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// Arranges nothing and does not send the interval to the grid; the buttons do that through Run.
// The entries are only read into the members.
BOOL CGTextBoxGridOrdnenPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    m_grid.Invalidate(1);
    m_grid.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

// ---- Stil ----

CGTextBoxGridStylePP::CGTextBoxGridStylePP(CGTextBoxGrid& grid) : CElementPage(kTemplateId), m_grid(grid) { Fill(); }

void CGTextBoxGridStylePP::Fill() {
    m_colour = m_grid.GridColor();
    m_width = PageNumberText(m_grid.GridWidth());
    // One bit for each check box: 1 lines, 2 header row, 4 first column. A value of 5 checks the
    // lines and the first column and leaves the header row clear. OnApply packs the bits the same
    // way.
    int const flags = m_grid.GridFlags();
    m_lines = flags & 1;
    m_headerRow = (flags >> 1) & 1;
    m_firstColumn = (flags >> 2) & 1;
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        // UpdateData does not reach the owner-drawn sample, so it has to be told to repaint in the
        // new colour.
        if (CWnd* sample = GetDlgItem(IdSample))
            sample->Invalidate();
    }
}

BOOL CGTextBoxGridStylePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    using orbelle_text::CopiesStyle;
    AddTips(
        *this, m_tips,
        {{IdFont, CopiesStyle}, {IdAlignment, CopiesStyle}, {IdTextColour, CopiesStyle}, {IdBackground, CopiesStyle}});
    return result;
}

void CGTextBoxGridStylePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdLines, m_lines);
    DDX_Check(pDX, IdHeaderRow, m_headerRow);
    DDX_Check(pDX, IdFirstColumn, m_firstColumn);
    DDX_Text(pDX, IdWidth, m_width);
}

BOOL CGTextBoxGridStylePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        int const id = LOWORD(wParam);
        // Turns the button into the bit for one property, with 0 for any other control. These four
        // buttons act at once: the grid is changed, redrawn and saved without waiting for Apply.
        int const what = id == IdFont ? 1 : id == IdAlignment ? 2 : id == IdTextColour ? 4 : id == IdBackground ? 8 : 0;
        if (what != 0) {
            m_grid.EigenschaftenUebertragen(what);
            m_grid.Invalidate(1);
            m_grid.SaveAll(0);
            return TRUE;
        }
        if (id == IdColour) {
            // Opens on the colour the page holds now, which may be one that was picked but not yet
            // applied.
            CColorDialog dialog(m_colour, CC_FULLOPEN, this);
            if (dialog.DoModal() == IDOK) {
                // Kept only in the page until OnApply passes it to the grid. SetModified enables
                // the Apply button, as no edit field has changed here.
                m_colour = dialog.GetColor();
                SetModified(TRUE);
                if (CWnd* sample = GetDlgItem(IdSample))
                    sample->Invalidate();
            }
            return TRUE;
        }
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// Windows sends the drawing request of an owner-drawn button to its parent, so the page has to
// paint the sample itself. TRUE reports the message as handled; the rest goes to the base class.
LRESULT CGTextBoxGridStylePP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdSample, m_colour))
        return TRUE;
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGTextBoxGridStylePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    float width = -1.0F;
    // The reverse of Fill: lines and first column checked give 1 | 0 | 4 = 5.
    int const flags = (m_lines != 0 ? 1 : 0) | (m_headerRow != 0 ? 2 : 0) | (m_firstColumn != 0 ? 4 : 0);
    // The grid is called only if the width parses, so the starting value -1 is not passed on after
    // a failed parse. Flags, width and colour go over in one call.
    if (!ParsePageNumber(m_width, width) || !m_grid.SetGridLines(flags, width, m_colour)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::LineWidthNumber), MB_OK | MB_ICONEXCLAMATION);
        // The wrong text stays in the field to be corrected; unlike the table page, this one does
        // not refill itself. Returning FALSE keeps the property sheet open.
        return FALSE;
    }
    m_grid.Save();
    m_grid.Invalidate(1);
    return CElementPage::OnApply();
}

void CGTextBoxGridStylePP::OnReset() {
    // Also brings back the grid's colour, dropping one that was picked but not applied.
    Fill();
    CElementPage::OnReset();
}
