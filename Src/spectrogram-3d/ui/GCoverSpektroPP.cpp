/*
 * Registers the dialog template of the area page at start-up and moves one area's settings between
 * the module and the controls. Fill copies module values into the members and on into the
 * controls; OnApply takes the way back and then fills again. The load, save and delete buttons
 * first read the controls, since they work on the typed name, and then let the module do the
 * storing. Chosen colours wait in the members, from which WindowProc paints the samples, until
 * Apply hands them over.
 */
#include "spectrogram-3d/ui/GCoverSpektroPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/CoverPageControls.h"
#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kEditArea = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kButtonArea = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Disabled, so a sample takes no clicks; as an owner-drawn button it makes Windows send
// WM_DRAWITEM to the page, which WindowProc answers.
constexpr DWORD kSampleArea = BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE;
constexpr DWORD kRadioArea = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE;
// The 16-bit form of IDC_STATIC. The labels can share it because no code here looks one up.
constexpr UINT kLabelArea = 0xFFFF;
using AreaPage = CGCoverSpektroPP;

// The order of the four shape buttons matters: DDX_Radio counts through the group in creation
// order, starting at the button with WS_GROUP. Another button placed between them would shift the
// shape numbers.
const DialogTemplate kTemplateArea{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    200,
    MAKEINTRESOURCEW(45053),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelArea, MAKEINTRESOURCEW(45054), WS_VISIBLE, 7, 5, 236, 10},
        {WC_EDIT, AreaPage::IdFile, L"", kEditArea | ES_READONLY, 7, 16, 180, 12},
        {WC_BUTTON, AreaPage::IdChoose, MAKEINTRESOURCEW(45055), kButtonArea, 192, 15, 50, 14},
        {WC_STATIC, kLabelArea, MAKEINTRESOURCEW(45056), WS_VISIBLE, 7, 36, 236, 10},
        {WC_COMBOBOX, AreaPage::IdName, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 47, 120, 80},
        {WC_BUTTON, AreaPage::IdSave, MAKEINTRESOURCEW(45057), kButtonArea, 132, 46, 36, 14},
        {WC_BUTTON, AreaPage::IdLoad, MAKEINTRESOURCEW(45058), kButtonArea, 170, 46, 38, 14},
        {WC_BUTTON, AreaPage::IdDelete, MAKEINTRESOURCEW(45059), kButtonArea, 210, 46, 33, 14},
        {WC_STATIC, kLabelArea, MAKEINTRESOURCEW(45042), WS_VISIBLE, 7, 74, 40, 10},
        {WC_BUTTON, AreaPage::IdLineColour, MAKEINTRESOURCEW(45060), kButtonArea, 50, 72, 16, 14},
        {WC_BUTTON, AreaPage::IdLineSample, L"", kSampleArea, 70, 72, 30, 14},
        {WC_STATIC, kLabelArea, MAKEINTRESOURCEW(45061), WS_VISIBLE, 120, 74, 40, 10},
        {WC_BUTTON, AreaPage::IdFillColour, MAKEINTRESOURCEW(45060), kButtonArea, 160, 72, 16, 14},
        {WC_BUTTON, AreaPage::IdFillSample, L"", kSampleArea, 180, 72, 30, 14},
        {WC_EDIT, AreaPage::IdPointSize, L"", kEditArea, 50, 94, 40, 12},
        {WC_EDIT, AreaPage::IdLineWidth, L"", kEditArea, 100, 94, 40, 12},
        {WC_BUTTON, AreaPage::IdHatch, MAKEINTRESOURCEW(45062), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 160, 95, 60,
         10},
        {WC_BUTTON, AreaPage::IdCircle, MAKEINTRESOURCEW(45063), kRadioArea | WS_GROUP, 7, 116, 55, 12},
        {WC_BUTTON, AreaPage::IdCircle + 1, MAKEINTRESOURCEW(45064), kRadioArea, 65, 116, 55, 12},
        {WC_BUTTON, AreaPage::IdCircle + 2, MAKEINTRESOURCEW(45065), kRadioArea, 123, 116, 55, 12},
        {WC_BUTTON, AreaPage::IdCircle + 3, MAKEINTRESOURCEW(45066), kRadioArea, 181, 116, 55, 12},
    }};
// Has to stay below kTemplateArea: objects of one source file are initialised from top to bottom,
// and this one takes the finished template.
const platform::ui::DialogTemplateRegistration g_areaTemplate(AreaPage::kTemplateId, kTemplateArea);

// Looks the path up in the first column of the loaded-files list in the messages sea. Without that
// sea or that list the answer is false, and ChooseFile then switches without asking.
bool AreaFileListedAsLoaded(CString const& path) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr || !messages->IsListEntry(L"CoverSpektroLoadedFiles"))
        return false;
    CResourceList list(static_cast<CResourceSea const*>(messages), L"CoverSpektroLoadedFiles");
    for (bool more = list.GotoHead(); more; more = list.GotoNext())
        if (CResourceEntry* line = list.GetCurrentLine(); line != nullptr && line->GetString(0) == path)
            return true;
    return false;
}

}  // namespace

CGCoverSpektroPP::CGCoverSpektroPP(CGCoverSpektro& module)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::AreaPageCaption)),
      m_module(module) {
    Fill();
}

// Overwrites what the page holds, edits not yet applied included. It also runs from the
// constructor, when there is no window yet and just the members are set.
void CGCoverSpektroPP::Fill() {
    m_file = m_module.SectionsFile();
    // The name "0" stands for the unnamed area and is shown as an empty field; the actions below
    // test for the empty text.
    m_name = m_module.CurrentName() == L"0" ? CString() : m_module.CurrentName();
    m_lineColour = m_module.LineColour();
    m_fillColour = m_module.FillColour();
    m_pointSize = PageNumberText(m_module.PointSize());
    m_lineWidth = PageNumberText(m_module.LineWidth());
    m_hatch = m_module.FillHatch() ? 1 : 0;
    m_shape = m_module.PointShape();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        // The colours take no part in the data exchange, so the samples need a repaint to follow
        // them.
        Invalidate();
    }
}

// Needs an existing page window for GetDlgItem; the button actions test for one before they call
// it.
void CGCoverSpektroPP::FillList() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdName)))
        m_module.ComboBoxFuellen(combo);
}

BOOL CGCoverSpektroPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    CString const shape = platform::LoadLibraryOwnString(10);
    CString const lineColour = platform::LoadLibraryOwnString(11);
    CString const fillColour = platform::LoadLibraryOwnString(12);
    trivolt::SetUpCoverPageControls(*this, m_tips,
                                    {{IdPointSize, 0, platform::LoadLibraryOwnString(8)},
                                     {IdLineWidth, 0, platform::LoadLibraryOwnString(9)},
                                     {IdCircle, trivolt::IconCircle, shape},
                                     {IdCircle + 1, trivolt::IconCross, shape},
                                     {IdCircle + 2, trivolt::IconSquare, shape},
                                     {IdCircle + 3, trivolt::IconFilledCircle, shape},
                                     {IdLineColour, 0, lineColour},
                                     {IdLineSample, 0, lineColour},
                                     {IdFillColour, 0, fillColour},
                                     {IdFillSample, 0, fillColour}});
    // The list is filled before the values, so that the name Fill writes into the combo box is the
    // last thing put there.
    FillList();
    Fill();
    return result;
}

BOOL CGCoverSpektroPP::PreTranslateMessage(MSG* message) {
    // Mouse messages go straight to the controls, so the tooltip sees them only if they are
    // relayed here before dispatch. The test covers messages that come before the tooltip window
    // exists.
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(message);
    return CPropertyPage3d::PreTranslateMessage(message);
}

BOOL CGCoverSpektroPP::OnSetActive() {
    Fill();
    return CPropertyPage3d::OnSetActive();
}

void CGCoverSpektroPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFile, m_file);
    DDX_CBString(pDX, IdName, m_name);
    DDX_Text(pDX, IdPointSize, m_pointSize);
    DDX_Text(pDX, IdLineWidth, m_lineWidth);
    DDX_Check(pDX, IdHatch, m_hatch);
    // The shape is the zero-based place in the button group: with button 1101, which is IdCircle +
    // 2, pressed, m_shape becomes 2.
    DDX_Radio(pDX, IdCircle, m_shape);
}

LRESULT CGCoverSpektroPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The samples show the page's own colours, so a choice is visible before it is applied.
    if (DrawColourSample(message, wParam, lParam, IdLineSample, m_lineColour) ||
        DrawColourSample(message, wParam, lParam, IdFillSample, m_fillColour))
        return TRUE;
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

// Tells the user and returns true when the cover is locked. The caller must then leave at once,
// before it reads the controls or touches the module.
bool CGCoverSpektroPP::RefusedWhileLocked() {
    if (!m_module.Locked())
        return false;
    AfxMessageBox(platform::LoadLibraryString(trivolt_text::FunctionLocked), MB_ICONINFORMATION);
    return true;
}

// Changes the page's copy through the reference; the module gets the colour from OnApply.
// Cancelling the dialog leaves colour and modified state as they were.
void CGCoverSpektroPP::ChooseColour(COLORREF& colour, int sampleId) {
    CColorDialog dialog(colour, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    colour = dialog.GetColor();
    SetModified(TRUE);
    if (CWnd* sample = GetDlgItem(sampleId))
        sample->Invalidate();
}

void CGCoverSpektroPP::ChooseFile(CString const& path) {
    SetModified(TRUE);
    m_file = path;
    // The file in use again: the area and the list stay.
    if (path == m_module.SectionsFile())
        return;
    if (AreaFileListedAsLoaded(path) &&
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::SeaAlreadyOpen), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    // The area in use has to be stored before the switch, while the old sections file is still the
    // module's current one.
    if (!m_name.IsEmpty())
        m_module.TypDatenSpeichern();
    if (!m_module.KurvenSeeWechseln(path))
        return;
    m_module.TypDatenLaden(L"0");
    m_module.Invalidate(1);
    m_name.Empty();
    // The path is asked from the module again because UpdateData(TRUE) above has read the file
    // field, which still showed the old path, back into m_file.
    m_file = m_module.SectionsFile();
    if (GetSafeHwnd() != nullptr) {
        FillList();
        UpdateData(FALSE);
        // Clears the selection and the edit field together, as the new file starts with the
        // unnamed area.
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdName)))
            combo->SetCurSel(-1);
    }
}

void CGCoverSpektroPP::LoadOrCreate() {
    if (RefusedWhileLocked())
        return;
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    // Must be read before SetCurrentName replaces it; it is the way back if the user declines to
    // make a new area.
    CString const old = m_module.CurrentName();
    if (m_name.IsEmpty() || !m_module.SetCurrentName(m_name))
        return;
    // With false the load fails for an unknown name instead of making the area. After a Yes the
    // same call with true makes it.
    if (!m_module.TypDatenLaden(m_name, false)) {
        if (AfxMessageBox(TrivoltFormatString(trivolt_text::AreaNotFound, m_name), MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
            m_module.TypDatenLaden(old, false);
            m_name = old == L"0" ? CString() : old;
        } else {
            m_module.TypDatenLaden(m_name, true);
            // AddString returns the index at which the name landed, which need not be the end in a
            // sorted list, so that result is what gets selected.
            if (auto* combo = GetSafeHwnd() != nullptr ? static_cast<CComboBox*>(GetDlgItem(IdName)) : nullptr)
                combo->SetCurSel(combo->AddString(m_name));
        }
    }
    // Reached after a found, a new and a declined area alike, since the module's data has been
    // loaded anew in each case. The results are computed before the repaint that shows them.
    m_module.ErgebnisBerechnen();
    m_module.Informieren(lookup::write);
    m_module.Invalidate(1);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

// With "A" in use and "B" in the field, the user is asked, "B" becomes the current name and the
// data is stored under it. An empty or unchanged name stores under the current one without a
// question. Colours, sizes and shape still pending on the page are not handed over here; that is
// OnApply's task.
void CGCoverSpektroPP::SaveArea() {
    if (RefusedWhileLocked())
        return;
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    if (!m_name.IsEmpty() && m_name != m_module.CurrentName()) {
        if (AfxMessageBox(TrivoltFormatString(trivolt_text::SaveUnderNewName, m_name), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return;
        if (!m_module.SetCurrentName(m_name))
            return;
        m_module.Informieren(lookup::write);
    }
    m_module.TypDatenSpeichern();
    if (GetSafeHwnd() != nullptr)
        FillList();
}

// Deletes the area named in the field, which need not be the one in use. An empty name, a No or a
// failed deletion leaves the list as it is.
void CGCoverSpektroPP::DeleteArea() {
    if (RefusedWhileLocked())
        return;
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    if (m_name.IsEmpty())
        return;
    if (AfxMessageBox(TrivoltFormatString(trivolt_text::ReallyDelete, m_name), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!m_module.TypDatenLoeschen(m_name))
        return;
    if (GetSafeHwnd() != nullptr)
        FillList();
    m_module.Invalidate(1);
}

BOOL CGCoverSpektroPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdChoose: {
            CString const filter = platform::LoadLibraryString(trivolt_text::SeaFilter);
            CString const title = platform::LoadLibraryString(trivolt_text::LoadSeaFile);
            CFileDialog dialog(TRUE, L"sea", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
            // m_ofn keeps bare pointers, so title and folder must live in named variables until
            // DoModal has returned.
            dialog.m_ofn.lpstrTitle = title.GetString();
            CString const folder = CSeaBase::DefaultPath();
            dialog.m_ofn.lpstrInitialDir = folder.GetString();
            if (dialog.DoModal() == IDOK)
                ChooseFile(dialog.GetPathName());
            return TRUE;
        }
        case IdLoad: LoadOrCreate(); return TRUE;
        case IdSave: SaveArea(); return TRUE;
        case IdDelete: DeleteArea(); return TRUE;
        case IdLineColour: ChooseColour(m_lineColour, IdLineSample); return TRUE;
        case IdFillColour: ChooseColour(m_fillColour, IdFillSample); return TRUE;
        // The hatch box and the shape buttons end up here: they mark the page as modified and
        // still go on to the base class.
        default: SetModified(TRUE); break;
        }
    }
    if (code == EN_CHANGE)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGCoverSpektroPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // The area in use is stored first, because loading the named one replaces the module's data.
    m_module.TypDatenSpeichern();
    if (!m_name.IsEmpty() && m_module.SetCurrentName(m_name))
        m_module.TypDatenLaden(m_name, false);
    // Read after the load above, so that both start from the values of the area now in use before
    // the page's texts are parsed into them.
    float size = m_module.PointSize(), width = m_module.LineWidth();
    ParsePageNumber(m_pointSize, size);
    ParsePageNumber(m_lineWidth, width);
    m_module.SetColours(m_lineColour, m_fillColour);
    m_module.SetLook(size, width, m_hatch != 0, m_shape);
    m_module.ErgebnisBerechnen();
    m_module.Informieren(lookup::write);
    m_module.Invalidate(1);
    // Shows what the module has actually taken over, for example numbers in their normal text
    // form.
    Fill();
    return CPropertyPage3d::OnApply();
}
