#pragma once
// The feature pack's ribbon bar: an application button with its menu, a quick access row, the
// tab row of categories and the panels of the active category with their buttons, check boxes,
// combo boxes and menu buttons. Ribbons are declared as C++ tables (in place of ribbon
// resources), one per language; LoadFromResource takes the table of the thread's user-interface
// language. Commands go to the frame as WM_COMMAND; the state of every element comes from the
// commands' update handlers, as for tool bars.

#include "platform/core/CString.h"
#include "platform/core/RecentFileList.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabCtrl.h"

#include <memory>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

constexpr UINT AFX_IDW_RIBBON_BAR = 0xE806;

namespace platform::ui {

enum class RibbonElementKind {
    Button,
    CheckBox,
    ComboBox,
    MenuButton,
    Separator,
    Label
};

struct PLATFORMUI_EXPORT RibbonElementTemplate {
    RibbonElementKind kind = RibbonElementKind::Button;
    UINT id = 0;
    const wchar_t* text = L"";
    const wchar_t* keys = L"";                 // key tip
    int width = 0;                             // combo boxes: the width of the drop-down list
    std::vector<RibbonElementTemplate> items;  // a menu button's (or print button's) sub-items
    const wchar_t* description = L"";          // a label shown over the sub-items
};

struct PLATFORMUI_EXPORT RibbonPanelTemplate {
    const wchar_t* text = L"";
    std::vector<RibbonElementTemplate> elements;
};

struct PLATFORMUI_EXPORT RibbonCategoryTemplate {
    const wchar_t* text = L"";
    std::vector<RibbonPanelTemplate> panels;
};

struct PLATFORMUI_EXPORT RibbonTemplate {
    const wchar_t* applicationText = L"";
    const wchar_t* applicationKeys = L"";
    std::vector<RibbonElementTemplate> applicationMenu;     // the file menu
    std::vector<RibbonElementTemplate> applicationButtons;  // the menu's main panel buttons
    const wchar_t* recentLabel = L"";                       // the recent documents list
    int recentWidth = 0;
    std::vector<UINT> quickAccess;
    bool quickAccessAbove = true;
    std::vector<RibbonElementTemplate> tabRow;  // elements right of the tabs
    std::vector<RibbonCategoryTemplate> categories;
    bool toolTips = true;
    bool keyTips = true;
};

// Enters a ribbon table under an id and a language while the library is loaded.
class PLATFORMUI_EXPORT RibbonTemplateRegistration {
public:
    RibbonTemplateRegistration(UINT id, LANGID language, const RibbonTemplate& ribbon);
    ~RibbonTemplateRegistration();
    RibbonTemplateRegistration(const RibbonTemplateRegistration&) = delete;
    RibbonTemplateRegistration& operator=(const RibbonTemplateRegistration&) = delete;

private:
    UINT m_id;
    LANGID m_language;
};

// The table of the id in the language (its primary language matched when no exact one exists,
// else the first registered); null when none has the id.
PLATFORMUI_EXPORT const RibbonTemplate* FindRibbonTemplate(UINT id, LANGID language);

}  // namespace platform::ui

class CMFCRibbonBar;

class PLATFORMUI_EXPORT CMFCRibbonBaseElement {
public:
    explicit CMFCRibbonBaseElement(const platform::ui::RibbonElementTemplate& element);
    virtual ~CMFCRibbonBaseElement();
    CMFCRibbonBaseElement(const CMFCRibbonBaseElement&) = delete;
    CMFCRibbonBaseElement& operator=(const CMFCRibbonBaseElement&) = delete;

    platform::ui::RibbonElementKind Kind() const { return m_kind; }
    UINT GetID() const { return m_id; }
    CString GetText() const { return m_text; }
    void SetText(LPCTSTR text) { m_text = text ? text : L""; }
    CString GetKeys() const { return m_keys; }
    CString GetDescription() const { return m_description; }
    BOOL IsChecked() const { return m_checked; }
    BOOL IsDisabled() const { return m_disabled; }
    BOOL IsRadio() const { return m_radio; }
    // State as the update handlers set it.
    void SetCheck(BOOL checked, BOOL radio = FALSE) {
        m_checked = checked;
        m_radio = radio;
    }
    void SetDisabled(BOOL disabled) { m_disabled = disabled; }
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& GetSubItems() const { return m_subItems; }
    // This element or one of its sub-items with the id.
    CMFCRibbonBaseElement* FindByID(UINT id);

private:
    platform::ui::RibbonElementKind m_kind;
    UINT m_id;
    CString m_text;
    CString m_keys;
    CString m_description;
    BOOL m_checked = FALSE;
    BOOL m_radio = FALSE;
    BOOL m_disabled = FALSE;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_subItems;
};

class PLATFORMUI_EXPORT CMFCRibbonComboBox : public CMFCRibbonBaseElement {
public:
    explicit CMFCRibbonComboBox(const platform::ui::RibbonElementTemplate& element);

    int AddItem(LPCTSTR text, DWORD_PTR data = 0);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CString GetItem(int index) const;
    DWORD_PTR GetItemData(int index) const;
    void RemoveAllItems();
    // -1 clears the selection; false for an index out of range.
    BOOL SelectItem(int index);
    // The first item with the data; false when none has it.
    BOOL SelectItem(DWORD_PTR data);
    int GetCurSel() const { return m_selected; }
    int GetDropDownWidth() const { return m_width; }

private:
    struct Item {
        CString text;
        DWORD_PTR data;
    };
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_width;
};

class PLATFORMUI_EXPORT CMFCRibbonPanel {
public:
    CMFCRibbonPanel(const platform::ui::RibbonPanelTemplate& panel);
    CString GetName() const { return m_name; }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    CMFCRibbonBaseElement* GetElement(int index) const;
    CMFCRibbonBaseElement* FindByID(UINT id) const;

private:
    CString m_name;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_elements;
};

class PLATFORMUI_EXPORT CMFCRibbonCategory {
public:
    CMFCRibbonCategory(const platform::ui::RibbonCategoryTemplate& category);
    CString GetName() const { return m_name; }
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CMFCRibbonPanel* GetPanel(int index) const;
    CMFCRibbonBaseElement* FindByID(UINT id) const;

private:
    CString m_name;
    std::vector<std::unique_ptr<CMFCRibbonPanel>> m_panels;
};

// The ribbon's main button and its menu (the file menu, main panel buttons, recent list).
class PLATFORMUI_EXPORT CMFCRibbonApplicationButton {
public:
    CString GetText() const { return m_text; }
    CString GetKeys() const { return m_keys; }
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& GetMenuElements() const { return m_menu; }
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& GetMainButtons() const { return m_buttons; }
    CString GetRecentLabel() const { return m_recentLabel; }
    int GetRecentWidth() const { return m_recentWidth; }
    CMFCRibbonBaseElement* FindByID(UINT id) const;

private:
    friend class CMFCRibbonBar;
    void Load(const platform::ui::RibbonTemplate& ribbon);
    CString m_text;
    CString m_keys;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_menu;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_buttons;
    CString m_recentLabel;
    int m_recentWidth = 0;
};

class PLATFORMUI_EXPORT CMFCRibbonBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCRibbonBar)
public:
    CMFCRibbonBar();
    ~CMFCRibbonBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_RIBBON_BAR);
    // The table of the id in the thread's user-interface language; false when none has the id.
    BOOL LoadFromResource(UINT uiXMLResID);
    // Every category but the main one.
    void RemoveAllCategories();
    // Builds the windows of the tab row and the active category again.
    void RecalcLayout();

    // Category 0 is the main category (the application button's, without a tab).
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CMFCRibbonCategory* GetMainCategory() const { return GetCategory(0); }
    CMFCRibbonCategory* GetCategory(int index) const;
    int GetActiveCategoryIndex() const { return m_active; }
    BOOL SetActiveCategory(int index);
    CMFCRibbonApplicationButton* GetApplicationButton() { return m_loaded ? &m_application : nullptr; }
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& GetTabElements() const { return m_tabRow; }
    void GetQuickAccessCommands(std::vector<UINT>& commands) const { commands = m_quickAccess; }
    BOOL IsQuickAccessToolbarOnTop() const { return m_quickAccessAbove; }
    BOOL IsToolTipEnabled() const { return m_toolTips; }
    BOOL IsKeyTipEnabled() const { return m_keyTips; }
    void EnableToolTips(BOOL bEnable = TRUE);
    void EnableKeyTips(BOOL bEnable = TRUE) { m_keyTips = bEnable; }
    void SetWindows7Look(BOOL bWindows7Look, BOOL bRecalc = TRUE);
    BOOL IsWindows7Look() const { return m_windows7; }
    // The recent files the application button's menu shows below its recent label, as the
    // list's commands (the caller keeps the list). The menu holds, in this order, the file menu,
    // the recent files (when there are any) and the main panel's buttons, as the list and the
    // elements are at the last update.
    void SetRecentFileList(CRecentFileList* list) { m_recentFiles = list; }

    // The first element with the id: categories, then the application menu and the tab row.
    CMFCRibbonBaseElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = TRUE) const;

    // As the user would: clicks an element (false when it is missing, disabled or a combo box),
    // or chooses a combo box's item, which then tells its command.
    BOOL ClickElement(UINT id);
    BOOL ChooseComboItem(UINT id, int index);

    // A command's tool tip from the string table of the library that registered the ribbon, in
    // the thread's user-interface language: the entry of the command's id is "description, line
    // end, short title". The title is the element's text (without "&") when the entry has none;
    // the description is empty without an entry.
    CString GetToolTip(UINT id) const;
    CString GetToolTipDescription(UINT id) const;
    // The control under the point (client coordinates) with its title and description.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    CWnd* CommandTarget() const;

    static constexpr int kTabRowHeight = 26;
    static constexpr int kPanelHeight = 96;

private:
    struct Control;
    void DestroyControls();
    void BuildControls();
    void BuildPanels();
    void SyncControls();
    void Send(UINT id);
    // A popup of the elements, or the elements appended to `into`.
    HMENU MenuOf(const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& elements, HMENU into = nullptr) const;
    HMENU ApplicationMenu() const;

    std::vector<std::unique_ptr<CMFCRibbonCategory>> m_categories;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_tabRow;
    CMFCRibbonApplicationButton m_application;
    std::vector<UINT> m_quickAccess;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Control>> m_panelControls;
    std::unique_ptr<CTabCtrl> m_tabs;
    int m_active = -1;
    bool m_loaded = false;
    BOOL m_quickAccessAbove = TRUE;
    BOOL m_toolTips = TRUE;
    BOOL m_keyTips = TRUE;
    BOOL m_windows7 = FALSE;
    HINSTANCE m_module = nullptr;
    CRecentFileList* m_recentFiles = nullptr;
    mutable CString m_tipText;
};
