#pragma once
// The modeless property sheet of one graphic module with the pages of its class: "Position/Size"
// for every rectangle (behind the number, date and text pages of text boxes), then "Frame" for
// frames, "Line" for lines and "Carbon Copies" for pages; the pages the module gave it stand in
// front of and behind them. OK and Cancel close it.

#include "graphic-modules/GraphMod.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "platform/ui/PropertySheet.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CFensterManager;
class CGScalePP;
class CGTicksNLabelsPP;

class ORBELLEUI_EXPORT CGModPropSheet : public CPropertySheet {
public:
    // Adds a page with the call that makes it take the module's values again.
    using PageAdder = std::function<void(std::unique_ptr<CPropertyPage> page, std::function<void()> fill)>;
    // The pages of module classes that libraries above this one define: every provider is asked
    // for each sheet, after the pages above, in the order the providers were added.
    using PageProvider = std::function<void(CGraphMod& module, PageAdder const& add)>;
    // The provider's number, for taking it back before its library goes.
    static int AddPageProvider(PageProvider provider);
    static void RemovePageProvider(int number);

    explicit CGModPropSheet(CGraphMod& module);
    ~CGModPropSheet() override;

    // Shown, or brought forward when open; false when the window cannot be made.
    bool Show();
    // Every page takes the module's values.
    void Fill();
    // Only the text box page does, when there is one.
    void FillTextPage();
    // The page becomes the first: every page is taken away (the first while any is left), the
    // new one added and the others added again in their order; an open sheet shows the new one.
    void AddPageInFront(CPropertyPage* page);
    // A grid's scale page, with the attached-scaling page, or its labelling page leaves the
    // sheet for another's; the sheet keeps and fills it. Null for other modules.
    CGScalePP* HandOutScalePage();
    CGTicksNLabelsPP* HandOutLabellingPage();
    // A grid's position, frame and axis pages leave the sheet.
    void RemoveBasePages();
    bool IsOpen() const { return m_open; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The name the sheet's position is kept under: its caption unless it was given another.
    CString const& WindowName() const { return m_windowName; }
    void SetWindowName(CString const& name) { m_windowName = name; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
    std::vector<std::pair<CPropertyPage*, std::function<void()>>> m_fills;
    std::function<void()> m_textFill;
    CGScalePP* m_scalePage = nullptr;
    CPropertyPage* m_attachPage = nullptr;
    CGTicksNLabelsPP* m_labellingPage = nullptr;
    std::vector<CPropertyPage*> m_gridBasePages;
    bool m_open = false;
    bool m_applying = false;
    std::unique_ptr<CFensterManager> m_windowManager;
    CString m_windowName = L"GModPropSheet";
};
