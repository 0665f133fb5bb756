// Gdiplus::Image, the image formats and the encoders (PNG, JPEG, BMP, GIF, TIFF).

#include "platform/ui/GdiPlusImage.h"
#include "platform/ui/internal/GdiPlusData.h"

#include "platform/core/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace Gdiplus {

// These ids are compared by value: Save() looks for EncoderQuality among the caller's parameters,
// and the format ids go out through GetRawFormat() and the codec list.
const GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
const GUID ImageFormatMemoryBMP = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

// One row ties a GDI+ encoder to the Qt format name that does the work. The strings are literals,
// so pointers to them stay valid for the whole run.
struct Codec {
    CLSID clsid;
    const GUID* format;
    const wchar_t* name;
    const wchar_t* description;
    const wchar_t* extensions;
    const wchar_t* mime;
    const char* qtFormat;
};

// The encoders' class ids: 557CF40n-1A04-11D3-9A73-0000F81EF32E, n by format.
constexpr CLSID EncoderClsid(uint32_t n) {
    // Only the last digit of the first field changes: EncoderClsid(6), used for PNG, gives
    // 0x557cf406.
    return CLSID{0x557cf400u + n, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// Encoders() hands out pointers into this table, which is why it has static storage. The order of
// the rows is the order callers see.
const Codec kCodecs[] = {
    {EncoderClsid(0), &ImageFormatBMP, L"Built-in BMP Codec", L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", "BMP"},
    {EncoderClsid(1), &ImageFormatJPEG, L"Built-in JPEG Codec", L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg",
     "JPEG"},
    {EncoderClsid(2), &ImageFormatGIF, L"Built-in GIF Codec", L"GIF", L"*.GIF", L"image/gif", "GIF"},
    {EncoderClsid(5), &ImageFormatTIFF, L"Built-in TIFF Codec", L"TIFF", L"*.TIF;*.TIFF", L"image/tiff", "TIFF"},
    {EncoderClsid(6), &ImageFormatPNG, L"Built-in PNG Codec", L"PNG", L"*.PNG", L"image/png", "PNG"},
};

// Only the formats Qt can write here are offered.
std::vector<const Codec*> Encoders() {
    // Qt lists its formats in lower case, so "JPEG" is lowered to "jpeg" before the lookup. A
    // format without a Qt writer drops out of the list and also out of what Save() accepts.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    std::vector<const Codec*> out;
    for (const Codec& c : kCodecs)
        if (writable.contains(QByteArray(c.qtFormat).toLower()))
            out.push_back(&c);
    return out;
}

// Counts the terminator: L"BMP" takes 4 characters, so 8 bytes where wchar_t has 2 and 16 where it
// has 4.
size_t StringBytes(const wchar_t* s) { return (std::wcslen(s) + 1) * sizeof(wchar_t); }

// Has to add up exactly the strings that GetImageEncoders() copies, with the empty DLL name
// counted for its terminator. If a string is added in one place only, the copy can run past the
// size reported to the caller.
size_t CodecStringBytes(const Codec& c) {
    return StringBytes(c.name) + StringBytes(L"") + StringBytes(c.description) + StringBytes(c.extensions) +
           StringBytes(c.mime);
}

GUID FormatOfReader(const QByteArray& format) {
    const QByteArray f = format.toLower();
    if (f == "png")
        return ImageFormatPNG;
    if (f == "jpeg" || f == "jpg")
        return ImageFormatJPEG;
    if (f == "gif")
        return ImageFormatGIF;
    if (f == "tiff" || f == "tif")
        return ImageFormatTIFF;
    if (f == "bmp")
        return ImageFormatBMP;
    // Any format outside the five, or an empty name from the reader, is reported as a memory
    // bitmap.
    return ImageFormatMemoryBMP;
}

}  // namespace

Status LoadInto(ImageData& data, const WCHAR* filename) {
    if (!filename)
        return InvalidParameter;
    const QString path = QString::fromWCharArray(filename);
    if (!QFileInfo::exists(path))
        return FileNotFound;
    QImageReader reader(path);
    // Asked before read(), because the reader tells the format from the data at its current
    // position, and read() moves past it.
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return UnknownImageFormat;
    // Nothing in data is touched until decoding has succeeded, so a failed load leaves it as it
    // was.
    data.rawFormat = FormatOfReader(format);
    // Whatever depth the file has, the pixels end up in one of two 32-bit layouts. A palette GIF
    // with a transparent colour becomes ARGB, a 24-bit BMP becomes RGB.
    data.format = image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    data.image = image.convertToFormat(QtFormatOf(data.format));
    return Ok;
}

Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
    if (!numEncoders || !size)
        return InvalidParameter;
    const auto encoders = Encoders();
    size_t total = encoders.size() * sizeof(ImageCodecInfo);
    for (const Codec* c : encoders)
        total += CodecStringBytes(*c);
    *numEncoders = static_cast<UINT>(encoders.size());
    *size = static_cast<UINT>(total);
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    UINT count = 0, needed = 0;
    GetImageEncodersSize(&count, &needed);
    // The count must match exactly, while the block may be larger than needed. Callers therefore
    // ask GetImageEncodersSize() first and pass both numbers back.
    if (!encoders || numEncoders != count || size < needed)
        return GenericError;
    // Records first, then their strings, all inside the caller's block.
    BYTE* strings = reinterpret_cast<BYTE*>(encoders + count);
    // Copies one string to the cursor, moves the cursor past its terminator and returns the
    // address of the copy. The records thus point into the caller's own block and are valid only
    // until it is freed.
    const auto put = [&strings](const wchar_t* s) {
        const size_t bytes = StringBytes(s);
        std::memcpy(strings, s, bytes);
        const auto* at = reinterpret_cast<const WCHAR*>(strings);
        strings += bytes;
        return at;
    };
    const auto list = Encoders();
    for (UINT i = 0; i < count; ++i) {
        const Codec& c = *list[i];
        ImageCodecInfo& info = encoders[i];
        // Clears the record first, so the signature fields, which are not set below, read as zero
        // and null.
        info = ImageCodecInfo{};
        info.Clsid = c.clsid;
        info.FormatID = *c.format;
        info.CodecName = put(c.name);
        info.DllName = put(L"");
        info.FormatDescription = put(c.description);
        info.FilenameExtension = put(c.extensions);
        info.MimeType = put(c.mime);
        info.Flags = 0x00010007;  // encoder, decoder, supports bitmaps, built in
        info.Version = 1;
    }
    return Ok;
}

Image::Image() : m_data(std::make_unique<ImageData>()) {}

// Delegates to the default constructor so that m_data exists before LoadInto() writes to it. A
// constructor can't return a Status, so the result waits in m_status. The colour management flag
// is ignored.
Image::Image(const WCHAR* filename, BOOL) : Image() { m_status = LoadInto(*m_data, filename); }

Image::~Image() = default;

// The caller deletes the result. It is non-null even when the file could not be loaded;
// GetLastStatus() tells the difference.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
    return new Image(filename, useEmbeddedColorManagement);
}

Image* Image::Clone() const {
    auto* copy = new Image();
    *copy->m_data = ImageData{};
    // A plain QImage assignment would share the pixels until one side writes; copy() gives the
    // clone its own buffer at once.
    copy->m_data->image = m_data->image.copy();
    copy->m_data->format = m_data->format;
    copy->m_data->rawFormat = m_data->rawFormat;
    copy->m_status = m_status;
    return copy;
}

UINT Image::GetWidth() const { return m_data->image.isNull() ? 0 : static_cast<UINT>(m_data->image.width()); }
UINT Image::GetHeight() const { return m_data->image.isNull() ? 0 : static_cast<UINT>(m_data->image.height()); }
PixelFormat Image::GetPixelFormat() const { return m_data->format; }
ImageType Image::GetType() const { return m_data->image.isNull() ? ImageTypeUnknown : ImageTypeBitmap; }
// Reading the status also resets it to Ok, so a second call no longer shows the failure. That is
// why m_status is mutable; store the result if it is needed twice.
Status Image::GetLastStatus() const {
    const Status s = m_status;
    m_status = Ok;
    return s;
}

Status Image::GetRawFormat(GUID* format) const {
    if (!format)
        return InvalidParameter;
    *format = m_data->rawFormat;
    return Ok;
}

Status Image::GetBounds(RectF* srcRect, Unit* srcUnit) const {
    if (!srcRect || !srcUnit)
        return InvalidParameter;
    *srcRect = RectF(0, 0, static_cast<REAL>(GetWidth()), static_cast<REAL>(GetHeight()));
    *srcUnit = UnitPixel;
    return Ok;
}

// The outcome is only returned, not kept for GetLastStatus(). GenericError means the encoding
// failed, Win32Error that the file could not be written.
Status Image::Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams) {
    if (!filename || !clsidEncoder || m_data->image.isNull())
        return InvalidParameter;
    const Codec* codec = nullptr;
    for (const Codec* c : Encoders())
        if (c->clsid == *clsidEncoder)
            codec = c;
    if (!codec)
        return FileNotFound;  // no encoder with that class id
    // -1 means that the caller gave no quality and the writer keeps its own default.
    int quality = -1;
    if (encoderParams)
        for (UINT i = 0; i < encoderParams->Count; ++i) {
            // Parameter is declared with one element, but callers allocate a longer block when
            // Count is above 1, so the index may go past 0.
            const EncoderParameter& p = encoderParams->Parameter[i];
            // Values above 100 are cut to 100, so 150 becomes 100. ULONG is unsigned, so nothing
            // falls below 0. If the id occurs twice, the last entry wins.
            if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
                quality = static_cast<int>(std::min<ULONG>(100, *static_cast<const ULONG*>(p.Value)));
        }
    // Encoded in memory, then written safely in the file's place.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, codec->qtFormat);
    if (quality >= 0)
        writer.setQuality(quality);
    QImage out = m_data->image;
    // JPEG and BMP are written without alpha. The other formats keep it when the image has an
    // alpha channel.
    if (std::strcmp(codec->qtFormat, "JPEG") == 0 || std::strcmp(codec->qtFormat, "BMP") == 0)
        out = out.convertToFormat(QImage::Format_RGB32);
    else
        out = out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Encoding finishes in memory before the target is touched, so a failure here leaves an
    // existing file unchanged.
    if (!writer.write(out))
        return GenericError;
    const QByteArray& bytes = encoded.data();
    return platform::WriteFileAtomically(filename, bytes.constData(), static_cast<size_t>(bytes.size())) ? Ok
                                                                                                         : Win32Error;
}

}  // namespace Gdiplus
