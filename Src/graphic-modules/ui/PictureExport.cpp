#include "graphic-modules/ui/PictureExport.h"

#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/OrbelleStrings.h"

#include "Bellcove/ResourceSea.h"
#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace orbelle {

namespace {

constexpr size_t kDescriptionSize = 200;
constexpr int kTitleLength = 199;
constexpr int kModuleNameLength = 99;
constexpr int kProposalLength = 259;
constexpr COLORREF kMarginColour = 0xFEFEFE;

void Warn(CString const& text) { AfxMessageBox(text, MB_OK | MB_ICONWARNING); }

// What the picture shows: an element with its sub-elements, a page with its elements.
CRect BoundsOf(CGraphMod& module) {
    if (auto* element = dynamic_cast<CGRectangle*>(&module))
        return element->BoundingRect(true);
    if (auto* page = dynamic_cast<CGOutputWndContainer*>(&module))
        return page->BoundingRect();
    return CRect();
}

// Records the module's drawing; null (reported) when the recording could not be made.
HENHMETAFILE Record(CGraphMod& module, CWnd& window, int format, bool toFile, CString const& fileName,
                    std::wstring const& description) {
    CClientDC reference(&window);
    CMetaFileDC dc;
    bool const straightToFile = format == 0 && toFile;
    if (!dc.CreateEnhanced(&reference, straightToFile ? fileName.GetString() : nullptr, nullptr, description.c_str()))
        return nullptr;
    CRect const bounds = BoundsOf(module);
    dc.SetMapMode(MM_LOMETRIC);
    CSize const windowExtent = dc.GetWindowExt();
    CSize const viewport = dc.GetViewportExt();
    dc.SetMapMode(MM_ISOTROPIC);
    // The page's logical y axis points down, as in its view; screen resolution for both
    // formats. A PNG begins at the bounding box, so that it is sized by it.
    dc.SetWindowExt(windowExtent.cx, windowExtent.cy);
    dc.SetViewportExt(viewport.cx, -viewport.cy);
    // (The elements move the window origin for their own drawing: the viewport's is moved.)
    if (format != 0 && !bounds.IsRectEmpty()) {
        CPoint corner = bounds.TopLeft();
        dc.LPtoDP(&corner);
        dc.SetViewportOrg(-corner.x, -corner.y);
    }
    if (!bounds.IsRectEmpty())
        dc.FillSolidRect(bounds.right + 10, bounds.bottom + 5, 3, 3, kMarginColour);
    module.OnDraw(&dc);
    return dc.CloseEnhanced();
}

void PngOut(HENHMETAFILE metafile, bool toFile, CString const& fileName) {
    std::vector<unsigned char> const png = platform::ui::EnhMetaFilePng(metafile);
    if (png.empty()) {
        Warn(OrbelleLoadString(orbelle_text::NoPngConversion));
        return;
    }
    if (toFile) {
        if (!platform::ui::SaveEnhMetaFileAsPng(metafile, fileName)) {
            Warn(OrbelleFormatString(orbelle_text::PngSaveFailed, fileName));
        }
        return;
    }
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, png.size());
    if (memory == nullptr)
        return;
    if (void* bytes = ::GlobalLock(memory)) {
        std::memcpy(bytes, png.data(), png.size());
        ::GlobalUnlock(memory);
    }
    Clipboard::HandleToClipboard(L"PNG", memory);
}

}  // namespace

std::wstring PictureDescription(CString const& title, CString const& moduleName) {
    std::wstring text(title.GetString(), static_cast<size_t>(std::min(title.GetLength(), kTitleLength)));
    text.push_back(L'\0');
    // The name, two zeros: whatever fits in the buffer after the title.
    size_t const room = kDescriptionSize > text.size() + 2 ? kDescriptionSize - text.size() - 2 : 0;
    size_t const nameLength =
        std::min({static_cast<size_t>(moduleName.GetLength()), static_cast<size_t>(kModuleNameLength), room});
    text.append(moduleName.GetString(), nameLength);
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

bool AskForPictureFilename(CGraphMod& module, int format, CString const& title, CString& fileName) {
    CString folder = L"/tmp";
    CResourceSea* project = module.TheProjectSea();
    if (project != nullptr)
        project->Lookup(lookup::read, L"WmfExportDirectory", L"%s", &folder);
    CString proposal;
    proposal.Format(format == 1 ? L"%s.png" : L"%s.svg", title.Left(kProposalLength).GetString());
    CString const filter = OrbelleLoadString(format == 1 ? orbelle_text::PngFilter : orbelle_text::SvgFilter);
    CFileDialog dialog(FALSE, nullptr, proposal, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter);
    CString const caption = OrbelleLoadString(orbelle_text::SaveGraphicsAs);
    dialog.m_ofn.lpstrTitle = caption;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    int const slash = fileName.ReverseFind(L'/');
    if (slash > 0 && project != nullptr) {
        CString directory = fileName.Left(slash);
        project->Lookup(lookup::write, L"WmfExportDirectory", L"%s", &directory);
    }
    return true;
}

void ExportModulePicture(CGraphMod& module, int format, bool toFile, CString fileName) {
    CWnd* window = module.PageWindow();
    if (window == nullptr || window->GetSafeHwnd() == nullptr) {
        Warn(OrbelleLoadString(orbelle_text::MetafileError));
        return;
    }
    CString title = module.UserIfName();
    if (module.ModuleName() == L"Output Window")
        if (auto* page = dynamic_cast<CGOutputWndContainer*>(&module))
            title = page->LayoutName();
    title = title.Left(kTitleLength);
    if (toFile && fileName.IsEmpty() && !AskForPictureFilename(module, format, title, fileName))
        return;
    CGraphMod* top = module.TopGraphModule() != nullptr ? module.TopGraphModule() : &module;
    std::wstring const description = PictureDescription(title, top->Name());
    try {
        HENHMETAFILE metafile = Record(module, *window, format, toFile, fileName, description);
        if (metafile == nullptr) {
            Warn(OrbelleLoadString(orbelle_text::MetafileError));
            return;
        }
        if (format == 0) {
            if (toFile || !Clipboard::WmfToClipboard(metafile))
                ::DeleteEnhMetaFile(metafile);
            return;
        }
        PngOut(metafile, toFile, fileName);
        ::DeleteEnhMetaFile(metafile);
    } catch (std::exception const&) {
        Warn(OrbelleLoadString(orbelle_text::MetafileError));
    }
}

}  // namespace orbelle
