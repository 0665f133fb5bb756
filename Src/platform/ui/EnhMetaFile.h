#pragma once
// Enhanced metafiles: a DC that records what is drawn into it, and the picture it leaves when it
// is closed, or one converted from Windows-metafile records. Here a picture is saved as SVG (also where a file name is given at creation) or
// rendered to PNG; on the clipboard (CF_ENHMETAFILE) other programs receive SVG and PNG.
// Logical units of a recording DC are pixels of the reference device (96 per inch).

#include "platform/core/CString.h"
#include "platform/ui/Dc.h"
#include "platform/ui/PlatformUiExport.h"

#include <string>
#include <vector>

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

constexpr DWORD OBJ_ENHMETAFILE = 13;

// A recording DC. lpFilename: the picture is written there (as SVG) when the DC is closed.
// lprc: the picture frame in 0.01 mm; null: the extent of what was drawn. lpDesc: two
// zero-terminated texts (program, picture) followed by one more zero; may be null. Null when
// the file's folder does not exist.
PLATFORMUI_EXPORT HDC CreateEnhMetaFileW(HDC hdcRef, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc);
inline HDC CreateEnhMetaFile(HDC hdcRef, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc) {
    return CreateEnhMetaFileW(hdcRef, lpFilename, lprc, lpDesc);
}
// Ends the recording and deletes the DC; null when the file could not be written (the file
// then does not exist) or hdc is no recording DC.
PLATFORMUI_EXPORT HENHMETAFILE CloseEnhMetaFile(HDC hdc);
PLATFORMUI_EXPORT BOOL DeleteEnhMetaFile(HENHMETAFILE hemf);
// Draws the picture stretched from its frame into the logical rectangle (mirrored when the
// rectangle's corners are); FALSE for an invalid handle or a DC without a surface.
PLATFORMUI_EXPORT BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hemf, const RECT* lprect);

// A picture information record; conversions here take none (lpMFP must be null).
struct METAFILEPICT;
// Windows-metafile records (a metafile without its placeable header, at most 64 MB) converted
// into a picture whose frame is the window the records set, or what they draw when they set
// none. Null (ERROR_INVALID_DATA, the reason in platform::ui::WinMetaFileProblem) for data
// that is no complete metafile, has a record past its end or cannot be drawn. hdcRef is not
// used; the conversion allocates a bounded amount of memory.
PLATFORMUI_EXPORT HENHMETAFILE SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef,
                                                  const METAFILEPICT* lpMFP);

namespace platform::ui {

// The frame of a picture in pixels; empty for an invalid handle.
PLATFORMUI_EXPORT CSize EnhMetaFileSize(HENHMETAFILE hemf);
// The texts of the description, joined by " / ".
PLATFORMUI_EXPORT CString EnhMetaFileDescription(HENHMETAFILE hemf);
// The picture as an SVG document; empty for an invalid handle.
PLATFORMUI_EXPORT std::string EnhMetaFileSvg(HENHMETAFILE hemf);
// The picture rendered on white at its frame size, as a PNG file's bytes; empty on failure.
PLATFORMUI_EXPORT std::vector<unsigned char> EnhMetaFilePng(HENHMETAFILE hemf);
// Files are written through a temporary file and renamed; false (no file) on failure.
PLATFORMUI_EXPORT bool SaveEnhMetaFileAsSvg(HENHMETAFILE hemf, const CString& path);
PLATFORMUI_EXPORT bool SaveEnhMetaFileAsPng(HENHMETAFILE hemf, const CString& path);
// Why the calling thread's last SetWinMetaFileBits gave no picture; empty after a success.
PLATFORMUI_EXPORT CString WinMetaFileProblem();

}  // namespace platform::ui

// MFC's metafile DC: records between CreateEnhanced and CloseEnhanced. The attribute DC is the
// reference DC given (text measuring and device capabilities come from it).
class PLATFORMUI_EXPORT CMetaFileDC : public CDC {
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;
    BOOL CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription);
    // Null on failure; the caller owns the picture (DeleteEnhMetaFile).
    HENHMETAFILE CloseEnhanced();
};
