// The firmware page.

#include "acquisition-box/ui/FirmwarePropertyPage.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "acquisition-box/FenwickStrings.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

namespace {

struct Column {
    int width;
    int format;
};
Column const kColumns[CFirmwareTable::kColumns] = {{30, LVCFMT_LEFT},  {80, LVCFMT_LEFT}, {80, LVCFMT_LEFT},
                                                   {32, LVCFMT_RIGHT}, {80, LVCFMT_LEFT}, {50, LVCFMT_RIGHT},
                                                   {40, LVCFMT_RIGHT}, {70, LVCFMT_RIGHT}};

const platform::ui::MenuTemplateRegistration
    g_copyMenu(CFirmwarePropertyPage::kCopyMenu,
               {{MF_POPUP, 0, L"", {{MF_STRING, CFirmwarePropertyPage::kCopyCommand, MAKEINTRESOURCEW(49043), {}}}}});

}  // namespace

BEGIN_MESSAGE_MAP(CFirmwarePropertyPage, CPropertyPage3d)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CFirmwarePropertyPage::CFirmwarePropertyPage(CFirmwareTable const* table, FlashAction flash)
    : CPropertyPage3d(FenwickUiDLL, 1026, FenwickLoadString(fenwick_text::FirmwareVersions)), m_table(table),
      m_flash(std::move(flash)) {
    m_list.m_StateCallback = [this](int row, int column) {
        if (column == kFlashColumn && m_flash && row >= 0)
            m_flash(row);
    };
}

void CFirmwarePropertyPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    if (m_list.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, IdList, m_list);
}

BOOL CFirmwarePropertyPage::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete();
    std::vector<CFirmwareTable::Row> const* rows = m_table != nullptr ? &m_table->Rows() : nullptr;
    for (size_t i = 0; i < CFirmwareTable::kColumns; ++i) {
        std::wstring const header = rows != nullptr && !rows->empty() ? (*rows)[0].cells[i] : std::wstring();
        m_list.InsertColumn(static_cast<int>(i), header.c_str(), kColumns[i].format, kColumns[i].width);
    }
    if (m_flash)
        m_list.InsertColumn(kFlashColumn, FenwickLoadString(fenwick_text::Firmware), LVCFMT_LEFT, 65);
    Fill();
    return TRUE;
}

void CFirmwarePropertyPage::Fill() {
    if (m_list.GetSafeHwnd() == nullptr || m_table == nullptr)
        return;
    m_list.DeleteAllItems();
    std::vector<CFirmwareTable::Row> const& rows = m_table->Rows();
    for (size_t i = 1; i < rows.size(); ++i) {
        int const row = m_list.InsertItem(static_cast<int>(i - 1), rows[i].cells[0].c_str());
        for (size_t column = 1; column < CFirmwareTable::kColumns; ++column)
            m_list.SetItemText(row, static_cast<int>(column), rows[i].cells[column].c_str());
        if (m_flash && rows[i].flashable) {
            m_list.SetItemText(row, kFlashColumn, FenwickLoadString(fenwick_text::Flash).GetString());
            m_list.SetHyperlink(row, kFlashColumn, true, true);
        }
    }
}

void CFirmwarePropertyPage::Copy() {
    if (m_clipboardText.empty() && m_table != nullptr)
        for (CFirmwareTable::Row const& row : m_table->Rows()) {
            for (size_t i = 0; i < CFirmwareTable::kColumns; ++i)
                m_clipboardText += (i > 0 ? L"\t" : L"") + row.cells[i];
            m_clipboardText += L"\n";
        }
    Clipboard::StringToClipboard(CString(m_clipboardText.c_str()));
}

BOOL CFirmwarePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCopyCommand) {
        Copy();
        return TRUE;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CFirmwarePropertyPage::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && message->wParam == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        m_list.GetSafeHwnd() != nullptr && message->hwnd == m_list.GetSafeHwnd()) {
        Copy();
        return TRUE;
    }
    return CPropertyPage3d::PreTranslateMessage(message);
}

void CFirmwarePropertyPage::OnContextMenu(CWnd* window, CPoint point) {
    if (window == nullptr || window->GetSafeHwnd() != m_list.GetSafeHwnd())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kCopyMenu))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
