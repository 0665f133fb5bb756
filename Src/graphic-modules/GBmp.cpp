/*
 * Keeps one picture loaded for the stored file name and sizes the element to it. Create reads the
 * name from the sea and loads the file; SetFileName does the same for a new name, and both go
 * through LoadOrMark, which marks a name that failed. Drawing takes two passes: DrawMe corrects
 * the width and draws the frame, DrawMePlus then draws the picture or the placeholder. The picture
 * pointer and its pixel size change together, and a held picture has both sides above 0.
 */
#include "graphic-modules/GBmp.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/FileSystem.h"

#include <cmath>
#include <filesystem>

IMPLEMENT_DYNCREATE(CGBmp, CGFrame)

namespace {

// An empty name or "-" stands for no picture: LoadOrMark neither loads it nor marks it with "$".
bool NamesNoFile(CString const& name) { return name.IsEmpty() || name == L"-"; }

}  // namespace

CGBmp::CGBmp() {
    PlaceWithoutUndo(XPos(), YPos(), 4.0F, 3.0F);
    SetTransparent(1);
    SetColor(RGB(128, 255, 0));
    SetFrameColor(RGB(255, 100, 85));
}

CGBmp::~CGBmp() { FreePicture(); }

// The picture belongs to this element and goes back to the OrbelleWindows object that loaded it.
// Clearing pointer and size makes a second call do nothing.
void CGBmp::FreePicture() {
    if (m_picture == nullptr)
        return;
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->FreePicture(m_picture);
    m_picture = nullptr;
    m_pixels = SIZE{0, 0};
}

void CGBmp::LoadOrMark() {
    // The test for an empty name comes first, so that the first character exists when it is
    // compared with "$".
    if (NamesNoFile(m_fileName) || m_fileName[0] == L'$' || LoadPicture())
        return;
    // Kept in the sea at once, so that the page built anew does not ask again.
    m_fileName = L"$" + m_fileName;
    LookupData(lookup::write);
}

void CGBmp::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    // The width follows the picture.
    EnableWidth(0);
    LookupData(lookup::read);
    LoadOrMark();
}

void CGBmp::Save() {
    CGFrame::Save();
    LookupData(lookup::write);
}

void CGBmp::RemoveParams() {
    CGFrame::RemoveParams();
    if (CResourceSea* sea = TheSea())
        sea->Delete(Key(L"_CGBmp"));
}

void CGBmp::LoadSettings(CResourceSea* sea) {
    LookupData(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGBmp::LookupData(int mode) {
    if (CResourceSea* sea = TheSea())
        orbelle::LookupSettings(sea, mode, Key(L"_CGBmp"), L"%s", &m_fileName);
}

void CGBmp::SetFileName(CString name) {
    // The stored name is relative, so the new one is made relative before the comparison; the same
    // file given by its full path is then recognised. A marked name differs from the plain one:
    // with "$a.bmp" stored, setting "a.bmp" tries the file again.
    FileIO::makePathRelative(name, CSeaBase::DefaultPath());
    if (name == m_fileName)
        return;
    m_fileName = name;
    LoadOrMark();
}

bool CGBmp::LoadPicture() {
    // The old picture goes first, so every failure below leaves the element without one.
    FreePicture();
    if (NamesNoFile(m_fileName))
        return false;
    CString path = m_fileName;
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(platform::NativePath(path)), error)) {
        AfxMessageBox(FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::NotExistError) + L" " + path,
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Picture element");
    CString problem;
    void* picture = windows != nullptr ? windows->LoadPicture(path, m_pixels, problem) : nullptr;
    // A file without a picture, or one of 0 x 0 pixels, has no proportion to keep.
    if (picture != nullptr && (m_pixels.cx <= 0 || m_pixels.cy <= 0)) {
        windows->FreePicture(picture);
        picture = nullptr;
        problem = L"the picture has no size";
    }
    if (picture == nullptr) {
        // The loader was handed m_pixels directly, so the size is cleared again to match the
        // missing picture.
        m_pixels = SIZE{0, 0};
        CString const text =
            FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::OpenError) + L" " + path + L" (" + problem + L")";
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s:\n%s\n", UserIfName().GetString(),
                      text.GetString());
        return false;
    }
    m_picture = picture;
    return true;
}

void CGBmp::DrawMe(CDC* dc) {
    if (m_picture == nullptr)
        return;
    // The division relies on LoadPicture refusing pictures of no height. A height of 3 and 800 x
    // 600 pixels give a width of 4; 600 x 600 give 3, and a frame 4 wide is resized and drawn on
    // the next pass. The tolerance of 0.01 keeps rounding from asking for redraws without end.
    float const proportional = Height() * static_cast<float>(m_pixels.cx) / static_cast<float>(m_pixels.cy);
    if (proportional > 0 && std::isfinite(proportional) && std::fabs(proportional - Width()) > 0.01F) {
        // A shrinking frame no longer covers its old right part, so the old area is invalidated
        // before the size changes.
        if (Width() > proportional)
            Invalidate(1);
        SetSize(proportional, Height(), false);
        Invalidate(1);
        return;
    }
    CGFrame::DrawMe(dc);
}

void CGBmp::DrawMePlus(Gdiplus::Graphics* graphics, float scale) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || graphics == nullptr)
        return;
    if (m_picture != nullptr)
        windows->DrawPicture(graphics, m_picture, static_cast<float>(P(XPos())) * scale,
                             static_cast<float>(P(YPos())) * scale, static_cast<float>(P(Width())) * scale,
                             static_cast<float>(P(Height())) * scale);
    else
        windows->DrawPicturePlaceholder(graphics, Pos2PixelF(XPos()), Pos2PixelF(YPos()), Pos2PixelF(Width()),
                                        Pos2PixelF(Height()));
}
