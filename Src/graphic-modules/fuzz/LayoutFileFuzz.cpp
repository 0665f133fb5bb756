// Any bytes as a layout file: the page is built from it, saved, and built again from the saved
// file; both pages hold the same modules with the same settings.
#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <memory>

namespace {

// Walks the module tree depth first, a parent before its sub-modules, and appends one line for
// each module. The casts are not exclusive: a frame is also a rectangle, so its line carries both
// groups of settings. A setting that is not printed here is not compared by the fuzz target.
void Describe(CGraphMod& mod, CString& out, int depth) {
    // %S takes the narrow class name inside a wide format, while %s takes the wide module name.
    out.AppendFormat(L"%d %S %s|", depth, mod.GetRuntimeClass()->m_lpszClassName, mod.Name().GetString());
    if (auto* page = dynamic_cast<CLayoutViewContainer*>(&mod))
        out.AppendFormat(L"%s %d %g %g %x %d %g|", page->LayoutName(), page->TheUnitMode(), page->PaperWidth(),
                         page->PaperHeight(), page->GetPaperColor(), page->Zoom(), page->Gitterweite());
    if (auto* rectangle = dynamic_cast<CGRectangle*>(&mod))
        out.AppendFormat(L"%g %g %g %g %d %d %d %x|", rectangle->XPos(), rectangle->YPos(), rectangle->Width(),
                         rectangle->Height(), rectangle->Transparent(), rectangle->NoBackground(),
                         rectangle->Mitverschieben(), rectangle->Color());
    if (auto* frame = dynamic_cast<CGFrame*>(&mod))
        out.AppendFormat(L"%g %g %x|", frame->FrameWidth(), frame->Border(), frame->FrameColor());
    if (auto* line = dynamic_cast<CGLine*>(&mod))
        out.AppendFormat(L"%g %d %x|", line->LineWidth(), line->Positions(), line->LineColor());
    if (auto* grid = dynamic_cast<CGScaleGrid*>(&mod)) {
        CGScaleGrid::AxisState const x = grid->XAxis();
        CGScaleGrid::AxisState const y = grid->YAxis();
        // %g prints six significant digits, so values that differ beyond those describe alike. The
        // sources are pointers, so just their presence is printed; an address would differ between
        // two equal pages.
        out.AppendFormat(L"%g %g %g %d %g %g %g %d %d %s %d %d|", x.min, x.max, x.step, x.mirrored, y.min, y.max,
                         y.step, static_cast<int>(grid->GetLabelFont().lfHeight), x.format,
                         grid->GetLabelFont().lfFaceName, x.source != nullptr, y.source != nullptr);
    }
    if (auto* box = dynamic_cast<CGTextBox*>(&mod)) {
        // A text too long to store comes back as "-".
        int const limit = box->Clearable() != 0 ? CGTextBox::kClearableTextLimit : CGTextBox::kTextLimit;
        // The length is taken after the line feeds are translated, and a text exactly as long as
        // the limit already counts as too long.
        bool const stored = CGTextBox::TranslateLineFeeds(box->Text(), true).GetLength() < limit;
        out.AppendFormat(L"%s %u %d %x|", stored ? box->Text().GetString() : L"(long)", box->Alignment(),
                         box->Clearable(), box->TextColor());
    }
    out += L"\n";
    // The depth and the order of the sub-modules are part of the text, so a module that moved
    // makes the descriptions differ as well.
    for (CGraphMod* sub : mod.GraphSubModules())
        Describe(*sub, out, depth + 1);
}

// Runs for the page built from the input and for the one built from the saved file, the latter
// with a null saveTo. The sea stays the caller's and must outlive the page.
CString BuildAndDescribe(CResourceSea& sea, CString const* saveTo) {
    auto page = std::make_unique<CLayoutViewContainer>();
    page->TheSea(&sea);
    page->TheProjectSea(&sea);
    page->Create(L"L1", nullptr);
    // Saving comes before describing in both passes, so the two descriptions are taken at the same
    // stage.
    page->SaveAll(0);
    CString description;
    Describe(*page, description, 0);
    if (saveTo != nullptr)
        FUZZ_CHECK(sea.SaveAs(*saveTo));
    page->PreDestroy();
    return description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("L1.sea", data, size).c_str());
    CString const saved((fuzz::ScratchFolder() / "saved.sea").c_str());
    CResourceSea sea;
    // Input that is no sea, or that was read in part, proves nothing about the round trip and is
    // passed over.
    if (!sea.Create(path) || sea.IsIncomplete())
        return 0;
    CString const first = BuildAndDescribe(sea, &saved);
    CResourceSea again;
    // Unlike the input, this file was written by the program itself, so failing to read it is an
    // error.
    FUZZ_CHECK(again.Create(saved));
    CString const second = BuildAndDescribe(again, nullptr);
    FUZZ_CHECK(first == second);
    return 0;
}
