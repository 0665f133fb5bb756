#pragma once
// The firmware page of the box's settings sheet: every programmable element of the box with its
// kind, version and date, a "Flash" link on the elements that can be reflashed (when a flash
// action is given), and the table as tab-separated text on the clipboard. Main thread.

#include "acquisition-box/FirmwareTable.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <functional>
#include <string>
#include "acquisition-box/FenwickUiExport.h"

class FENWICKUI_EXPORT CFirmwarePropertyPage : public CPropertyPage3d {
public:
    using FlashAction = std::function<void(int row)>;
    static constexpr int IdList = 1033;
    static constexpr UINT kCopyMenu = 1026;
    static constexpr UINT kCopyCommand = 32780;
    static constexpr int kFlashColumn = 8;

    CFirmwarePropertyPage(CFirmwareTable const* table, FlashAction flash);

    BOOL OnInitDialog() override;
    void Fill();
    // Puts the table's text on the clipboard; built once, at the first copy.
    void Copy();
    std::wstring const& ClipboardText() const { return m_clipboardText; }
    CXListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CFirmwareTable const* m_table;
    FlashAction m_flash;
    CXListCtrl m_list;
    std::wstring m_clipboardText;
};
