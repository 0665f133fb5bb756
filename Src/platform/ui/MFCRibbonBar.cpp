// The ribbon bar over the platform's buttons, combo boxes, menu buttons and tab control.

#include "platform/ui/MFCRibbonBar.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace platform::ui {
namespace {

// One registered ribbon, with its own copy of the template structure. The entries live in a
// std::list, so the address of one stays good while others are added or erased, and lookups can
// hand out pointers into it.
struct RegisteredRibbon {
    UINT id;
    LANGID language;
    RibbonTemplate ribbon;
    HINSTANCE module;  // whose string table gives the commands' tool tips
};

// Function-local statics, here and in Ribbons(), are built at first use. Registrations are static
// objects of other source files, whose constructors may run before the statics of this one.
std::mutex& RibbonsLock() {
    static std::mutex lock;
    return lock;
}

std::list<RegisteredRibbon>& Ribbons() {
    static std::list<RegisteredRibbon> ribbons;
    return ribbons;
}

// The low ten bits of a LANGID are its primary language, the rest the sublanguage: 0x0407 and
// 0x0807 both give 0x07.
constexpr LANGID PrimaryOf(LANGID language) { return static_cast<LANGID>(language & 0x3FF); }

}  // namespace

RibbonTemplateRegistration::RibbonTemplateRegistration(UINT id, LANGID language, const RibbonTemplate& ribbon)
    : m_id(id), m_language(language) {
    std::lock_guard<std::mutex> guard(RibbonsLock());
    // The library is the registration's (a static object of it); one outside any library takes
    // the table's.
    HINSTANCE module = platform::ModuleFromAddress(this);
    if (module == nullptr)
        module = platform::ModuleFromAddress(&ribbon);
    // Entries are added at the end, so of two with the same id and language the lookup finds the
    // one registered first.
    Ribbons().push_back(RegisteredRibbon{id, language, ribbon, module});
}

RibbonTemplateRegistration::~RibbonTemplateRegistration() {
    std::lock_guard<std::mutex> guard(RibbonsLock());
    auto& ribbons = Ribbons();
    auto it = std::find_if(ribbons.begin(), ribbons.end(),
                           [this](const RegisteredRibbon& r) { return r.id == m_id && r.language == m_language; });
    if (it != ribbons.end())
        ribbons.erase(it);
}

namespace {

// Picks the best entry for an id: the exact language, else the first with the same primary
// language, else the first with that id at all. With 0x0409 and 0x0407 registered, asking for
// 0x0807 gives 0x0407 and asking for 0x040C gives 0x0409. The caller must hold RibbonsLock, since
// this walks the shared list.
const RegisteredRibbon* FindRegisteredRibbon(UINT id, LANGID language) {
    const RegisteredRibbon* primary = nullptr;
    const RegisteredRibbon* first = nullptr;
    for (const RegisteredRibbon& r : Ribbons()) {
        if (r.id != id)
            continue;
        if (r.language == language)
            return &r;
        if (!primary && PrimaryOf(r.language) == PrimaryOf(language))
            primary = &r;
        if (!first)
            first = &r;
    }
    return primary ? primary : first;
}

}  // namespace

// The result points into the registry and is no copy: it is good until the registration behind it
// is destroyed. Null means that no language has this id.
const RibbonTemplate* FindRibbonTemplate(UINT id, LANGID language) {
    std::lock_guard<std::mutex> guard(RibbonsLock());
    const RegisteredRibbon* found = FindRegisteredRibbon(id, language);
    return found ? &found->ribbon : nullptr;
}

}  // namespace platform::ui

using platform::ui::RibbonElementKind;
using platform::ui::RibbonElementTemplate;

// ---- Elements ----

CMFCRibbonBaseElement::CMFCRibbonBaseElement(const RibbonElementTemplate& element)
    : m_kind(element.kind), m_id(element.id), m_text(element.text ? element.text : L""),
      m_keys(element.keys ? element.keys : L""), m_description(element.description ? element.description : L"") {
    // Each item builds its own items in the same way, so one template element yields its whole
    // menu tree.
    for (const RibbonElementTemplate& item : element.items)
        m_subItems.push_back(std::make_unique<CMFCRibbonBaseElement>(item));
}

CMFCRibbonBaseElement::~CMFCRibbonBaseElement() = default;

// Searches depth first, the element itself before its items, and gives the first match. Separators
// are passed over so that a search for their id does not end at one.
CMFCRibbonBaseElement* CMFCRibbonBaseElement::FindByID(UINT id) {
    if (m_id == id && m_kind != RibbonElementKind::Separator)
        return this;
    for (auto& item : m_subItems)
        if (CMFCRibbonBaseElement* found = item->FindByID(id))
            return found;
    return nullptr;
}

CMFCRibbonComboBox::CMFCRibbonComboBox(const RibbonElementTemplate& element)
    : CMFCRibbonBaseElement(element), m_width(element.width) {}

// Gives the index of the new item. The selection stays as it was, as the item goes to the end and
// moves no other.
int CMFCRibbonComboBox::AddItem(LPCTSTR text, DWORD_PTR data) {
    m_items.push_back(Item{text ? text : L"", data});
    return GetCount() - 1;
}

CString CMFCRibbonComboBox::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].text : CString();
}

// An index out of range gives 0, which a caller cannot tell from an item whose data is 0.
DWORD_PTR CMFCRibbonComboBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].data : 0;
}

void CMFCRibbonComboBox::RemoveAllItems() {
    m_items.clear();
    // The old index would point past the end of the emptied list.
    m_selected = -1;
}

// Index -1 is allowed and clears the selection. A refused index leaves the selection unchanged.
BOOL CMFCRibbonComboBox::SelectItem(int index) {
    if (index < -1 || index >= GetCount())
        return FALSE;
    m_selected = index;
    return TRUE;
}

// Selects the first item with this data; without a match the old selection stays. An int argument
// picks the overload by index, so data values have to be passed as DWORD_PTR.
BOOL CMFCRibbonComboBox::SelectItem(DWORD_PTR data) {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data) {
            m_selected = static_cast<int>(i);
            return TRUE;
        }
    return FALSE;
}

namespace {

// Combo boxes need their own class here: the bar casts an element to CMFCRibbonComboBox on the
// strength of its Kind() alone.
std::unique_ptr<CMFCRibbonBaseElement> MakeElement(const RibbonElementTemplate& element) {
    if (element.kind == RibbonElementKind::ComboBox)
        return std::make_unique<CMFCRibbonComboBox>(element);
    return std::make_unique<CMFCRibbonBaseElement>(element);
}

CMFCRibbonBaseElement* FindIn(const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& elements, UINT id) {
    for (const auto& element : elements)
        if (CMFCRibbonBaseElement* found = element->FindByID(id))
            return found;
    return nullptr;
}

}  // namespace

CMFCRibbonPanel::CMFCRibbonPanel(const platform::ui::RibbonPanelTemplate& panel)
    : m_name(panel.text ? panel.text : L"") {
    for (const RibbonElementTemplate& element : panel.elements)
        m_elements.push_back(MakeElement(element));
}

CMFCRibbonBaseElement* CMFCRibbonPanel::GetElement(int index) const {
    return index >= 0 && index < GetCount() ? m_elements[static_cast<size_t>(index)].get() : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonPanel::FindByID(UINT id) const { return FindIn(m_elements, id); }

CMFCRibbonCategory::CMFCRibbonCategory(const platform::ui::RibbonCategoryTemplate& category)
    : m_name(category.text ? category.text : L"") {
    for (const auto& panel : category.panels)
        m_panels.push_back(std::make_unique<CMFCRibbonPanel>(panel));
}

CMFCRibbonPanel* CMFCRibbonCategory::GetPanel(int index) const {
    return index >= 0 && index < GetPanelCount() ? m_panels[static_cast<size_t>(index)].get() : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonCategory::FindByID(UINT id) const {
    for (const auto& panel : m_panels)
        if (CMFCRibbonBaseElement* found = panel->FindByID(id))
            return found;
    return nullptr;
}

// Replaces whatever was loaded before. This frees the old elements, so no control may still point
// to one; LoadFromResource destroys the controls first for that reason.
void CMFCRibbonApplicationButton::Load(const platform::ui::RibbonTemplate& ribbon) {
    m_text = ribbon.applicationText ? ribbon.applicationText : L"";
    m_keys = ribbon.applicationKeys ? ribbon.applicationKeys : L"";
    m_menu.clear();
    m_buttons.clear();
    for (const auto& element : ribbon.applicationMenu)
        m_menu.push_back(MakeElement(element));
    for (const auto& element : ribbon.applicationButtons)
        m_buttons.push_back(MakeElement(element));
    m_recentLabel = ribbon.recentLabel ? ribbon.recentLabel : L"";
    m_recentWidth = ribbon.recentWidth;
}

// The menu is searched before the buttons, so an id found in both gives the menu's element.
CMFCRibbonBaseElement* CMFCRibbonApplicationButton::FindByID(UINT id) const {
    if (CMFCRibbonBaseElement* found = FindIn(m_menu, id))
        return found;
    return FindIn(m_buttons, id);
}

// ---- The bar ----

// A window of the bar and the element it shows (null for captions and the application button).
struct CMFCRibbonBar::Control {
    std::unique_ptr<CWnd> window;
    // Not owned: it belongs to a category, the application button or the tab row. Controls must
    // therefore go before the elements do.
    CMFCRibbonBaseElement* element = nullptr;
    // Owned here, although the menu button in window holds the same handle in its m_hMenu.
    HMENU menu = nullptr;
    // The window goes first, so that no button is left with the handle of a destroyed menu.
    // DestroyMenu takes the submenus along.
    ~Control() {
        if (window && window->m_hWnd)
            window->DestroyWindow();
        if (menu)
            DestroyMenu(menu);
    }
};

IMPLEMENT_DYNAMIC(CMFCRibbonBar, CControlBar)

CMFCRibbonBar::CMFCRibbonBar() = default;

// Destroys the child windows while the elements they point to are still there.
CMFCRibbonBar::~CMFCRibbonBar() { DestroyControls(); }

BOOL CMFCRibbonBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, nullptr, 0, dwStyle | WS_CLIPCHILDREN, nID);
}

// Loads the ribbon registered under the id in the variant that suits the calling thread's UI
// language. An unknown id gives FALSE before anything is changed, so the bar keeps its present
// content. Otherwise everything loaded earlier is replaced, and element pointers taken before the
// call are no longer valid.
BOOL CMFCRibbonBar::LoadFromResource(UINT uiXMLResID) {
    const platform::ui::RibbonTemplate* ribbon = nullptr;
    {
        std::lock_guard<std::mutex> guard(platform::ui::RibbonsLock());
        const platform::ui::RegisteredRibbon* found =
            platform::ui::FindRegisteredRibbon(uiXMLResID, ::GetThreadUILanguage());
        if (!found)
            return FALSE;
        ribbon = &found->ribbon;
        m_module = found->module;
    }
    // Must come before the elements are cleared, since the controls hold plain pointers to them.
    DestroyControls();
    m_categories.clear();
    m_tabRow.clear();
    // The main category (the application button's) comes first and has no tab.
    m_categories.push_back(std::make_unique<CMFCRibbonCategory>(
        platform::ui::RibbonCategoryTemplate{ribbon->applicationText ? ribbon->applicationText : L"", {}}));
    for (const auto& category : ribbon->categories)
        m_categories.push_back(std::make_unique<CMFCRibbonCategory>(category));
    for (const auto& element : ribbon->tabRow)
        m_tabRow.push_back(MakeElement(element));
    m_application.Load(*ribbon);
    m_quickAccess = ribbon->quickAccess;
    m_quickAccessAbove = ribbon->quickAccessAbove;
    m_toolTips = ribbon->toolTips;
    m_keyTips = ribbon->keyTips;
    // Index 0 is the main category, so the first one with a tab is 1. A ribbon with no tabs gets
    // -1, for which BuildPanels finds no category and shows nothing.
    m_active = m_categories.size() > 1 ? 1 : -1;
    // Has to be set before RecalcLayout, as BuildControls makes no windows while it is false.
    m_loaded = true;
    RecalcLayout();
    return TRUE;
}

// Drops the categories with tabs and keeps the main one at index 0, along with the application
// button and the tab row's elements. The windows are destroyed first because they point to
// elements of the categories. None are made here; that takes a RecalcLayout.
void CMFCRibbonBar::RemoveAllCategories() {
    DestroyControls();
    if (m_categories.size() > 1)
        m_categories.erase(m_categories.begin() + 1, m_categories.end());
    m_active = -1;
}

CMFCRibbonCategory* CMFCRibbonBar::GetCategory(int index) const {
    return index >= 0 && index < GetCategoryCount() ? m_categories[static_cast<size_t>(index)].get() : nullptr;
}

// Tabs are numbered from 0 but categories with a tab from 1, so category 3 is tab 2. Index 0, the
// main category, has no tab and is refused.
BOOL CMFCRibbonBar::SetActiveCategory(int index) {
    if (index < 1 || index >= GetCategoryCount())
        return FALSE;
    m_active = index;
    // A tab control sends no TCN_SELCHANGE for a selection set by code, so OnNotify does not run
    // and the panels are built below. Before the tab control exists only m_active changes, and
    // BuildControls selects the tab from it later.
    if (m_tabs && m_tabs->m_hWnd && m_tabs->GetCurSel() != index - 1)
        m_tabs->SetCurSel(index - 1);
    BuildPanels();
    return TRUE;
}

void CMFCRibbonBar::SetWindows7Look(BOOL bWindows7Look, BOOL bRecalc) {
    m_windows7 = bWindows7Look;
    if (bRecalc)
        RecalcLayout();
}

// Searches the categories in order, then the application button, then the tab row, and gives the
// first match. bVisibleOnly narrows the search among the categories to the active one; the
// application button and the tab row are searched either way.
CMFCRibbonBaseElement* CMFCRibbonBar::FindByID(UINT uiCmdID, BOOL bVisibleOnly) const {
    for (size_t i = 0; i < m_categories.size(); ++i) {
        if (bVisibleOnly && static_cast<int>(i) != m_active)
            continue;
        if (CMFCRibbonBaseElement* found = m_categories[i]->FindByID(uiCmdID))
            return found;
    }
    if (CMFCRibbonBaseElement* found = m_application.FindByID(uiCmdID))
        return found;
    return FindIn(m_tabRow, uiCmdID);
}

// Clearing the two lists destroys their windows and menus through ~Control; the tab control is in
// neither list and goes separately. The elements keep their texts, checks and selections, so the
// controls can be built again from them.
void CMFCRibbonBar::DestroyControls() {
    m_panelControls.clear();
    m_controls.clear();
    if (m_tabs && m_tabs->m_hWnd)
        m_tabs->DestroyWindow();
    m_tabs.reset();
}

// Builds a popup menu from elements, or appends to the menu given in into. A new menu belongs to
// the caller, who must destroy it. Labels are left out, and states are copied as they are now, so
// a later change of an element needs a new menu.
HMENU CMFCRibbonBar::MenuOf(const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& elements, HMENU into) const {
    HMENU menu = into ? into : CreatePopupMenu();
    for (const auto& element : elements) {
        if (element->Kind() == RibbonElementKind::Separator) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (element->Kind() == RibbonElementKind::Label)
            continue;
        UINT flags = MF_STRING;
        if (element->IsDisabled())
            flags |= MF_GRAYED;
        if (element->IsChecked())
            flags |= MF_CHECKED;
        // An item with items of its own becomes a submenu, and its id is not used in the menu. The
        // recursive call gets no into, so it makes a new menu, which the parent menu owns once
        // appended.
        if (!element->GetSubItems().empty()) {
            AppendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(MenuOf(element->GetSubItems())),
                       element->GetText());
            continue;
        }
        AppendMenu(menu, flags, element->GetID(), element->GetText());
    }
    return menu;
}

// Puts together the application menu: its commands, then the recent files if there are any, then
// the main buttons, with a separator before each later group. The caller owns the result.
HMENU CMFCRibbonBar::ApplicationMenu() const {
    HMENU menu = MenuOf(m_application.GetMenuElements());
    if (m_recentFiles && m_recentFiles->GetCount() > 0) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        // The heading is greyed and has id 0, so it cannot be chosen as a command.
        if (!m_application.GetRecentLabel().IsEmpty())
            AppendMenu(menu, MF_STRING | MF_GRAYED, 0, m_application.GetRecentLabel());
        // Each file's command is the list's start id plus its position: with a start of 100 the
        // third file sends 102.
        for (int i = 0; i < m_recentFiles->GetCount(); ++i)
            AppendMenu(menu, MF_STRING, m_recentFiles->m_nStart + static_cast<UINT>(i), m_recentFiles->GetMenuText(i));
    }
    if (!m_application.GetMainButtons().empty()) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        // Appends to the same menu rather than making another, so the returned handle is not
        // needed.
        MenuOf(m_application.GetMainButtons(), menu);
    }
    return menu;
}

namespace {

// Identifies the application button's window. It is not sent as a command: OnCommand sends the
// menu item chosen instead.
constexpr UINT kApplicationButtonId = 0xFF00;
constexpr int kRowHeight = 22;

// An estimate that needs no device context: 7 pixels a character plus 14 for the margins, so five
// characters give 49. An ampersand in the text counts as a character too.
int TextWidth(const CString& text) { return 14 + 7 * text.GetLength(); }

}  // namespace

// Makes all the bar's windows anew from the elements, placing the top row from left to right with
// x as the running position. Without a window or a loaded ribbon it leaves the bar with no
// controls. LoadFromResource may therefore run before Create, but a RecalcLayout is then needed
// afterwards.
void CMFCRibbonBar::BuildControls() {
    DestroyControls();
    if (!m_hWnd || !m_loaded)
        return;
    int x = 2;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Makes one button of the top row and gives its width, by which the caller moves x on. If the
    // window cannot be created the width is 0, so the next button takes its place. The control
    // takes over the menu handle, and a menu given here turns the button into a menu button, for
    // which style is not used.
    auto addButton = [&](CMFCRibbonBaseElement* element, const CString& text, UINT id, HMENU menu, int y,
                         std::vector<std::unique_ptr<Control>>& into, DWORD style = BS_PUSHBUTTON) {
        auto control = std::make_unique<Control>();
        control->element = element;
        control->menu = menu;
        // A menu button gets 24 more pixels for its arrow: a text of four characters takes 42
        // without a menu and 66 with one.
        const int width = TextWidth(text) + (menu ? 24 : 0);
        CWnd* window = nullptr;
        if (menu) {
            auto button = std::make_unique<CMFCMenuButton>();
            button->m_hMenu = menu;
            if (button->Create(text, child | BS_PUSHBUTTON, CRect(x, y, x + width, y + kRowHeight), this, id))
                window = button.get();
            control->window = std::move(button);
        } else {
            auto button = std::make_unique<CButton>();
            if (button->Create(text, child | style, CRect(x, y, x + width, y + kRowHeight), this, id))
                window = button.get();
            control->window = std::move(button);
        }
        into.push_back(std::move(control));
        return window ? width : 0;
    };
    // Quick access row, application button, tabs, tab-row elements.
    x += addButton(nullptr, m_application.GetText(), kApplicationButtonId, ApplicationMenu(), 2, m_controls) + 4;
    for (UINT id : m_quickAccess) {
        // The quick access row shows the application menu's commands by their menu texts.
        CMFCRibbonBaseElement* element = m_application.FindByID(id);
        // Commands not in the application menu are looked up in every category, whether its tab is
        // active or not. An element can thus have a second window in its panel, with the same id.
        if (!element)
            element = FindByID(id, FALSE);
        CString text = element ? element->GetText() : CString();
        // Removes the mnemonic marks before the width is worked out from the text.
        text.Remove(L'&');
        x += addButton(element, text, id, nullptr, 2, m_controls) + 2;
    }
    x += 8;
    int tabsWidth = 0;
    // Starts at 1 because the main category has no tab.
    for (size_t i = 1; i < m_categories.size(); ++i)
        tabsWidth += TextWidth(m_categories[i]->GetName()) + 8;
    m_tabs = std::make_unique<CTabCtrl>();
    if (m_tabs->Create(child, CRect(x, 2, x + tabsWidth + 8, 2 + kRowHeight + 2), this, AFX_IDW_PANE_FIRST - 1)) {
        for (size_t i = 1; i < m_categories.size(); ++i)
            m_tabs->InsertItem(static_cast<int>(i - 1), m_categories[i]->GetName());
        // The tab must match m_active, since BuildPanels below shows the category of m_active and
        // does not ask the tab control.
        if (m_active >= 1)
            m_tabs->SetCurSel(m_active - 1);
    }
    x += tabsWidth + 16;
    for (const auto& element : m_tabRow) {
        // A new menu for this button alone; the control made below owns and destroys it.
        HMENU menu = element->GetSubItems().empty() ? nullptr : MenuOf(element->GetSubItems());
        // An element without text is labelled with its keys, so that its button is not blank.
        const CString text = element->GetText().IsEmpty() ? element->GetKeys() : element->GetText();
        x += addButton(element.get(), text, element->GetID(), menu, 2, m_controls) + 2;
    }
    BuildPanels();
    // Applied with each build because the setting may have come, from the template or from
    // EnableToolTips, before the bar had a window.
    CWnd::EnableToolTips(m_toolTips);
}

void CMFCRibbonBar::EnableToolTips(BOOL bEnable) {
    m_toolTips = bEnable;
    if (m_hWnd)
        CWnd::EnableToolTips(bEnable);
}

// The string table entry has the form description, line break, tip: "Save the document\nSave"
// gives "Save". Without a line break, or with nothing after it, the tip is the element's text
// without its mnemonic marks. The result is empty if there is no such element either.
CString CMFCRibbonBar::GetToolTip(UINT id) const {
    const CString entry = m_module ? platform::LoadLibraryOwnString(m_module, id) : CString();
    const int end = entry.Find(L'\n');
    if (end >= 0 && end + 1 < entry.GetLength())
        return entry.Mid(end + 1);
    CMFCRibbonBaseElement* element = FindByID(id, FALSE);
    CString text = element ? element->GetText() : CString();
    text.Remove(L'&');
    return text;
}

// The part before the line break. An entry without one is all description, and GetToolTip then
// falls back to the element's text.
CString CMFCRibbonBar::GetToolTipDescription(UINT id) const {
    const CString entry = m_module ? platform::LoadLibraryOwnString(m_module, id) : CString();
    const int end = entry.Find(L'\n');
    return end >= 0 ? entry.Left(end) : entry;
}

// Finds the visible control under the point, in the bar's client coordinates, and describes it as
// a tool. The top row is searched before the panels. The result is the control's id, or -1 for no
// tip.
INT_PTR CMFCRibbonBar::OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const {
    if (!m_toolTips || !pTI)
        return -1;
    for (const auto* controls : {&m_controls, &m_panelControls})
        for (const auto& control : *controls) {
            if (!control->window || !control->window->m_hWnd || !control->window->IsWindowVisible())
                continue;
            const UINT id = static_cast<UINT>(control->window->GetDlgCtrlID());
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            CRect place;
            control->window->GetWindowRect(&place);
            ScreenToClient(&place);
            if (!place.PtInRect(point))
                continue;
            // Kept in a member because pTI is given a pointer into this string, which must outlive
            // the call. The next hit overwrites it.
            m_tipText = GetToolTip(id);
            const CString description = GetToolTipDescription(id);
            if (!description.IsEmpty())
                m_tipText += L"\n" + description;
            if (m_tipText.IsEmpty())
                return -1;
            pTI->hwnd = m_hWnd;
            pTI->uId = id;
            pTI->rect = place;
            pTI->lpszText = const_cast<LPWSTR>(m_tipText.GetString());
            return static_cast<INT_PTR>(id);
        }
    return -1;
}

// Makes the windows of the active category's panels, replacing those of the previous one. Elements
// fill columns of three from top to bottom, the panels stand from left to right, and each has its
// name centred beneath it. With no active category the area stays empty.
void CMFCRibbonBar::BuildPanels() {
    m_panelControls.clear();
    CMFCRibbonCategory* category = GetCategory(m_active);
    if (!m_hWnd || !category)
        return;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const int top = kTabRowHeight + 2;
    int x = 4;
    for (int p = 0; p < category->GetPanelCount(); ++p) {
        CMFCRibbonPanel* panel = category->GetPanel(p);
        const int left = x;
        int column = 0;
        int columnWidth = 0;
        int row = 0;
        for (int i = 0; i < panel->GetCount(); ++i) {
            CMFCRibbonBaseElement* element = panel->GetElement(i);
            if (element->Kind() == RibbonElementKind::Separator)
                continue;
            // Rows are 24 pixels apart, so the three stand 4, 28 and 52 pixels below top.
            const int y = top + 4 + row * (kRowHeight + 2);
            auto control = std::make_unique<Control>();
            control->element = element;
            const CRect place(x, y, x, y + kRowHeight);
            CString text = element->GetText();
            int width = TextWidth(text);
            switch (element->Kind()) {
            case RibbonElementKind::ComboBox: {
                auto* combo = static_cast<CMFCRibbonComboBox*>(element);
                auto box = std::make_unique<CComboBox>();
                // The template's width is used as it is down to 60 pixels; the text plays no part
                // in it.
                width = std::max(combo->GetDropDownWidth(), 60);
                // The height of 200 is that of the box with its list dropped down, not of the
                // closed box.
                if (box->Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(x, y, x + width, y + 200), this,
                                element->GetID()))
                    for (int k = 0; k < combo->GetCount(); ++k)
                        box->AddString(combo->GetItem(k));
                // The element holds the selection, so it survives a change of tab though the
                // window does not. With -1 the box shows none.
                box->SetCurSel(combo->GetCurSel());
                control->window = std::move(box);
                break;
            }
            case RibbonElementKind::MenuButton: {
                auto button = std::make_unique<CMFCMenuButton>();
                control->menu = MenuOf(element->GetSubItems());
                button->m_hMenu = control->menu;
                width += 24;
                button->Create(text, child | BS_PUSHBUTTON, CRect(x, y, x + width, y + kRowHeight), this,
                               element->GetID());
                control->window = std::move(button);
                break;
            }
            case RibbonElementKind::Label: {
                auto label = std::make_unique<CStatic>();
                label->Create(text, child | SS_LEFT, CRect(x, y, x + width, y + kRowHeight), this);
                control->window = std::move(label);
                break;
            }
            default: {
                auto button = std::make_unique<CButton>();
                // BS_CHECKBOX does not change its mark by itself when clicked. The mark follows
                // the element, whose check the command's update handler sets.
                const DWORD style = element->Kind() == RibbonElementKind::CheckBox ? BS_CHECKBOX : BS_PUSHBUTTON;
                width += element->Kind() == RibbonElementKind::CheckBox ? 18 : 0;
                button->Create(text, child | style, CRect(x, y, x + width, y + kRowHeight), this, element->GetID());
                control->window = std::move(button);
                break;
            }
            }
            (void)place;
            m_panelControls.push_back(std::move(control));
            columnWidth = std::max(columnWidth, width);
            // After the third row a new column starts to the right of the widest control in this
            // one. Seven elements make columns of 3, 3 and 1.
            if (++row == 3) {
                row = 0;
                ++column;
                x += columnWidth + 6;
                columnWidth = 0;
            }
        }
        // A last column that is not full has not moved x yet; a full one did so in the loop.
        if (row != 0)
            x += columnWidth + 6;
        // A panel is at least as wide as its name needs, even if its controls take less room.
        const int right = std::max(x, left + TextWidth(panel->GetName()));
        auto caption = std::make_unique<Control>();
        auto label = std::make_unique<CStatic>();
        label->Create(panel->GetName(), child | SS_CENTER,
                      CRect(left, top + kPanelHeight - 20, right, top + kPanelHeight - 4), this);
        caption->window = std::move(label);
        m_panelControls.push_back(std::move(caption));
        x = right + 12;
        (void)column;
    }
    // The new windows start enabled and unchecked, so the elements' present states are put on them
    // here.
    SyncControls();
}

// The controls come first, then the frame lays out its bars and view anew. A bar without a frame
// to dock in just gets its controls.
void CMFCRibbonBar::RecalcLayout() {
    BuildControls();
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        frame->RecalcLayout();
}

// The bar spans the parent's client width and has a fixed height, whichever way it is asked.
// Without a parent the width is 0.
CSize CMFCRibbonBar::CalcFixedLayout(BOOL, BOOL) {
    CRect area;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&area);
    return CSize(area.Width(), kTabRowHeight + kPanelHeight + 4);
}

namespace {

// Lets command update handlers act on a ribbon element instead of a window or menu item. The state
// is stored in the element, so elements that have no window at present are updated too;
// SyncControls later carries it to the windows.
class CRibbonCmdUI : public CCmdUI {
public:
    explicit CRibbonCmdUI(CMFCRibbonBaseElement* element) : m_element(element) {}
    void Enable(BOOL bOn) override {
        // Tells DoUpdate that a handler has settled the enabled state, so that it does not disable
        // the element for want of a command handler.
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
        m_element->SetDisabled(!bOn);
    }
    void SetCheck(int nCheck) override {
        m_nCheck = nCheck;
        m_element->SetCheck(nCheck != 0, FALSE);
    }
    void SetRadio(BOOL bOn) override {
        m_nCheck = bOn ? 1 : 0;
        m_element->SetCheck(bOn, TRUE);
    }

private:
    CMFCRibbonBaseElement* m_element;
};

// Updates a list of elements and, by recursion, their items. Separators, labels and elements
// without an id get no update of their own, but their items are still visited.
void UpdateElements(const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& elements, CFrameWnd* target,
                    BOOL disableIfNoHandler) {
    for (const auto& element : elements) {
        if (element->Kind() != RibbonElementKind::Separator && element->Kind() != RibbonElementKind::Label &&
            element->GetID() != 0) {
            // An element that opens a menu needs no handler of its own.
            CRibbonCmdUI state(element.get());
            state.m_nID = element->GetID();
            state.DoUpdate(target, element->GetSubItems().empty() ? disableIfNoHandler : FALSE);
        }
        UpdateElements(element->GetSubItems(), target, disableIfNoHandler);
    }
}

}  // namespace

// Updates the elements of every category, not just the active one, so a tab opened later starts
// from the states of the last update. The windows are brought into line once, at the end.
void CMFCRibbonBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (!pTarget)
        return;
    for (const auto& category : m_categories)
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CMFCRibbonPanel* panel = category->GetPanel(p);
            for (int i = 0; i < panel->GetCount(); ++i) {
                CMFCRibbonBaseElement* element = panel->GetElement(i);
                if (element->Kind() == RibbonElementKind::Separator || element->GetID() == 0)
                    continue;
                CRibbonCmdUI state(element);
                state.m_nID = element->GetID();
                state.DoUpdate(pTarget, element->GetSubItems().empty() ? bDisableIfNoHndler : FALSE);
                UpdateElements(element->GetSubItems(), pTarget, bDisableIfNoHndler);
            }
        }
    UpdateElements(m_application.GetMenuElements(), pTarget, bDisableIfNoHndler);
    UpdateElements(m_application.GetMainButtons(), pTarget, bDisableIfNoHndler);
    UpdateElements(m_tabRow, pTarget, bDisableIfNoHndler);
    SyncControls();
}

// Carries the elements' states to the windows and menus; nothing flows the other way here.
// Whatever changes an element has to call this, or wait for the next command update, before the
// user sees it.
void CMFCRibbonBar::SyncControls() {
    auto sync = [](Control& control) {
        if (!control.element || !control.window || !control.window->m_hWnd)
            return;
        CMFCRibbonBaseElement* element = control.element;
        control.window->EnableWindow(!element->IsDisabled());
        if (element->Kind() == RibbonElementKind::CheckBox)
            static_cast<CButton*>(control.window.get())->SetCheck(element->IsChecked() ? BST_CHECKED : BST_UNCHECKED);
        if (element->Kind() == RibbonElementKind::ComboBox) {
            auto* combo = static_cast<CMFCRibbonComboBox*>(element);
            auto* box = static_cast<CComboBox*>(control.window.get());
            if (box->GetCount() != combo->GetCount()) {
                box->ResetContent();
                for (int k = 0; k < combo->GetCount(); ++k)
                    box->AddString(combo->GetItem(k));
            }
            // Set only on a difference, so the regular updates leave an unchanged box alone.
            if (box->GetCurSel() != combo->GetCurSel())
                box->SetCurSel(combo->GetCurSel());
        }
    };
    // Menus show their items' states: built again unless one is open now.
    const bool popupOpen = platform::ui::PopupMenuOpen();
    auto syncMenu = [&](Control& control) {
        if (popupOpen || !control.menu || !control.window || !control.window->m_hWnd)
            return;
        // Of the controls with a menu, the application button is the one without an element, so a
        // null element means the application menu, recent files included.
        HMENU menu = control.element ? MenuOf(control.element->GetSubItems()) : ApplicationMenu();
        // The button gets the new menu before the old one is destroyed, so its handle is valid
        // throughout.
        static_cast<CMFCMenuButton*>(control.window.get())->m_hMenu = menu;
        DestroyMenu(control.menu);
        control.menu = menu;
    };
    for (auto* list : {&m_controls, &m_panelControls})
        for (auto& control : *list) {
            sync(*control);
            syncMenu(*control);
        }
}

// Commands go to the parent frame, or to the direct parent when the bar stands in no frame.
CWnd* CMFCRibbonBar::CommandTarget() const {
    if (CFrameWnd* frame = GetParentFrame())
        return frame;
    return GetParent();
}

// Sends the id with notification code 0 and no control handle, the form a menu command has.
// SendMessage returns after the handler has run.
void CMFCRibbonBar::Send(UINT id) {
    if (CWnd* target = CommandTarget())
        target->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Sends an element's command as a click would, but needs no window, so it also works for elements
// on a tab that is not active. Unknown or disabled elements, combo boxes and labels give FALSE and
// send nothing.
BOOL CMFCRibbonBar::ClickElement(UINT id) {
    CMFCRibbonBaseElement* element = FindByID(id, FALSE);
    if (!element || element->IsDisabled() || element->Kind() == RibbonElementKind::ComboBox ||
        element->Kind() == RibbonElementKind::Label)
        return FALSE;
    Send(id);
    return TRUE;
}

BOOL CMFCRibbonBar::ChooseComboItem(UINT id, int index) {
    CMFCRibbonBaseElement* element = FindByID(id, FALSE);
    if (!element || element->IsDisabled() || element->Kind() != RibbonElementKind::ComboBox)
        return FALSE;
    auto* combo = static_cast<CMFCRibbonComboBox*>(element);
    // SelectItem would take -1 as clearing the selection, which is no choice, so negative indexes
    // are refused first.
    if (index < 0 || !combo->SelectItem(index))
        return FALSE;
    // Runs before the command is sent, so a handler that looks at the box or the element sees the
    // new choice.
    SyncControls();
    Send(id);
    return TRUE;
}

// Turns messages of the bar's own windows into commands for the frame. The sender is found by its
// window and not by its id, because a quick access button and a panel button can share one id.
// Messages from other windows go to the base class.
BOOL CMFCRibbonBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    auto* source = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    for (auto* list : {&m_controls, &m_panelControls})
        for (auto& control : *list) {
            if (!control->window || control->window.get() != source)
                continue;
            if (control->menu) {
                // The menu button has already run its menu when BN_CLICKED arrives, so the choice
                // is read from it and sent in place of the button's own id.
                const int chosen = static_cast<CMFCMenuButton*>(control->window.get())->m_nMenuResult;
                if (code == BN_CLICKED && chosen != 0)
                    Send(static_cast<UINT>(chosen));
                return TRUE;
            }
            if (!control->element)
                return TRUE;
            if (control->element->Kind() == RibbonElementKind::ComboBox) {
                if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
                    auto* combo = static_cast<CMFCRibbonComboBox*>(control->element);
                    const int selected = static_cast<CComboBox*>(control->window.get())->GetCurSel();
                    // CBN_SELCHANGE just copies a changed selection to the element, while
                    // CBN_SELENDOK also sends the command, even if the same item was picked again.
                    // Without the copy, the next SyncControls would put the box back to the
                    // element's old selection.
                    if (selected != combo->GetCurSel() || code == CBN_SELENDOK) {
                        combo->SelectItem(selected);
                        if (code == CBN_SELENDOK)
                            Send(id);
                    }
                }
                return TRUE;
            }
            if (code == BN_CLICKED && !control->element->IsDisabled())
                Send(id);
            return TRUE;
        }
    return CControlBar::OnCommand(wParam, lParam);
}

BOOL CMFCRibbonBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && m_tabs && header->hwndFrom == m_tabs->m_hWnd && header->code == TCN_SELCHANGE) {
        // Tab 0 is category 1. The tab control already shows the new tab, so the panels are built
        // directly, without SetActiveCategory.
        m_active = m_tabs->GetCurSel() + 1;
        BuildPanels();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CControlBar::OnNotify(wParam, lParam, pResult);
}
