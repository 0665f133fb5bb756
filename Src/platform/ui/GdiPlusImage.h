#pragma once
// A GDI+ image, the image formats and the encoders (PNG, JPEG, BMP, GIF, TIFF).

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

#include <memory>

namespace Gdiplus {

struct PLATFORMUI_EXPORT ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

struct PLATFORMUI_EXPORT EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};
struct PLATFORMUI_EXPORT EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

// Encoder parameter: JPEG quality 0..100 (a ULONG value).
extern PLATFORMUI_EXPORT const GUID EncoderQuality;
extern PLATFORMUI_EXPORT const GUID ImageFormatBMP;
extern PLATFORMUI_EXPORT const GUID ImageFormatJPEG;
extern PLATFORMUI_EXPORT const GUID ImageFormatPNG;
extern PLATFORMUI_EXPORT const GUID ImageFormatGIF;
extern PLATFORMUI_EXPORT const GUID ImageFormatTIFF;
extern PLATFORMUI_EXPORT const GUID ImageFormatMemoryBMP;

// The encoders: count and total size of the list (records and their strings), and the list.
PLATFORMUI_EXPORT Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
PLATFORMUI_EXPORT Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

struct ImageData;

class PLATFORMUI_EXPORT Image {
public:
    explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual Image* Clone() const;

    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    ImageType GetType() const;
    Status GetRawFormat(GUID* format) const;
    REAL GetHorizontalResolution() const { return 96.0f; }
    REAL GetVerticalResolution() const { return 96.0f; }
    Status GetBounds(RectF* srcRect, Unit* srcUnit) const;
    // Writes the image through the encoder of that CLSID (see GetImageEncoders).
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status GetLastStatus() const;

    ImageData& Data() const { return *m_data; }

protected:
    Image();
    std::unique_ptr<ImageData> m_data;
    mutable Status m_status = Ok;
};

}  // namespace Gdiplus
