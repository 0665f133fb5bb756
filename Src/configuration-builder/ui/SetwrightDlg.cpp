/*
 * Shows the builder's dialog and carries out a run when its button is pressed. Run takes the
 * fields, checks the names and files, lets Preprocess write a temporary file beside the
 * destination and copies it over the destination only after success. Each way through Run ends in
 * ShowMessage, which sets the state that OnCtlColor uses to colour the message field. That state
 * and the path of a kept temporary file stay in the members after the dialog closes, for its owner
 * to read.
 */
#include "configuration-builder/ui/SetwrightDlg.h"

#include "configuration-builder/ParseException.h"
#include "configuration-builder/Preprocessor.h"
#include "configuration-builder/ReplaceList.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A text of the program's table in the user's language.
CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Folders count as existing too.
bool Exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool IsReadOnly(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    // The value for a missing file has every bit set, the read-only bit among them, so it is ruled
    // out first. A destination that does not exist yet is therefore not read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool EndsWithSeparator(const CString& path) {
    return !path.IsEmpty() && (path.Right(1) == L"\\" || path.Right(1) == L"/");
}

// The program's icon: a sheet of lines gathered from two smaller ones, 32 x 32.
std::string ProgramIconXpm() {
    // The sheets are asked from front to back, and the first one that covers the point gives its
    // colour; a blank means that the point lies outside the sheet.
    auto pixel = [](int x, int y) -> char {
        auto sheet = [&](int left, int top, int right, int bottom) {
            if (x < left || x > right || y < top || y > bottom)
                return ' ';
            if (x == left || x == right || y == top || y == bottom)
                return '#';
            // Every third row of a sheet carries a text line, kept one pixel away from the border:
            // the large sheet with its top at 8 has them in rows 11, 14 and so on to 29, from
            // column 16 to 28.
            return (y - top) % 3 == 0 && x > left + 1 && x < right - 1 ? '+' : '.';
        };
        if (const char c = sheet(14, 8, 30, 30); c != ' ')
            return c;
        if (const char c = sheet(1, 1, 11, 13); c != ' ')
            return c;
        if (const char c = sheet(1, 17, 11, 29); c != ' ')
            return c;
        // Two short bars fill columns 12 and 13, between the small sheets ending at 11 and the
        // large one beginning at 14.
        const bool arrows = (y == 7 || y == 23) && x >= 12 && x <= 13;
        return arrows ? '#' : ' ';
    };
    // The header gives width, height, number of colours and characters per pixel. It has to agree
    // with the loops below and with the four characters that pixel returns.
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"32 32 4 1\",\n\"  c None\",\n\"# c #203060\",\n"
                      "\"+ c #3070C0\",\n\". c #FFFFFF\",\n";
    for (int y = 0; y < 32; ++y) {
        std::string row;
        for (int x = 0; x < 32; ++x)
            row += pixel(x, y);
        xpm += "\"" + row + (y == 31 ? "\"\n" : "\",\n");
    }
    return xpm + "};\n";
}

// This text has to stand before the registration: objects of one source file are initialised in
// their order, and the registration is given a pointer into the text.
const std::string g_iconXpm = ProgramIconXpm();
const platform::ui::ImageResourceRegistration g_icon(platform::ui::ImageResourceKind::Icon, IDR_MAINFRAME,
                                                     g_iconXpm.data(), g_iconXpm.size());

}  // namespace

BEGIN_MESSAGE_MAP(CSetwrightDlg, CDialogEx)
ON_WM_PAINT()
ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_DO_IT, OnDoIt)
END_MESSAGE_MAP()

CSetwrightDlg::CSetwrightDlg(CWnd* pParent) : CDialogEx(IDD_SETWRIGHT_DIALOG, pParent) {
    // The brushes are indexed by the result state, so each state needs its brush here before the
    // message field is first painted.
    m_brushes[stateNeutral].CreateSysColorBrush(COLOR_BTNFACE);
    m_brushes[stateFailed].CreateSolidBrush(RGB(255, 130, 130));
    m_brushes[stateSucceeded].CreateSolidBrush(RGB(130, 255, 130));
    // The icon is looked up in the module that holds g_icon, found by that object's address. If
    // loading fails, OnInitDialog falls back to a system icon.
    m_hIcon = LoadIconW(platform::ModuleFromAddress(&g_icon), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

INT_PTR CSetwrightDlg::DoModal() {
    // The dialog's template is built in memory, so it has to be handed over before the base class
    // starts the modal loop.
    InitModalIndirect(&SetwrightDialogTemplate(), m_pParentWnd);
    return CDialogEx::DoModal();
}

BOOL CSetwrightDlg::CreateModeless(CWnd* pParent) { return CreateIndirect(SetwrightDialogTemplate(), pParent); }

// Serves both directions: UpdateData(TRUE) brings the fields into the members, UpdateData(FALSE)
// writes the members into the fields.
void CSetwrightDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WORKING_DIR, m_editWorkingDir);
    DDX_Control(pDX, IDC_GENERAL_FOLDERS, m_editGeneralFolders);
    DDX_Control(pDX, IDC_ADDITIONAL_FOLDERS, m_editAdditionalFolders);
    DDX_Text(pDX, IDC_WORKING_DIR, m_strWorkingDir);
    DDX_Text(pDX, IDC_BASE_FILE, m_strBaseFile);
    DDX_Text(pDX, IDC_RESULT_FILE, m_strResultFile);
    DDX_Text(pDX, IDC_GENERAL_FOLDERS, m_strGeneralFolders);
    DDX_Text(pDX, IDC_ADDITIONAL_FOLDERS, m_strAdditionalFolders);
    DDX_Text(pDX, IDC_ADDITIONAL_COMMANDS, m_strAdditionalCommands);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
}

BOOL CSetwrightDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (!m_hIcon)
        m_hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_editWorkingDir.EnableFolderBrowseButton();
    m_editGeneralFolders.EnableFolderBrowseButton();
    m_editAdditionalFolders.EnableFolderBrowseButton();
    // OK stays disabled until a run has succeeded; Run enables it.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    // TRUE leaves it to the system to give the first control the focus.
    return TRUE;
}

// Minimised, the dialog shows its icon in the middle of its client area.
void CSetwrightDlg::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    // The 1 rounds an odd remainder up: a width of 37 with an icon of 32 gives 3.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

LRESULT CSetwrightDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

HBRUSH CSetwrightDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_MESSAGE) {
        if (pDC)
            pDC->SetBkMode(TRANSPARENT);
        // The brush still belongs to the dialog; the system only paints with it. The transparent
        // text background lets its colour show behind the letters.
        return m_brushes[m_nResultState];
    }
    return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSetwrightDlg::OnDoIt() { Run(); }

void CSetwrightDlg::ShowMessage(const CString& text, ResultState state) {
    // The state has to be set before the repaint, because OnCtlColor picks the brush by it.
    m_nResultState = state;
    m_strMessage = text;
    // This writes all fields back, not just the message, so the members must already hold what the
    // user typed. Run ensures that by reading the fields first.
    UpdateData(FALSE);
    Invalidate();
    GetDlgItem(IDC_MESSAGE)->Invalidate();
    MessageBeep(state == stateSucceeded ? MB_ICONASTERISK : MB_ICONEXCLAMATION);
}

// Equal names, or two names of one existing file (another spelling of the folder, a link).
bool CSetwrightDlg::SameFile(const CString& workingDir) const {
    // Equal names are caught here even when no such file exists, a case the comparison of files
    // below cannot decide.
    if (m_strBaseFile == m_strResultFile)
        return true;
    // Run calls this before it adds the separator to the working folder, so it is added here if
    // needed.
    const CString folder = EndsWithSeparator(workingDir) ? workingDir : workingDir + L"\\";
    const std::string base = platform::NativePath(folder + m_strBaseFile);
    const std::string result = platform::NativePath(folder + m_strResultFile);
    std::error_code error;
    // If the files cannot be compared, for instance because neither exists yet, the error code is
    // set instead of an exception being thrown, and they count as different.
    return std::filesystem::equivalent(base, result, error) && !error;
}

bool CSetwrightDlg::Preprocess(const CString& source, const CString& temporary, const CString& generalFolders,
                               const CString& additionalFolders, CString& message, bool& fileError) {
    CReplaceList root;
    root.Add(L"$EMPTY", L"");
    try {
        CPreprocessor preprocessor;
        preprocessor.OpenOutput(temporary, &root);
        preprocessor.SetSearchFolders(generalFolders, additionalFolders);
        CReplaceList base(&root);
        int level = 0;
        preprocessor.ExecuteStatements(m_strAdditionalCommands, base, level);
        const bool produced = preprocessor.ProcessFile(source, base);
        // Closing comes before the return, as Run copies the temporary file right after a success.
        // An error while closing is still caught below.
        preprocessor.CloseOutput();
        return produced;
    } catch (const CParseException& error) {
        message = error.GetMessage();
    } catch (CFileException* error) {
        // A source that cannot be read or a result that cannot be written: reported like a
        // language error, and the incomplete temporary file goes at once.
        wchar_t text[1024] = {};
        error->GetErrorMessage(text, 1024);
        message = text;
        error->Delete();
        fileError = true;
    }
    // Reached after either exception. Run tells them apart by fileError, which stays false for a
    // language error.
    return false;
}

void CSetwrightDlg::Run() {
    // Brings the user's input into the members; the checks below work on these.
    UpdateData(TRUE);
    if (m_strWorkingDir.IsEmpty() || m_strResultFile.IsEmpty() || m_strBaseFile.IsEmpty()) {
        ShowMessage(Text(IDS_NAMES_MISSING), stateFailed);
        return;
    }
    if (SameFile(m_strWorkingDir)) {
        ShowMessage(Text(IDS_SAME_FILE), stateFailed);
        return;
    }
    if (!EndsWithSeparator(m_strWorkingDir))
        m_strWorkingDir += L"\\";
    const CString source = m_strWorkingDir + m_strBaseFile;
    const CString destination = m_strWorkingDir + m_strResultFile;
    const CString temporary = m_strWorkingDir + L"$tmp$ " + m_strResultFile;
    const CString additionalFolders =
        m_strAdditionalFolders.Left(3) == L"..\\" ? m_strWorkingDir + m_strAdditionalFolders : m_strAdditionalFolders;
    if (!Exists(source)) {
        ShowMessage(Text(IDS_NO_SOURCE), stateFailed);
        return;
    }
    if (IsReadOnly(destination)) {
        ShowMessage(Text(IDS_RESULT_READ_ONLY), stateFailed);
        return;
    }
    // A read-only file left under the temporary name would only be noticed in the middle of the
    // run.
    if (IsReadOnly(temporary)) {
        ShowMessage(Text(IDS_TEMPORARY_READ_ONLY), stateFailed);
        return;
    }
    CString message;
    bool fileError = false;
    bool success = Preprocess(source, temporary, m_strGeneralFolders, additionalFolders, message, fileError);
    if (!success && fileError) {
        DeleteFileW(temporary);
    } else if (!success) {
        // After a language error the temporary file stays while the dialog is open, and its path
        // is remembered so that it can be deleted once the dialog has closed.
        m_strTempFileToDelete = temporary;
    } else if (!CopyFileW(temporary, destination, FALSE)) {
        // Copied through a safe write rather than renamed: the destination keeps its protection.
        success = false;
        AfxFormatString1(message, IDS_NOT_RENAMED, temporary);
        DeleteFileW(temporary);
    } else {
        DeleteFileW(temporary);
    }
    if (success) {
        AfxFormatString1(message, IDS_CREATED, destination);
        // After a success OK becomes available and the Cancel button gets a new caption, since
        // there is nothing left to cancel. A later failed run does not take this back.
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        CString close;
        close.LoadString(IDS_CLOSE);
        GetDlgItem(IDCANCEL)->SetWindowText(close);
    }
    ShowMessage(message, success ? stateSucceeded : stateFailed);
}
