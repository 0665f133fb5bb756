// The settings window of the log files (dialog 325).
#include "main-application/ui/LogfileDialog.h"

#include "main-application/ui/Modeless.h"
#include "main-application/ui/SonvaraStrings.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "file-services/FileNames.h"

#include "platform/core/Resources.h"
#include "platform/ui/EditBrowse.h"

namespace {

constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;

const DialogTemplate kLogfileTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT,
    0,
    0,
    0,
    377,
    210,
    MAKEINTRESOURCEW(47013),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47014), WS_VISIBLE, 7, 9, 80, 8},
        {WC_EDIT, CLogfileDialog::IdFolder, L"", kVisible | WS_BORDER | ES_AUTOHSCROLL, 90, 7, 280, 13},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47015), WS_VISIBLE, 7, 27, 80, 8},
        {WC_EDIT, CLogfileDialog::IdBaseName, L"", kVisible | WS_BORDER | ES_AUTOHSCROLL, 90, 25, 150, 13},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47016), WS_VISIBLE, 243, 27, 20, 8},
        {WC_BUTTON, CLogfileDialog::IdStartNew, MAKEINTRESOURCEW(47017), kVisible, 270, 25, 100, 14},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47018), WS_VISIBLE, 7, 45, 80, 8},
        {WC_EDIT, CLogfileDialog::IdMaxFileSize, L"", kVisible | WS_BORDER | ES_NUMBER, 90, 43, 50, 13},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47019), WS_VISIBLE, 143, 45, 15, 8},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47020), WS_VISIBLE, 180, 45, 70, 8},
        {WC_EDIT, CLogfileDialog::IdMaxTotalSize, L"", kVisible | WS_BORDER | ES_NUMBER, 250, 43, 50, 13},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(47021), WS_VISIBLE, 303, 45, 15, 8},
        {WC_BUTTON, 0xFFFF, MAKEINTRESOURCEW(47022), WS_VISIBLE | BS_GROUPBOX, 7, 62, 200, 118},
        {WC_LISTVIEW, CLogfileDialog::IdTabList, L"", kVisible | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 12, 74, 190,
         100},
        {WC_BUTTON, 0xFFFF, MAKEINTRESOURCEW(47023), WS_VISIBLE | BS_GROUPBOX, 212, 62, 158, 118},
        {WC_BUTTON, CLogfileDialog::IdTimeStamps, MAKEINTRESOURCEW(47024), kVisible | BS_AUTOCHECKBOX, 217, 74, 150,
         10},
        {WC_BUTTON, CLogfileDialog::IdMilliseconds, MAKEINTRESOURCEW(47025), kVisible | BS_AUTOCHECKBOX, 217, 90, 150,
         10},
        {WC_BUTTON, CLogfileDialog::IdDate, MAKEINTRESOURCEW(47026), kVisible | BS_AUTOCHECKBOX, 217, 106, 150, 10},
        {WC_BUTTON, CLogfileDialog::IdFlushEach, MAKEINTRESOURCEW(47027), kVisible | BS_AUTOCHECKBOX | BS_MULTILINE,
         217, 122, 150, 18},
        {WC_BUTTON, CLogfileDialog::IdNewEachDay, MAKEINTRESOURCEW(47028), kVisible | BS_AUTOCHECKBOX, 217, 146, 150,
         10},
        {WC_BUTTON, CLogfileDialog::IdNewAtStart, MAKEINTRESOURCEW(47029), kVisible | BS_AUTOCHECKBOX, 217, 162, 150,
         10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), kVisible | BS_DEFPUSHBUTTON, 7, 189, 50, 14},
        {WC_BUTTON, CLogfileDialog::IdApply, MAKEINTRESOURCEW(47030), kVisible, 163, 189, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47052), kVisible, 320, 189, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_logfileTemplate(CLogfileDialog::kTemplateId, kLogfileTemplate);

enum LogColumn : int {
    ColumnTab = 0,
    ColumnLevel = 1,
    ColumnOwnFile = 2
};

}  // namespace

CLogfileDialog::CLogfileDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

CLogfileDialog::~CLogfileDialog() = default;

void CLogfileDialog::ShowDialog() { modeless_dialog::Show(*this, m_open, kTemplateId); }

void CLogfileDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdFolder, m_folder);
    DDX_Text(pDX, IdBaseName, m_baseName);
    DDX_Text(pDX, IdMaxFileSize, m_maxFileSizeKb);
    DDX_Text(pDX, IdMaxTotalSize, m_maxTotalSizeMb);
    DDX_Check(pDX, IdTimeStamps, m_timeStamps);
    DDX_Check(pDX, IdMilliseconds, m_milliseconds);
    DDX_Check(pDX, IdFlushEach, m_flushEach);
    DDX_Check(pDX, IdDate, m_withDate);
    DDX_Check(pDX, IdNewEachDay, m_newEachDay);
    DDX_Check(pDX, IdNewAtStart, m_newAtStart);
}

BOOL CLogfileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_folderEdit = std::make_unique<CMFCEditBrowseCtrl>();
    m_folderEdit->SubclassDlgItem(IdFolder, this);
    m_folderEdit->EnableFolderBrowseButton();
    m_folderAtOpening = m_folder;

    m_list = std::make_unique<CXListCtrl>();
    m_list->SubclassDlgItem(IdTabList, this);
    m_list->SetFullRowSelect();
    m_list->InsertColumn(ColumnTab, SonvaraLoadString(sonvara_text::Output), LVCFMT_LEFT, 150);
    m_list->InsertColumn(ColumnLevel, SonvaraLoadString(sonvara_text::MinLevel), LVCFMT_LEFT, 95);
    m_list->InsertColumn(ColumnOwnFile, SonvaraLoadString(sonvara_text::AdditionalFile), LVCFMT_CENTER, 95);
    const unsigned int levelIds[] = {sonvara_text::LevelAll, sonvara_text::LevelStandard, sonvara_text::LevelMessage,
                                     sonvara_text::LevelWarning, sonvara_text::LevelAlarm};
    m_levelTexts.clear();
    for (int level = 0; level < 5; ++level)
        m_levelTexts[level] = SonvaraLoadString(levelIds[level]);
    for (int record = 0; record < kTabRecords; ++record) {
        const LogTarget& target = m_targets[record];
        m_list->InsertItem(record, SonvaraLoadString(sonvara_text::FirstTabLabel + static_cast<unsigned int>(record)));
        m_list->SetCheckbox(record, ColumnTab, target.toCommonFile ? 1 : 0);
        m_list->SetComboBox(record, ColumnLevel, &m_levelTexts, static_cast<int>(target.minLevel), 1);
        m_list->SetCheckbox(record, ColumnOwnFile, target.ownFile ? 1 : 0);
    }
    return TRUE;
}

void CLogfileDialog::Apply() {
    if (!UpdateData(TRUE))
        return;
    FileIO::ensureLimitedPath(m_folder);
    const bool folderChanged = m_folder != m_folderAtOpening;
    for (int record = 0; record < kTabRecords; ++record) {
        LogTarget& target = m_targets[record];
        target.toCommonFile = m_list->GetCheckbox(record, ColumnTab) == 1;
        const int level = m_list->GetComboCurSel(record, ColumnLevel);
        if (level >= 0)
            target.minLevel = static_cast<uint32_t>(level);
        const bool ownFile = m_list->GetCheckbox(record, ColumnOwnFile) == 1;
        if (target.ownFile && !ownFile) {
            target.file->Flush();
            target.file->Close();
        } else if (ownFile && (!target.ownFile || folderChanged))
            OpenLogFile(record, true);
        target.ownFile = ownFile;
    }
    if (folderChanged)
        OpenLogFile(kCommonRecord, true);
    // The files now follow the new folder; a second Apply does not roll them again.
    m_folderAtOpening = m_folder;
    if (m_seaBase != nullptr)
        LookupSettings(2);
}

void CLogfileDialog::StartNewNow() {
    Apply();
    for (int record = 0; record <= kCommonRecord; ++record)
        if (m_targets[record].ownFile)
            OpenLogFile(record, true);
}

void CLogfileDialog::CloseWindow() {
    m_open = false;
    DestroyWindow();
    m_list.reset();
    m_folderEdit.reset();
}

void CLogfileDialog::OnOK() {
    Apply();
    CloseWindow();
}

void CLogfileDialog::OnCancel() { CloseWindow(); }

BOOL CLogfileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdApply: Apply(); return TRUE;
        case IdStartNew: StartNewNow(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
