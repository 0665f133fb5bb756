/*
 * Loads a placeable metafile, hands the records behind its header to the window library and plays
 * the resulting picture when the element is drawn. Loading is triggered by Create and by a changed
 * name in SetFileName; DrawMe never touches the file and goes by m_loaded alone. Name, proportion
 * mode and ratio share one settings entry, which LookupData reads and writes.
 */
#include "graphic-modules/GWmf.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/FileSystem.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

IMPLEMENT_DYNCREATE(CGWmf, CGFrame)

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
// Key 4 bytes, handle 2, four edges 8, units per inch 2, reserved 4, checksum 2. The right edge
// thus starts at byte 10 and the bottom edge at byte 12.
constexpr size_t kPlaceableHeader = 22;
// The conversion takes at most 64 MB of records.
constexpr uintmax_t kLargestFile = (uintmax_t{64} << 20) + kPlaceableHeader;

// Such a name is a valid state: it is neither loaded, reported nor marked with "$".
bool NamesNoFile(CString const& name) { return name.IsEmpty() || name == L"-"; }

// Joins two bytes, low byte first, whatever the machine's byte order or the alignment: D7 CD gives
// 0xCDD7.
unsigned Word(unsigned char const* at) { return static_cast<unsigned>(at[0] | (at[1] << 8)); }

bool IsAbsolute(CString const& name) {
    // A colon in second place counts as absolute too, also where the file system library knows no
    // drive letters.
    return std::filesystem::path(platform::NativePath(name)).is_absolute() || (name.GetLength() > 1 && name[1] == L':');
}

}  // namespace

CGWmf::CGWmf() {}

CGWmf::~CGWmf() { FreeMetafile(); }

// Clears the handle and the flag together, so m_loaded is true only while m_metafile holds a
// picture.
void CGWmf::FreeMetafile() {
    if (m_metafile != nullptr)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->FreeMetafile(m_metafile);
    m_metafile = nullptr;
    m_loaded = false;
}

void CGWmf::LoadOrMark() {
    // The empty name is sorted out first, so its first character is not asked for. LoadMetafile
    // comes last because it shows message boxes; a name already marked does not get that far.
    if (NamesNoFile(m_fileName) || m_fileName[0] == L'$' || LoadMetafile())
        return;
    // "logo.wmf" becomes "$logo.wmf". Save stores the mark with the name, so the next Create does
    // not report the same file again.
    m_fileName = L"$" + m_fileName;
}

void CGWmf::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    LookupData(lookup::read);
    LoadOrMark();
    // In the other modes DrawMe sets the width itself, so an entered one would not last.
    EnableWidth(m_mode == Free ? 1 : 0);
}

void CGWmf::Save() {
    CGFrame::Save();
    LookupData(lookup::write);
}

void CGWmf::RemoveParams() {
    CGFrame::RemoveParams();
    if (CResourceSea* sea = TheSea())
        sea->Delete(Key(L"_CGWmf"));
}

void CGWmf::LoadSettings(CResourceSea* sea) {
    LookupData(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGWmf::LookupData(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString name = m_fileName;
    int aspect = m_mode;
    float ratio = m_ratio;
    CString const key = Key(L"_CGWmf");
    orbelle::LookupSettings(sea, mode, key, L"%s %d %f", &name, &aspect, &ratio);
    if (mode == lookup::write)
        return;
    // The name is taken as read, while mode and ratio are checked one by one: an entry with mode 5
    // and ratio 2 keeps the old mode but takes the ratio.
    m_fileName = name;
    if (aspect < Free || aspect > Fixed) {
        CString problem;
        problem.Format(L"proportion mode %d refused, %d kept", aspect, m_mode);
        orbelle::ReportEntry(*sea, key, problem);
    } else {
        m_mode = aspect;
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (!(ratio > 0.0F) || !std::isfinite(ratio)) {
        CString problem;
        problem.Format(L"ratio %g refused, %g kept", static_cast<double>(ratio), static_cast<double>(m_ratio));
        orbelle::ReportEntry(*sea, key, problem);
    } else {
        m_ratio = ratio;
    }
}

void CGWmf::SetFileName(CString name) {
    // Must come before the comparison, because the stored name is relative; a full path to the
    // same file would otherwise look new. A marked name differs from the plain one, so setting the
    // plain name again retries the load.
    FileIO::makePathRelative(name, CSeaBase::DefaultPath());
    if (name == m_fileName)
        return;
    m_fileName = name;
    LoadOrMark();
}

void CGWmf::SetAspect(int mode, float ratio) {
    if (mode >= Free && mode <= Fixed)
        m_mode = mode;
    if (ratio > 0.0F && std::isfinite(ratio))
        m_ratio = ratio;
    EnableWidth(m_mode == Free ? 1 : 0);
}

void CGWmf::Refuse(CString const& text, bool toOutput) {
    CString message = text;
    if (toOutput && TopGraphModule() != nullptr)
        message += L"\n" + OrbelleFormatString(47, TopGraphModule()->UserIfName().GetString());
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    if (toOutput)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", message.GetString());
}

bool CGWmf::LoadMetafile() {
    // The old picture goes first, so each failure below leaves the element without one.
    FreeMetafile();
    if (NamesNoFile(m_fileName))
        return false;
    CString path = m_fileName;
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    std::ifstream file(std::filesystem::path(platform::NativePath(path)), std::ios::binary);
    // A relative name gets a second chance below the project folder; an absolute one fails at
    // once.
    if (!file && !IsAbsolute(m_fileName)) {
        CString project;
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->Lookup(lookup::readonly, L"PresentationProjectPath", L"%s", &project);
        if (!project.IsEmpty()) {
            // The folder with a separator of its own, whether the entry ends with one or not.
            if (project[project.GetLength() - 1] != L'/' && project[project.GetLength() - 1] != L'\\')
                project += L"/";
            path = project + m_fileName;
            // Drops the error state left by the first attempt before the stream is used again.
            file.clear();
            file.open(std::filesystem::path(platform::NativePath(path)), std::ios::binary);
        }
    }
    std::error_code error;
    // On some platforms a folder opens as a stream, so the file type is tested as well.
    if (!file || !std::filesystem::is_regular_file(std::filesystem::path(platform::NativePath(path)), error)) {
        Refuse(FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::OpenError) + L" " + path, true);
        return false;
    }
    uintmax_t const size = std::filesystem::file_size(std::filesystem::path(platform::NativePath(path)), error);
    CString const invalid = path + L"\ndoes not contain valid Metafile data.";
    // The limit is tested before the buffer grows, so a huge file cannot force a huge allocation.
    if (error || size > kLargestFile) {
        Refuse(error ? FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::ReadError) + L" " + path : invalid,
               false);
        return false;
    }
    // The buffer grows only for a larger file.
    if (m_buffer.size() < size)
        m_buffer.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(m_buffer.data()), static_cast<std::streamsize>(size));
    if (static_cast<uintmax_t>(file.gcount()) != size) {
        Refuse(FileIO::CFileErrorText::GetText(FileIO::CFileErrorText::ReadError) + L" " + path, false);
        return false;
    }
    unsigned char const* bytes = m_buffer.data();
    // The placeable header: key, handle, left, top, right, bottom, units per inch, reserved,
    // checksum. A height of 0 has no proportion.
    if (size < kPlaceableHeader || (Word(bytes) | (Word(bytes + 2) << 16)) != kPlaceableKey || Word(bytes + 12) == 0) {
        Refuse(invalid, false);
        return false;
    }
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Metafile element");
    if (windows == nullptr)
        return false;
    // Records that cannot be converted leave the crossed-out box, without a word.
    m_metafile = windows->ConvertMetafile(bytes + kPlaceableHeader, static_cast<size_t>(size) - kPlaceableHeader);
    if (m_metafile == nullptr)
        return false;
    // Set only once the conversion has succeeded. The height is not 0 here, as ProportionalWidth
    // divides by it.
    m_extent = SIZE{static_cast<LONG>(Word(bytes + 10)), static_cast<LONG>(Word(bytes + 12))};
    m_loaded = true;
    return true;
}

float CGWmf::ProportionalWidth() const {
    switch (m_mode) {
    // An extent of 2000 by 1000 and a height of 5 give a width of 10.
    case Automatic: return static_cast<float>(m_extent.cx) * Height() / static_cast<float>(m_extent.cy);
    case Fixed: return Height() * m_ratio;
    default: return Width();
    }
}

void CGWmf::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (!m_loaded) {
        CGFrame::DrawMe(dc);
        int const w = P(Width()), h = P(Height());
        // A white element gets black lines, which stay visible on white paper.
        COLORREF const colour = Color() == RGB(255, 255, 255) ? RGB(0, 0, 0) : Color();
        windows->Lines(dc,
                       {{CPoint(0, 0), CPoint(w, 0)},
                        {CPoint(w, 0), CPoint(w, h)},
                        {CPoint(w, h), CPoint(0, h)},
                        {CPoint(0, h), CPoint(0, 0)},
                        {CPoint(0, 0), CPoint(w, h)},
                        {CPoint(0, h), CPoint(w, 0)}},
                       1, colour);
        return;
    }
    float const proportional = ProportionalWidth();
    // Within 0.1 the width counts as right, so rounding does not set it anew on each draw. With a
    // proportional width of 10 and a width of 8, this pass sets 10 and draws nothing; a later pass
    // finds no difference and plays the picture. Free mode compares the width with itself and goes
    // straight on.
    if (proportional > 0 && std::isfinite(proportional) && std::fabs(proportional - Width()) > 0.1F) {
        SetWidth(proportional);
        return;
    }
    CGFrame::DrawMe(dc);
    windows->PlayMetafile(dc, m_metafile, GetUsableRect());
}
