/*
 * Builds the pages that fit a module's class and refills them from the module on request. The
 * constructor tests the module with one dynamic_cast after another, puts each page it makes into
 * m_pages, which owns it, and a refill call into m_fills, which Fill runs later. OnCommand marks
 * the time in which pages write to the module, in m_applying for this sheet and in a list shared
 * by the sheets, and Fill holds back meanwhile. Providers are asked near the end of construction,
 * so one added later affects new sheets alone.
 */
#include "graphic-modules/ui/GModPropSheet.h"

#include "graphic-modules/ui/CarbonCopyPage.h"
#include "graphic-modules/ui/ColoredBarPage.h"
#include "graphic-modules/ui/DateTextPage.h"
#include "graphic-modules/ui/LayoutColoursPage.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/GridGroupPage.h"
#include "graphic-modules/ui/GridPages.h"
#include "graphic-modules/ui/KeysTextPage.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/MultiValuePages.h"
#include "graphic-modules/ui/PageFormatPage.h"
#include "graphic-modules/ui/PicturePages.h"
#include "graphic-modules/ui/ScalePages.h"
#include "graphic-modules/ui/SigCurvePlotPage.h"
#include "graphic-modules/ui/TablePages.h"
#include "graphic-modules/ui/TextBoxNumericPage.h"
#include "graphic-modules/ui/TextBoxPage.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace {

struct Provider {
    int number;
    CGModPropSheet::PageProvider provide;
};

// The list is built on first use, so a library may add a provider from its own static
// initialisation, whatever the order of the initialisers.
std::vector<Provider>& Providers() {
    static std::vector<Provider> providers;
    return providers;
}

// The sheets whose pages write to their modules just now.
std::vector<CGModPropSheet*>& Applying() {
    static std::vector<CGModPropSheet*> sheets;
    return sheets;
}

}  // namespace

int CGModPropSheet::AddPageProvider(PageProvider provider) {
    // Numbers start at 1 and are not given out again, so taking back an old number cannot hit a
    // provider added later.
    static int next = 0;
    Providers().push_back({++next, std::move(provider)});
    return next;
}

void CGModPropSheet::RemovePageProvider(int number) {
    auto& providers = Providers();
    // A number that is unknown or already taken back changes nothing.
    std::erase_if(providers, [number](Provider const& p) { return p.number == number; });
}

BEGIN_MESSAGE_MAP(CGModPropSheet, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CGModPropSheet::CGModPropSheet(CGraphMod& module)
    : CPropertySheet(module.UserIfName().GetString()),
      m_windowManager(std::make_unique<CFensterManager>(L"GModPropSheet", CFensterManager::dialog)) {
    // A page the sheet fills and keeps, shown or not.
    auto keep = [this](auto page) {
        // The raw pointer keeps the concrete page type, so the stored call reaches that class's
        // own Fill. It stays valid after the move below, because the unique_ptr changes hands and
        // not the page.
        auto* raw = page.get();
        m_fills.push_back({raw, [raw] { raw->Fill(); }});
        m_pages.push_back(std::move(page));
        return raw;
    };
    // Pages the module hands in go through AddPage alone: the sheet neither owns nor refills them.
    auto add = [this, &keep](auto page) { AddPage(keep(std::move(page))); };
    for (CPropertyPage* given : module.PropPagesInFront())
        AddPage(given);
    // The display and appearance pages come before the element's other pages, as do the number
    // and date pages before the text box page.
    if (auto* display = dynamic_cast<CGMultiValueDisplay*>(&module)) {
        // The class tests are independent, so a module that fits several of them collects the
        // pages of each, and the order of the tests is the order of the tabs.
        add(std::make_unique<CGMultiValuePP>(*display));
        add(std::make_unique<CGMultiValuePP2>(*display));
    }
    if (auto* numeric = dynamic_cast<CGTextBoxNumeric*>(&module))
        add(std::make_unique<CGTextBoxNumericPP>(*numeric));
    if (auto* date = dynamic_cast<CGDateTextBox*>(&module))
        add(std::make_unique<CGDateTextPP>(*date));
    if (auto* box = dynamic_cast<CGTextBox*>(&module)) {
        add(std::make_unique<CGTextBoxPP>(*box));
        // Copies the entry that add has just pushed, so it must directly follow the text box page.
        m_textFill = m_fills.back().second;
    }
    auto* grid = dynamic_cast<CGScaleGrid*>(&module);
    // A grid's scale pages come first, unless another module's sheet shows them.
    if (grid != nullptr) {
        // Both scale pages are made even when they are not shown here, because HandOutScalePage
        // returns the first and Fill refreshes both. The attached-scaling page takes the scale
        // page's pointer and so is made second.
        m_scalePage = keep(std::make_unique<CGScalePP>(*grid));
        m_attachPage = keep(std::make_unique<CGScaleAttachPP>(*grid, m_scalePage));
        if (grid->ScalePagesHandedOut() == 0) {
            AddPage(m_scalePage);
            AddPage(m_attachPage);
        }
    }
    bool const basePages = grid == nullptr || grid->BasePagesRemoved() == 0;
    if (auto* rectangle = dynamic_cast<CGRectangle*>(&module); rectangle != nullptr && basePages)
        add(std::make_unique<CGRectanglePP>(*rectangle));
    // Takes the page just added. This counts on the rectangle test having succeeded for the grid,
    // otherwise back() would be the attached-scaling page; the same goes for the frame page below.
    if (grid != nullptr && basePages)
        m_gridBasePages.push_back(m_pages.back().get());
    if (auto* frame = dynamic_cast<CGFrame*>(&module); frame != nullptr && basePages)
        add(std::make_unique<CGFramePP>(*frame));
    if (grid != nullptr && basePages)
        m_gridBasePages.push_back(m_pages.back().get());
    if (auto* picture = dynamic_cast<CGBmp*>(&module))
        add(std::make_unique<CGBmpPP>(*picture));
    if (auto* metafile = dynamic_cast<CGWmf*>(&module))
        add(std::make_unique<CGWmfPP>(*metafile));
    if (grid != nullptr && basePages) {
        add(std::make_unique<CGGridPP>(*grid));
        m_gridBasePages.push_back(m_pages.back().get());
    }
    if (grid != nullptr) {
        // Made in any case, like the scale pages, so that HandOutLabellingPage has a page to
        // return.
        m_labellingPage = keep(std::make_unique<CGTicksNLabelsPP>(*grid));
        if (grid->LabellingPageHandedOut() == 0)
            AddPage(m_labellingPage);
    }
    if (auto* line = dynamic_cast<CGLine*>(&module))
        add(std::make_unique<CGLinePP>(*line));
    if (auto* layout = dynamic_cast<CLayoutViewContainer*>(&module)) {
        add(std::make_unique<CLayoutViewPP>(*layout));
        add(std::make_unique<CLayoutFarbenPP>(*layout));
        add(std::make_unique<CPageFormatPP>(*layout));
    }
    if (auto* page = dynamic_cast<CGOutputWndContainer*>(&module))
        add(std::make_unique<CCarbonCopyPP>(*page));
    if (auto* plot = dynamic_cast<CGSigCurvePlot*>(&module)) {
        add(std::make_unique<CGSigCurvePlotPP>(*plot));
        add(std::make_unique<CGLegendePP>(*plot));
        add(std::make_unique<CGPlotCursorPP>(*plot));
    }
    if (auto* bar = dynamic_cast<CGColoredBar*>(&module))
        add(std::make_unique<CGColoredBarPP>(*bar));
    if (auto* table = dynamic_cast<CGTabelle*>(&module)) {
        add(std::make_unique<CGTabellenPP>(*table));
        add(std::make_unique<CGTabelleInhaltPP>(*table));
    }
    if (auto* group = dynamic_cast<CGTextBoxGridGroup*>(&module))
        add(std::make_unique<CGTextBoxGridGroupPP>(*group));
    if (auto* textGrid = dynamic_cast<CGTextBoxGrid*>(&module)) {
        add(std::make_unique<CGTextBoxGridPP>(*textGrid));
        add(std::make_unique<CGTextBoxGridOrdnenPP>(*textGrid));
        add(std::make_unique<CGTextBoxGridStylePP>(*textGrid));
    }
    // The listing page goes behind the element's other pages.
    if (auto* keys = dynamic_cast<CGKeysTextBox*>(&module))
        add(std::make_unique<CGKeysTextPP>(*keys));
    // Does the same bookkeeping as add, but for a page known just by its base class, so the
    // provider must supply the refill call. The adder is a local object: a provider must use it
    // during its call and not keep a reference to it.
    PageAdder const addOther = [this](std::unique_ptr<CPropertyPage> page, std::function<void()> fill) {
        m_fills.push_back({page.get(), std::move(fill)});
        AddPage(page.get());
        m_pages.push_back(std::move(page));
    };
    for (Provider const& provider : Providers())
        provider.provide(module, addOther);
    for (CPropertyPage* given : module.PropPagesBehind())
        AddPage(given);
}

CGScalePP* CGModPropSheet::HandOutScalePage() {
    // Ownership stays in m_pages, so the returned pointer is valid only as long as this sheet
    // exists.
    RemovePage(m_attachPage);
    RemovePage(m_scalePage);
    return m_scalePage;
}

void CGModPropSheet::RemoveBasePages() {
    // The pages leave the tabs but stay in m_pages and m_fills, so they are still refilled. For
    // modules other than grids the list is empty.
    for (CPropertyPage* page : m_gridBasePages)
        RemovePage(page);
}

CGTicksNLabelsPP* CGModPropSheet::HandOutLabellingPage() {
    RemovePage(m_labellingPage);
    return m_labellingPage;
}

void CGModPropSheet::AddPageInFront(CPropertyPage* page) {
    std::vector<CPropertyPage*> removed;
    while (GetPageCount() > 0) {
        // The pointer must be fetched before the removal. With pages A and B and the new page N,
        // removed becomes A, B and the sheet ends as N, A, B. N is not entered in m_pages or
        // m_fills, so its owner keeps and refills it.
        removed.push_back(GetPage(0));
        RemovePage(0);
    }
    AddPage(page);
    for (CPropertyPage* again : removed)
        AddPage(again);
    // An open sheet left without a page shows the first, as it does the first added.
    if (GetSafeHwnd() != nullptr && GetActivePage() == nullptr)
        SetActivePage(0);
}

CGModPropSheet::~CGModPropSheet() {
    // The window has to go while the members still exist: OnDestroy uses m_windowManager, and the
    // page objects in m_pages must outlive their windows.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

bool CGModPropSheet::Show() {
    if (m_open && GetSafeHwnd() != nullptr) {
        ShowWindow(SW_SHOW);
        BringWindowToTop();
        return true;
    }
    // Apply stays visible; there is no help.
    m_psh.dwFlags &= ~(PSH_NOAPPLYNOW | PSH_HASHELP);
    return Create(AfxGetMainWnd()) != FALSE;
}

void CGModPropSheet::Fill() {
    // While the pages apply, one page's write must not take back what the later ones hold.
    if (m_applying)
        return;
    // Nor those the module handed to a sheet that applies.
    for (auto const& entry : m_fills) {
        // A page handed out is still in this m_fills but sits in another sheet, whose applying
        // m_applying does not show. Without this test, a write by that sheet's first page could
        // refill a later page and lose what was typed there.
        auto* const page = entry.first;
        if (std::none_of(Applying().begin(), Applying().end(),
                         [page](CGModPropSheet* sheet) { return sheet->GetPageIndex(page) >= 0; }))
            entry.second();
    }
}

void CGModPropSheet::FillTextPage() {
    if (!m_applying && m_textFill)
        m_textFill();
}

BOOL CGModPropSheet::OnInitDialog() {
    m_open = true;
    BOOL const result = CPropertySheet::OnInitDialog();
    // The initial value of m_windowName stands for "no name given": the caption then becomes the
    // name. Any other name becomes the caption, so a name has to be set before the sheet opens.
    if (m_windowName == L"GModPropSheet")
        GetWindowText(m_windowName);
    else
        SetWindowText(m_windowName);
    m_windowManager->WhoAmI(m_windowName);
    CRect window;
    GetWindowRect(&window);
    m_windowManager->PreferedPosition(window);
    m_windowManager->ReadMyPosition(this);
    return result;
}

void CGModPropSheet::OnDestroy() {
    // The position is taken before the base class handles the message, while the window still has
    // its rectangle.
    m_windowManager->CalcMyPosition(this);
    m_windowManager->SaveMyPosition();
    CPropertySheet::OnDestroy();
    m_open = false;
}

BOOL CGModPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // Set before the base class handles the button, since the pages write during that call. If the
    // first page's write makes the module call Fill, the second page's unsaved entries survive
    // until its own turn.
    m_applying = id == IDOK || id == ID_APPLY_NOW;
    if (m_applying)
        Applying().push_back(this);
    BOOL const handled = CPropertySheet::OnCommand(wParam, lParam);
    if (m_applying)
        std::erase(Applying(), this);
    m_applying = false;
    // Apply leaves the window open. The handle is tested because the base call may already have
    // destroyed the window; m_pages survives, so Show can create the sheet again.
    if ((id == IDOK || id == IDCANCEL) && GetSafeHwnd() != nullptr) {
        m_open = false;
        DestroyWindow();
    }
    return handled;
}
