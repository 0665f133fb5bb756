#pragma once
// The toolbar customisation dialog of a frame (CMFCToolBarsCustomizeDialog): a Commands page
// with the commands of the frame's menus by category, which the user drags onto a toolbar, and
// a Toolbars page that shows or hides the frame's toolbars, makes, renames and deletes
// user-defined ones and resets the others to their loaded buttons; while menus are personalised
// (CMFCMenuBar's basic commands), an Options page that forgets the commands used. Modeless;
// deletes itself.

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/PropertySheet.h"

#include <vector>

class CFrameWnd;
class CMFCToolBar;
class CToolBar;
class CMFCToolBarsCustomizeDialog;

constexpr UINT AFX_CUSTOMIZE_MENU_SHADOWS = 0x0001;
constexpr UINT AFX_CUSTOMIZE_TEXT_LABELS = 0x0002;
constexpr UINT AFX_CUSTOMIZE_MENU_ANIMATIONS = 0x0004;
constexpr UINT AFX_CUSTOMIZE_NOHELP = 0x0008;
constexpr UINT AFX_CUSTOMIZE_CONTEXT_HELP = 0x0010;
constexpr UINT AFX_CUSTOMIZE_NOTOOLS = 0x0020;
constexpr UINT AFX_CUSTOMIZE_MENUAMPERS = 0x0040;
constexpr UINT AFX_CUSTOMIZE_NO_LARGE_ICONS = 0x0080;

namespace platform::ui {
// The command list of the Commands page: a drag from it drops the command on a toolbar.
class CommandDragList : public CListBox {
public:
    explicit CommandDragList(CMFCToolBarsCustomizeDialog& dialog) : m_dialog(dialog) {}

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CMFCToolBarsCustomizeDialog& m_dialog;
    int m_pressed = -1;
    CPoint m_press;
    bool m_dragging = false;
};
}  // namespace platform::ui

class PLATFORMUI_EXPORT CMFCToolBarsCommandsPropertyPage : public CPropertyPage {
public:
    enum : UINT {
        kCategories = 1101,
        kCommands = 1102,
        kDescription = 1103
    };

    explicit CMFCToolBarsCommandsPropertyPage(CMFCToolBarsCustomizeDialog& dialog);
    // The command list's selected command; 0 for none.
    UINT SelectedCommand() const;

protected:
    BOOL OnInitDialog() override;
    void OnCategoryChange();
    void OnCommandChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillCommands();
    CMFCToolBarsCustomizeDialog& m_dialog;
    CListBox m_categories;
    platform::ui::CommandDragList m_commands;
    std::vector<UINT> m_shown;  // the commands of the list, in list order
};

class PLATFORMUI_EXPORT CMFCToolBarsToolbarsPropertyPage : public CPropertyPage {
public:
    enum : UINT {
        kToolbars = 1201,
        kNew = 1202,
        kRename = 1203,
        kDelete = 1204,
        kReset = 1205
    };
    // The name dialog's edit box.
    enum : UINT {
        kNameEdit = 1301
    };

    explicit CMFCToolBarsToolbarsPropertyPage(CMFCToolBarsCustomizeDialog& dialog);
    // The listed toolbars, in list order.
    const std::vector<CToolBar*>& ToolBars() const { return m_bars; }
    // The toolbar name dialog while it is open (New or Rename), else null.
    CDialog* NameDialog() const { return m_nameDialog; }
    // Lists the frame's toolbars again.
    void FillList();

protected:
    BOOL OnInitDialog() override;
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnResetToolbar();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CToolBar* Selected() const;
    void UpdateButtons();
    // Asks for a toolbar name (modal); FALSE when cancelled.
    BOOL AskName(const CString& caption, CString& name);
    CMFCToolBarsCustomizeDialog& m_dialog;
    CListCtrl m_list;
    std::vector<CToolBar*> m_bars;
    CDialog* m_nameDialog = nullptr;
    bool m_filling = false;
};

// The Options page: what shortened menus show, and a button that forgets the usage counts
// behind them (the menus show their basic commands again).
class PLATFORMUI_EXPORT CMFCToolBarsOptionsPropertyPage : public CPropertyPage {
public:
    enum : UINT {
        kExplanation = 1401,
        kResetUsage = 1402
    };
    CMFCToolBarsOptionsPropertyPage();

protected:
    void OnResetUsage();
    DECLARE_MESSAGE_MAP()
};

class PLATFORMUI_EXPORT CMFCToolBarsCustomizeDialog : public CPropertySheet {
public:
    // bAutoSetFromMenus: the Commands page lists the commands of the frame's menus (else it
    // lists none). uiFlags (AFX_CUSTOMIZE_ values) are kept for the caller; none of them
    // changes this dialog.
    explicit CMFCToolBarsCustomizeDialog(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus = FALSE,
                                         UINT uiFlags = AFX_CUSTOMIZE_MENU_SHADOWS | AFX_CUSTOMIZE_TEXT_LABELS |
                                                        AFX_CUSTOMIZE_MENU_ANIMATIONS | AFX_CUSTOMIZE_NOHELP,
                                         void* pUserTools = nullptr);
    ~CMFCToolBarsCustomizeDialog() override;

    // The Toolbars page offers New, Rename and Delete (the frame's user-defined toolbars).
    void EnableUserDefinedToolbars(BOOL bEnable = TRUE) { m_bUserToolbars = bEnable; }
    BOOL UserDefinedToolbarsEnabled() const { return m_bUserToolbars; }
    // Modeless, over the frame. On FALSE the dialog could not be made and has deleted itself.
    BOOL Create();
    // The same, over the frame whatever the arguments say.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) override;
    UINT GetFlags() const { return m_uiFlags; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

    // A category of the Commands page: its name and commands in menu order.
    struct Category {
        CString name;
        std::vector<UINT> commands;
    };
    // The categories: each popup of the frame's menu bar, then "All Commands" (all of them,
    // by name).
    const std::vector<Category>& Categories() const { return m_categories; }
    // A command's text in the lists (menu text without '&' and accelerator).
    CString CommandText(UINT nID) const;
    // Puts a command on the frame's toolbar under the screen point (before the button there,
    // else at the end); the toolbar, or null when no toolbar that can take it is there.
    CMFCToolBar* DropCommand(UINT nID, CPoint screenPoint);

    CMFCToolBarsCommandsPropertyPage& CommandsPage() { return m_commandsPage; }
    CMFCToolBarsToolbarsPropertyPage& ToolbarsPage() { return m_toolbarsPage; }
    // Only in the dialog while menus are personalised.
    CMFCToolBarsOptionsPropertyPage& OptionsPage() { return m_optionsPage; }
    bool HasOptionsPage() const { return m_hasOptions; }
    // The open dialog of a frame, or null.
    static CMFCToolBarsCustomizeDialog* OpenFor(const CFrameWnd* pFrame);
    // Closes the frame's open dialog (when the frame goes).
    static void CloseFor(const CFrameWnd* pFrame);

    BOOL OnInitDialog() override;
    // Close (the sheet's Cancel button) ends the modeless dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void PostNcDestroy() override;

private:
    void ScanMenus();
    CFrameWnd* m_pParentFrame;
    BOOL m_bAutoSetFromMenus;
    UINT m_uiFlags;
    BOOL m_bUserToolbars = FALSE;
    bool m_created = false;
    std::vector<Category> m_categories;
    std::vector<std::pair<UINT, CString>> m_texts;
    CMFCToolBarsCommandsPropertyPage m_commandsPage;
    CMFCToolBarsToolbarsPropertyPage m_toolbarsPage;
    CMFCToolBarsOptionsPropertyPage m_optionsPage;
    bool m_hasOptions = false;
};
