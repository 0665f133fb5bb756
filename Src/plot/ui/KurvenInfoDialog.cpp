#include "plot/ui/KurvenInfoDialog.h"

#include "plot/TraceonTextIds.h"

#include "plot/ui/Scope.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/UnicodeFile.h"
#include "platform/core/Resources.h"
#include "platform/core/MessageBox.h"
#include "platform/core/LibraryStrings.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CnKurvenInfoDialog, CDialog3d)
ON_CBN_SELCHANGE(CnKurvenInfoDialog::IdColour, OnColourSelected)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_BN_CLICKED(CnKurvenInfoDialog::IdExport, OnDataExport)
END_MESSAGE_MAP()

namespace {

using Info = CnKurvenInfoDialog;
constexpr DWORD Field = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE;
constexpr DWORD Gruppe = BS_GROUPBOX | WS_VISIBLE;
constexpr UINT TextScaling = 30;
constexpr UINT TextOpenError = 34;

DialogTemplate const kInfoTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    240,
    170,
    MAKEINTRESOURCEW(300),
    L"MS Shell Dlg",
    8,
    {
        {L"Edit", Info::IdName, L"", Field, 5, 5, 160, 12},
        {L"ComboBox", Info::IdColour, L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         170, 5, 65, 120},
        {L"Button", 0xFFFF, MAKEINTRESOURCEW(301), Gruppe, 5, 22, 230, 30},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(302), WS_VISIBLE, 10, 35, 32, 8},
        {L"Edit", Info::IdXMin, L"", Field, 42, 33, 40, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(303), WS_VISIBLE, 86, 35, 32, 8},
        {L"Edit", Info::IdXMax, L"", Field, 118, 33, 40, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(304), WS_VISIBLE, 162, 35, 35, 8},
        {L"Edit", Info::IdIndexMin, L"", Field, 197, 27, 34, 10},
        {L"Edit", Info::IdIndexMax, L"", Field, 197, 38, 34, 10},
        {L"Button", 0xFFFF, MAKEINTRESOURCEW(305), Gruppe, 5, 55, 230, 30},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(302), WS_VISIBLE, 10, 68, 32, 8},
        {L"Edit", Info::IdValueMin, L"", Field, 42, 66, 40, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(303), WS_VISIBLE, 86, 68, 32, 8},
        {L"Edit", Info::IdValueMax, L"", Field, 118, 66, 40, 12},
        {L"Static", 0xFFFF, MAKEINTRESOURCEW(306), WS_VISIBLE, 162, 68, 35, 8},
        {L"Edit", Info::IdXValueMin, L"", Field, 197, 60, 34, 10},
        {L"Edit", Info::IdXValueMax, L"", Field, 197, 71, 34, 10},
        {L"Button", 0xFFFF, MAKEINTRESOURCEW(307), Gruppe, 5, 88, 230, 56},
        {L"Edit", Info::IdText1, L"", Field, 10, 99, 50, 12},
        {L"Edit", Info::IdNumber1, L"", Field, 62, 99, 60, 12},
        {L"Edit", Info::IdText2, L"", Field, 10, 113, 50, 12},
        {L"Edit", Info::IdNumber2, L"", Field, 62, 113, 60, 12},
        {L"Edit", Info::IdType, L"", Field, 10, 127, 220, 12},
        {L"Button", Info::IdExport, MAKEINTRESOURCEW(308), WS_TABSTOP | WS_VISIBLE, 5, 150, 60, 14},
        {L"Button", IDOK, MAKEINTRESOURCEW(110), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 175, 150, 60, 14},
    }};
platform::ui::DialogTemplateRegistration const g_infoTemplate(Info::IDD, kInfoTemplate);

}  // namespace

CnKurvenInfoDialog::CnKurvenInfoDialog(CnScope* scope, CWnd* parent)
    : CDialog3d(CDialog3d::NO_DLL, IDD, parent), m_scope(scope) {}

CnKurvenInfoDialog::~CnKurvenInfoDialog() { Schliessen(); }

int CnKurvenInfoDialog::DisplayDialog() { return CDialogEx::Create(IDD, m_pParentWnd); }

void CnKurvenInfoDialog::Zeigen() {
    if (m_open && GetSafeHwnd()) {
        BringWindowToTop();
        return;
    }
    m_open = true;
    if (!DisplayDialog()) {
        m_open = false;
        return;
    }
    ShowWindow(SW_SHOW);
    InhaltAktualisieren();
}

void CnKurvenInfoDialog::Zeigen(int number, CVisDataItem const* item, CString const& additionalName, float x,
                                float value) {
    KurveUndPunktSetzen(number, item, additionalName, x, value);
    Zeigen();
}

void CnKurvenInfoDialog::KurveSetzen(int curveId, CVisDataItem const* data, CString const& extraText) {
    m_curve = curveId;
    m_data = data;
    m_suffix = extraText;
    m_pointMode = false;
    InhaltAktualisieren();
}

void CnKurvenInfoDialog::KurveUndPunktSetzen(int curveId, CVisDataItem const* data, CString const& extraText, float x,
                                             float value) {
    m_curve = curveId;
    m_data = data;
    m_suffix = extraText;
    m_pointMode = true;
    m_pointX = x;
    m_pointValue = value;
    InhaltAktualisieren();
}

void CnKurvenInfoDialog::InhaltAktualisieren() {
    if (!m_open || !GetSafeHwnd() || !m_data)
        return;
    // The ranges are recomputed on the item the scope shows.
    auto* item = const_cast<CVisDataItem*>(m_data);
    m_nameLine = item->Name();
    if (!item->ExtName().IsEmpty())
        m_nameLine += L", " + item->ExtName();
    if (!m_suffix.IsEmpty())
        m_nameLine += L"  " + m_suffix;
    item->CalcRange(static_cast<CVisDataItem::Dataaxis>(7));
    m_xMin = item->XRange().first;
    m_xMax = item->XRange().second;
    m_valueMin = item->YRange().first;
    m_valueMax = item->YRange().second;
    m_text1 = platform::LoadLibraryString(TextScaling);
    m_number1 = item->ScaleFactor();
    m_number2Text.Empty();
    m_text2.Empty();
    CVisDataItem::Range_t positions{0, 0};
    item->CalcYRangePos(positions);
    m_xValueMin = positions.first;
    m_xValueMax = positions.second;
    if (item->DtIsPolygon()) {
        m_indexMin = 1;
        m_indexMax = static_cast<int>(static_cast<const CVisDataPolygon*>(item)->NPoints());
    } else if (item->DtIsVector()) {
        const auto* vector = static_cast<const CVisDataVector*>(item);
        m_indexMin = 0;
        m_indexMax = static_cast<int>(vector->DLen()) - 1;
        m_text2 = L"\u2206x=";
        m_number2Text.Format(L"%g", static_cast<double>(vector->XDelta()));
    } else if (item->DtIsArray() || item->DtIsGrid()) {
        const auto* set = static_cast<const CVisData3dObject*>(item);
        m_indexMin = 0;
        m_indexMax = static_cast<int>(set->XLen());
        m_xValueMin = 0;
        m_xValueMax = static_cast<float>(set->YLen());
    } else {
        m_indexMin = m_indexMax = 0;
    }
    if (m_pointMode) {
        m_text1 = L"x:";
        m_number1 = m_pointX;
        m_number2Text.Format(L"%g", static_cast<double>(m_pointValue));
    }
    m_typeLine = CVisDataItem::DataTypeName(item->DataType());
    m_typeLine += L" DispM: ";
    m_typeLine += CVisDataItem::DisplayModeName(static_cast<int>(item->DisplayMode()));
    m_typeLine = m_typeLine.Left(199);
    UpdateData(FALSE);
    m_colours.EnableWindow(TRUE);
    if (m_scope)
        m_colours.SetCurSel(m_scope->KurvenFarbe(static_cast<unsigned>(m_curve)));
    m_colours.Invalidate(TRUE);
}

void CnKurvenInfoDialog::Schliessen() {
    m_open = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

void CnKurvenInfoDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdColour, m_colours);
    DDX_Text(pDX, IdNumber2, m_number2Text);
    DDX_Text(pDX, IdText2, m_text2);
    DDX_Text(pDX, IdName, m_nameLine);
    DDX_Text(pDX, IdText1, m_text1);
    DDX_Text(pDX, IdType, m_typeLine);
    DDX_Text(pDX, IdNumber1, m_number1);
    DDX_Text(pDX, IdXMax, m_xMax);
    DDX_Text(pDX, IdXMin, m_xMin);
    DDX_Text(pDX, IdIndexMax, m_indexMax);
    DDX_Text(pDX, IdIndexMin, m_indexMin);
    DDX_Text(pDX, IdValueMax, m_valueMax);
    DDX_Text(pDX, IdValueMin, m_valueMin);
    DDX_Text(pDX, IdXValueMax, m_xValueMax);
    DDX_Text(pDX, IdXValueMin, m_xValueMin);
}

BOOL CnKurvenInfoDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_colours.ResetContent();
    for (int i = 0; i < kColourEntries; ++i)
        m_colours.AddString(platform::LoadLibraryOwnString(traceon_text::ColourEntry));
    return TRUE;
}

void CnKurvenInfoDialog::OnOK() { Schliessen(); }

void CnKurvenInfoDialog::OnCancel() { Schliessen(); }

void CnKurvenInfoDialog::OnColourSelected() {
    const int selection = m_colours.GetCurSel();
    if (selection >= 0 && m_scope)
        m_scope->KurvenFarbeSetzen(static_cast<unsigned>(m_curve), static_cast<unsigned>(selection));
    m_colours.Invalidate(TRUE);
}

void CnKurvenInfoDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) {
    if (id != IdColour)
        return;
    measure->itemHeight = static_cast<UINT>(m_entryHeight);
    measure->itemWidth = 28;
}

void CnKurvenInfoDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
    if (id != IdColour || draw->itemID >= static_cast<UINT>(kColourEntries))
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect box(draw->rcItem);
    box.DeflateRect(1, 1);
    dc->FillSolidRect(box, CnScope::RgbFarbe(static_cast<int>(draw->itemID)));
    if (draw->itemAction & ODA_FOCUS)
        dc->DrawFocusRect(&draw->rcItem);
}

void CnKurvenInfoDialog::OnDataExport() {
    CString proposal;
    proposal.Format(L"%s.htm", static_cast<LPCWSTR>(m_nameLine.Left(255)));
    FileIO::sanitizeFileName(proposal);
    CString path;
    if (!CExcelFileHelper::AskForHtmlFilename(path, proposal, nullptr, nullptr))
        return;
    CUnicodeFile file;
    if (!file.CreateForWrite(path, false)) {
        CString message;
        AfxFormatString1(message, TextOpenError, path);
        AfxMessageBox(message, MB_ICONSTOP);
        return;
    }
    try {
        CExcelFileHelper excel(file);
        CnScope::VisDataExcelExport(m_data, &excel, 2);
        file.Close();
    } catch (CFileException* error) {
        file.Abort();
        FileIO::ShowWriteError(path, error);
    }
}
