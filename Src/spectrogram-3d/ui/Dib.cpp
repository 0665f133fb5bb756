/*
 * Keeps a Windows bitmap as a header block with the colour table right behind it, plus pixels that
 * lie in heap memory, an attached block, a mapped file or a GDI section. HeaderMetrics decides
 * whether a header is acceptable and yields the image size and table length that the other methods
 * rely on. Ownership flags record what Release has to free. Reading from a file releases the old
 * bitmap first, while mapping, saving and recoding build the new state first and replace the old
 * one only on success.
 */
#include "spectrogram-3d/ui/Dib.h"

#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/core/File.h"
#include "platform/core/Handles.h"
#include "platform/core/MessageBox.h"
#include "platform/core/SharedMemory.h"
#include "platform/core/Exception.h"
#include "platform/ui/Dc.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

IMPLEMENT_DYNCREATE(CDib, CObject)

namespace {

constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kFileHeaderBytes = 14;
constexpr DWORD kInfoHeaderBytes = 40;
constexpr DWORD kMaxColours = 256;

// Little-endian fields of the stored headers.
struct Bytes {
    // The write position, moved on by each Put, so successive calls lay fields down one after
    // another.
    unsigned char* at;
    // Lowest byte first: Put(0x4D42, 2) writes 42 and then 4D, the letters BM, whatever the
    // machine's byte order.
    void Put(unsigned long long value, int count) {
        for (int i = 0; i < count; ++i)
            *at++ = static_cast<unsigned char>(value >> (8 * i));
    }
};

// Starts at the highest byte and shifts, the reverse of Put: the bytes 42 4D give 0x4D42.
unsigned long long Get(unsigned char const* at, int count) {
    unsigned long long value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// The calls follow the stored layout and fill exactly 40 bytes, so neither their order nor their
// widths may change. Signed fields go through uint32_t to keep their 32-bit pattern.
void EncodeInfoHeader(BITMAPINFOHEADER const& h, unsigned char* out) {
    Bytes bytes{out};
    bytes.Put(h.biSize, 4);
    bytes.Put(static_cast<uint32_t>(h.biWidth), 4);
    bytes.Put(static_cast<uint32_t>(h.biHeight), 4);
    bytes.Put(h.biPlanes, 2);
    bytes.Put(h.biBitCount, 2);
    bytes.Put(h.biCompression, 4);
    bytes.Put(h.biSizeImage, 4);
    bytes.Put(static_cast<uint32_t>(h.biXPelsPerMeter), 4);
    bytes.Put(static_cast<uint32_t>(h.biYPelsPerMeter), 4);
    bytes.Put(h.biClrUsed, 4);
    bytes.Put(h.biClrImportant, 4);
}

// The cast through int32_t restores the sign whatever the width of LONG: four bytes FF give -1 and
// not 4294967295.
BITMAPINFOHEADER DecodeInfoHeader(unsigned char const* in) {
    BITMAPINFOHEADER h{};
    h.biSize = static_cast<DWORD>(Get(in, 4));
    h.biWidth = static_cast<LONG>(static_cast<int32_t>(Get(in + 4, 4)));
    h.biHeight = static_cast<LONG>(static_cast<int32_t>(Get(in + 8, 4)));
    h.biPlanes = static_cast<WORD>(Get(in + 12, 2));
    h.biBitCount = static_cast<WORD>(Get(in + 14, 2));
    h.biCompression = static_cast<DWORD>(Get(in + 16, 4));
    h.biSizeImage = static_cast<DWORD>(Get(in + 20, 4));
    h.biXPelsPerMeter = static_cast<LONG>(static_cast<int32_t>(Get(in + 24, 4)));
    h.biYPelsPerMeter = static_cast<LONG>(static_cast<int32_t>(Get(in + 28, 4)));
    h.biClrUsed = static_cast<DWORD>(Get(in + 32, 4));
    h.biClrImportant = static_cast<DWORD>(Get(in + 36, 4));
    return h;
}

// Reads exactly `count` bytes; false at the end of the file or on a read error.
bool ReadExactly(CFile& file, void* buffer, unsigned long long count) {
    auto* at = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // A request is at most 1 GiB so that it fits UINT. Short reads are continued, and a count
        // of 0 succeeds without touching the file.
        UINT const chunk = static_cast<UINT>(std::min<unsigned long long>(count, 1u << 30));
        UINT const got = file.Read(at, chunk);
        if (got == 0)
            return false;
        at += got;
        count -= got;
    }
    return true;
}

// The bytes between the file's position and its end.
unsigned long long BytesLeft(CFile& file) {
    unsigned long long const length = file.GetLength();
    unsigned long long const position = file.GetPosition();
    // A position behind the end gives 0; the unsigned difference would wrap to a huge number.
    return length > position ? length - position : 0;
}

// A file, its mapping and a writeable view of it, closed together unless kept.
struct Mapped {
    CFile* file = nullptr;
    HANDLE mapping = nullptr;
    unsigned char* view = nullptr;
    unsigned long long length = 0;
    // The view goes before the mapping and the mapping before the file. The fields are cleared
    // afterwards, so a second Close does nothing. There is no destructor: a caller either closes
    // or hands the three handles on to the bitmap.
    void Close() {
        if (view != nullptr)
            UnmapViewOfFile(view);
        if (mapping != nullptr)
            CloseHandle(mapping);
        if (file != nullptr)
            file->Abort();
        delete file;
        *this = Mapped{};
    }
};

// A block of new unsigned char[] holding the info header read from `bytes` and the colour table
// behind it.
BITMAPINFOHEADER* CopiedHeaderBlock(unsigned char const* bytes) {
    // The caller must have checked that the bytes include the colour table. An 8-bit header with
    // biClrUsed 0 gives 256 entries and a block of 40 + 1024 = 1064 bytes, to be freed with
    // delete[].
    BITMAPINFOHEADER const header = DecodeInfoHeader(bytes);
    unsigned long long const entries = std::min<unsigned long long>(CDib::TableEntries(header), kMaxColours);
    auto* block = new unsigned char[kInfoHeaderBytes + 4 * entries];
    std::memcpy(block, &header, sizeof header);
    std::memcpy(block + kInfoHeaderBytes, bytes + kInfoHeaderBytes, 4 * entries);
    return reinterpret_cast<BITMAPINFOHEADER*>(block);
}

// Opens the file and maps `length` bytes of it (0: all of it) for reading and writing.
bool MapForWriting(LPCTSTR fileName, UINT openFlags, unsigned long long length, Mapped& mapped) {
    // After a failure file tells the cases apart: null when the file did not open, set when it
    // opened but could not be mapped. In the second case the caller still has to Close.
    mapped.file = new CFile;
    if (!mapped.file->Open(fileName, openFlags | CFile::modeReadWrite | CFile::typeBinary)) {
        mapped.Close();
        return false;
    }
    mapped.length = length != 0 ? length : mapped.file->GetLength();
    // A length other than 0 extends a shorter file to that size, which is how a newly created file
    // gets its room. Length 0 takes the file's own size and fails for an empty file.
    mapped.mapping = CreateFileMappingW(mapped.file->m_hFile, nullptr, PAGE_READWRITE, static_cast<DWORD>(length >> 32),
                                        static_cast<DWORD>(length), nullptr);
    if (mapped.mapping != nullptr)
        mapped.view = static_cast<unsigned char*>(MapViewOfFile(mapped.mapping, FILE_MAP_WRITE, 0, 0, 0));
    return mapped.view != nullptr;
}

}  // namespace

CDib::CDib() = default;

// The table starts out zeroed and no pixel memory is made: m_image stays null until SetImage or
// CreateSectionBitmap supplies it. The palette is not built here either, as the table has no
// colours yet. With 8 bits the block has 256 entries, with 24 bits none.
CDib::CDib(int width, int height, int bitsPerPixel) {
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderBytes;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    auto const entries = static_cast<DWORD>(std::min<unsigned long long>(TableEntries(header), kMaxColours));
    header.biClrUsed = header.biClrImportant = entries;
    auto* block = new unsigned char[kInfoHeaderBytes + 4 * entries]();
    std::memcpy(block, &header, sizeof header);
    m_header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    m_headerOwnership = Allocated;
    m_colours = reinterpret_cast<RGBQUAD*>(block + kInfoHeaderBytes);
    m_colourEntries = static_cast<int>(entries);
    m_imageSize = static_cast<DWORD>(RowsSize(width, height, header.biBitCount));
}

CDib::~CDib() { Release(); }

unsigned long long CDib::RowsSize(long width, long height, unsigned bitCount) {
    if (width <= 0 || height <= 0 || bitCount == 0)
        return 0;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    unsigned long long const row = (static_cast<unsigned long long>(width) * bitCount + 31) / 32 * 4;
    unsigned long long const all = row * static_cast<unsigned long long>(height);
    // 0 stands for a size that cannot be used: no area, no bits or more than a DWORD holds. A
    // height below 0 also gives 0, so HeaderMetrics refuses headers with top-down rows.
    return all > std::numeric_limits<DWORD>::max() ? 0 : all;
}

// A count in the header wins over the one implied by the bit depth and may be any 32-bit number,
// so callers have to limit it to kMaxColours themselves.
unsigned long long CDib::TableEntries(BITMAPINFOHEADER const& header) {
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    switch (header.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Both results are written only on success. An image size of 0 in the header is replaced by the
// computed size of the rows.
bool CDib::HeaderMetrics(BITMAPINFOHEADER const& h, DWORD& imageSize, int& entries) {
    if (h.biSize != kInfoHeaderBytes) {
        TRACE(L"Not a valid Windows bitmap -- probably an OS/2 bitmap\n");
        return false;
    }
    unsigned long long const tableEntries = TableEntries(h);
    unsigned long long const rows = RowsSize(h.biWidth, h.biHeight, h.biBitCount);
    if (tableEntries > kMaxColours || rows == 0)
        return false;
    // The drawing reads whole rows of an uncompressed image.
    if (h.biCompression == BI_RGB && h.biSizeImage != 0 && h.biSizeImage < rows)
        return false;
    imageSize = h.biSizeImage != 0 ? h.biSizeImage : static_cast<DWORD>(rows);
    entries = static_cast<int>(tableEntries);
    return true;
}

// Needs a header in place, with the table lying directly behind its 40 bytes in the same block.
bool CDib::TakeMetrics() {
    if (!HeaderMetrics(*m_header, m_imageSize, m_colourEntries))
        return false;
    m_colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(m_header) + kInfoHeaderBytes);
    return true;
}

CSize CDib::Size() const {
    if (m_header == nullptr)
        return CSize(0, 0);
    return CSize(m_header->biWidth, m_header->biHeight);
}

// Only the header and the computed size change. The pixel memory is left alone, so the caller has
// to supply rows that match the new size.
void CDib::SetSize(int width, int height) {
    if (m_header == nullptr)
        return;
    m_header->biWidth = width;
    m_header->biHeight = height;
    m_imageSize = static_cast<DWORD>(RowsSize(width, height, m_header->biBitCount));
}

// 640 x 480 gives about 1.33; a height of 0, as without a header, gives 0 and avoids the division.
float CDib::AspectRatio() const {
    CSize const size = Size();
    return size.cy == 0 ? 0.0f : static_cast<float>(size.cx) / static_cast<float>(size.cy);
}

// The bitmap does not take the memory over: the caller keeps it alive while it is in use and frees
// it. Only an image the bitmap had allocated itself is deleted here.
void CDib::SetImage(unsigned char* image) {
    if (m_imageOwnership == Allocated)
        delete[] m_image;
    m_image = image;
    m_imageOwnership = NotOwned;
}

// The block must hold header, colour table and pixels in one piece. Ownership is recorded only
// after the header has been accepted, so a refused block still belongs to the caller. With
// mustFree set, Release later uses GlobalFree if a memory handle was given and delete[] otherwise.
bool CDib::AttachBlock(BITMAPINFOHEADER* header, bool mustFree, HGLOBAL memory) {
    Release();
    if (header == nullptr) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::AttachMemoryError));
        return false;
    }
    m_header = header;
    if (!TakeMetrics()) {
        m_header = nullptr;
        m_colours = nullptr;
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::AttachMemoryError));
        return false;
    }
    if (mustFree) {
        m_headerOwnership = memory != nullptr ? GlobalMemory : Allocated;
        m_memory = memory;
    }
    m_image = reinterpret_cast<unsigned char*>(m_colours) + 4 * static_cast<size_t>(m_colourEntries);
    BuildPalette();
    return true;
}

// Pixels are used in place, so writing to them changes the file. The old bitmap is kept until the
// new file has passed the checks.
bool CDib::AttachFileMapping(LPCTSTR fileName, bool share) {
    Mapped mapped;
    if (!MapForWriting(fileName, share ? CFile::shareDenyWrite : CFile::shareExclusive, 0, mapped)) {
        // Must be read before Close, which clears the pointer.
        bool const opened = mapped.file != nullptr;
        mapped.Close();
        // Only a file that opened but could not be mapped is empty.
        if (opened)
            AfxMessageBox(CString(fileName) + platform::LoadLibraryString(trivolt_text::EmptyBitmapFile));
        else
            AfxMessageBox(CString(fileName) + platform::LoadLibraryString(trivolt_text::InvalidBitmapFile));
        return false;
    }
    // The headers, the colour table and the pixels at the file's offset must lie in the file.
    bool valid = mapped.length >= kFileHeaderBytes + kInfoHeaderBytes && Get(mapped.view, 2) == kBitmapType;
    unsigned long long offBits = 0;
    if (valid) {
        // Decoded byte by byte into a local structure, as the mapped bytes may not be read through
        // a BITMAPINFOHEADER pointer at this offset.
        BITMAPINFOHEADER const header = DecodeInfoHeader(mapped.view + kFileHeaderBytes);
        DWORD imageSize = 0;
        int entries = 0;
        offBits = Get(mapped.view + 10, 4);
        // HeaderMetrics has to run first, since it fills imageSize and entries for the two tests
        // behind it. With 256 colours the pixels may begin at 14 + 40 + 1024 = 1078 at the
        // earliest.
        valid = HeaderMetrics(header, imageSize, entries) &&
                offBits >= kFileHeaderBytes + kInfoHeaderBytes + 4ull * static_cast<unsigned>(entries) &&
                offBits + imageSize <= mapped.length;
    }
    if (!valid) {
        mapped.Close();
        AfxMessageBox(CString(fileName) + platform::LoadLibraryString(trivolt_text::InvalidBitmapFile));
        return false;
    }
    // The header 14 bytes into the file is not aligned for the structure: the bitmap keeps a
    // copy of it and its colour table, and the pixels stay the file's.
    AttachBlock(CopiedHeaderBlock(mapped.view + kFileHeaderBytes), true);
    // AttachBlock set m_image to the end of the copied table, where the block has no pixels, so it
    // is pointed at the mapped rows. The image stays NotOwned, and Release frees it by closing the
    // view.
    m_image = mapped.view + offBits;
    m_file = mapped.file;
    m_mapping = mapped.mapping;
    m_view = mapped.view;
    return true;
}

// Writes the bitmap into a new mapped file and then goes on living in that file, so later changes
// to the pixels reach it. For 100 x 10 pixels of 8 bits the total is 1078 + 1000 = 2078 bytes.
bool CDib::SaveAsMappedFile(LPCTSTR fileName) {
    if (m_header == nullptr || (m_image == nullptr && m_imageSize != 0))
        return false;
    DWORD const tableBytes = 4 * static_cast<DWORD>(m_colourEntries);
    unsigned long long const offBits = kFileHeaderBytes + kInfoHeaderBytes + tableBytes;
    unsigned long long const total = offBits + m_imageSize;
    // The file header stores the total in four bytes, so a larger file cannot be described.
    if (total > std::numeric_limits<DWORD>::max())
        return false;
    Mapped mapped;
    if (!MapForWriting(fileName, CFile::modeCreate | CFile::shareExclusive, total, mapped)) {
        mapped.Close();
        return false;
    }
    Bytes bytes{mapped.view};
    bytes.Put(kBitmapType, 2);
    bytes.Put(total, 4);
    // The two reserved 16-bit fields, written as one zero.
    bytes.Put(0, 4);
    bytes.Put(offBits, 4);
    EncodeInfoHeader(*m_header, mapped.view + kFileHeaderBytes);
    if (tableBytes != 0)
        std::memcpy(mapped.view + kFileHeaderBytes + kInfoHeaderBytes, m_colours, tableBytes);
    if (m_imageSize != 0)
        std::memcpy(mapped.view + offBits, m_image, m_imageSize);
    // Comes after the copying, because AttachBlock releases the old header, table and pixels that
    // were the source.
    AttachBlock(CopiedHeaderBlock(mapped.view + kFileHeaderBytes), true);
    m_image = mapped.view + offBits;
    m_file = mapped.file;
    m_mapping = mapped.mapping;
    m_view = mapped.view;
    return true;
}

// Without a colour table it returns false and leaves an existing palette as it is; otherwise the
// old palette is replaced.
bool CDib::BuildPalette() {
    if (m_colourEntries == 0 || m_colours == nullptr)
        return false;
    if (m_palette != nullptr)
        DeleteObject(m_palette);
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is used.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE) +
                                       sizeof(PALETTEENTRY) * static_cast<size_t>(m_colourEntries));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(m_colourEntries);
    for (int i = 0; i < m_colourEntries; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{m_colours[i].rgbRed, m_colours[i].rgbGreen, m_colours[i].rgbBlue, 0};
    m_palette = CreatePalette(logical);
    return m_palette != nullptr;
}

// Meant for bitmaps without a colour table; one that has a table gets its palette from
// BuildPalette.
bool CDib::UseHalftonePalette(CDC* dc) {
    if (m_colourEntries != 0 || dc == nullptr)
        return false;
    if (m_palette != nullptr)
        DeleteObject(m_palette);
    m_palette = CreateHalftonePalette(dc->m_hDC);
    return m_palette != nullptr;
}

// Returns what RealizePalette reports, the number of entries mapped, and 0 when there is no
// palette or context.
UINT CDib::SelectAndRealizePalette(CDC* dc, bool background) {
    if (m_palette == nullptr || dc == nullptr)
        return 0;
    SelectPalette(dc->m_hDC, m_palette, background ? TRUE : FALSE);
    return RealizePalette(dc->m_hDC);
}

// Only the top left corner of target counts; the picture keeps its own size in pixels.
bool CDib::DrawUnscaled(CDC* dc, CRect const& target) {
    if (m_header == nullptr || m_image == nullptr || dc == nullptr)
        return false;
    if (m_palette != nullptr)
        SelectPalette(dc->m_hDC, m_palette, TRUE);
    CRect device = target;
    // The corner is turned into device pixels under the caller's mapping mode, and the viewport
    // origin is taken off because the context adds it again under MM_TEXT. With an origin of 100,
    // device position 130 is passed as 30.
    dc->LPtoDP(&device);
    device -= dc->GetViewportOrg();
    int const mode = dc->SetMapMode(MM_TEXT);
    CSize const size = Size();
    int const lines =
        dc->SetDIBitsToDevice(device.left, device.top, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy), 0, 0,
                              0, static_cast<UINT>(size.cy), m_image, Info(), DIB_RGB_COLORS);
    // The caller's mapping mode is put back whether or not any lines were drawn.
    dc->SetMapMode(mode);
    return lines > 0;
}

bool CDib::DrawUnscaled(CDC* dc, CPoint origin, CSize size) { return DrawUnscaled(dc, CRect(origin, size)); }

// Here target stays in logical units and the whole image is stretched to fill it, so no mapping
// mode has to be switched.
bool CDib::DrawScaled(CDC* dc, CRect const& target) {
    if (m_header == nullptr || m_image == nullptr || dc == nullptr)
        return false;
    if (m_palette != nullptr)
        SelectPalette(dc->m_hDC, m_palette, TRUE);
    CSize const size = Size();
    return dc->StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0, size.cx, size.cy, m_image,
                             Info(), DIB_RGB_COLORS, SRCCOPY) > 0;
}

// The result is a separate bitmap in the context's format, which the caller has to delete.
HBITMAP CDib::CreateDeviceBitmap(CDC* dc) const {
    if (dc == nullptr || m_header == nullptr || m_image == nullptr || m_imageSize == 0)
        return nullptr;
    return CreateDIBitmap(dc->m_hDC, m_header, CBM_INIT, m_image, Info(), DIB_RGB_COLORS);
}

// Converts between plain and run-length rows by way of a device bitmap: GDI draws the pixels into
// it and reads them back in the format named by a copied header. RLE exists for 4 and 8 bits only.
// The members are replaced after the last step that can fail, so a failure leaves the bitmap as it
// was.
bool CDib::RecodeRle(CDC* dc, bool compress) {
    if (dc == nullptr || m_header == nullptr || m_section != nullptr ||
        (m_header->biBitCount != 4 && m_header->biBitCount != 8))
        return false;
    HPALETTE const previous = m_palette != nullptr ? SelectPalette(dc->m_hDC, m_palette, FALSE) : nullptr;
    HBITMAP const device = CreateDeviceBitmap(dc);
    size_t const headerBytes = kInfoHeaderBytes + 4 * static_cast<size_t>(m_colourEntries);
    auto* copy = new unsigned char[headerBytes];
    std::memcpy(copy, m_header, headerBytes);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(copy);
    auto* info = reinterpret_cast<BITMAPINFO*>(copy);
    unsigned char* image = nullptr;
    // Frees what has been made so far and restores the palette; every failure after the copy is
    // allocated has to leave through it. A null message fails without a box.
    auto const fail = [&](wchar_t const* message) {
        if (message != nullptr)
            AfxMessageBox(message);
        delete[] image;
        delete[] copy;
        if (device != nullptr)
            DeleteObject(device);
        if (previous != nullptr)
            SelectPalette(dc->m_hDC, previous, FALSE);
        return false;
    };
    if (device == nullptr)
        return fail(nullptr);
    int const height = m_header->biHeight;
    if (compress) {
        header->biCompression = m_header->biBitCount == 4 ? BI_RLE4 : BI_RLE8;
        // The call without a buffer only asks for the compressed size. The field is cleared first,
        // so a 0 afterwards means the driver supplied none.
        header->biSizeImage = 0;
        if (GetDIBits(dc->m_hDC, device, 0, static_cast<UINT>(height), nullptr, info, DIB_RGB_COLORS) == 0)
            return fail(platform::LoadLibraryString(trivolt_text::CannotCompressDib));
        if (header->biSizeImage == 0)
            return fail(platform::LoadLibraryString(trivolt_text::DriverCannotCompress));
    } else {
        header->biCompression = BI_RGB;
        // The plain size follows from the dimensions, so no size query is needed.
        header->biSizeImage = static_cast<DWORD>(RowsSize(header->biWidth, height, header->biBitCount));
    }
    image = new unsigned char[header->biSizeImage];
    if (GetDIBits(dc->m_hDC, device, 0, static_cast<UINT>(height), image, info, DIB_RGB_COLORS) == 0)
        return fail(compress ? platform::LoadLibraryString(trivolt_text::CannotCompressDib).GetString() : nullptr);
    DeleteObject(device);
    TRACE(L"Palette entries before: %d\n", m_colourEntries);
    // Safe only now that the new header and image are complete, because both were derived from the
    // members freed here.
    Release();
    m_header = header;
    m_headerOwnership = Allocated;
    m_image = image;
    m_imageOwnership = Allocated;
    // Image size and table position are taken anew from the replaced header.
    TakeMetrics();
    BuildPalette();
    TRACE(L"Palette entries after: %d, height %d\n", m_colourEntries, static_cast<int>(m_header->biHeight));
    if (previous != nullptr)
        SelectPalette(dc->m_hDC, previous, FALSE);
    return true;
}

// Clears a half-loaded bitmap and returns false, so callers can return its result directly.
bool CDib::ReadFailed(wchar_t const* message) {
    Release();
    AfxMessageBox(message);
    return false;
}

// Reads on from the file's position without seeking and leaves it at the first pixel byte. A
// failure may leave the block in m_header, which callers clear through ReadFailed.
bool CDib::ReadHeaders(CFile& file) {
    unsigned char fileHeader[kFileHeaderBytes];
    if (file.Read(fileHeader, kFileHeaderBytes) != kFileHeaderBytes || Get(fileHeader, 2) != kBitmapType)
        return false;
    // The header block runs from the info header to the bits; it and the image must lie within
    // the file, which bounds what is allocated.
    unsigned long long const offBits = Get(fileHeader + 10, 4);
    if (offBits < kFileHeaderBytes + kInfoHeaderBytes)
        return false;
    // The block takes everything up to the pixels, including a gap behind the table: an offset of
    // 1078 gives 1064 bytes.
    unsigned long long const blockBytes = offBits - kFileHeaderBytes;
    if (blockBytes > BytesLeft(file))
        return false;
    auto* block = new unsigned char[blockBytes];
    // The block is handed to the members before it is filled, so Release frees it even when the
    // read throws.
    m_header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    m_headerOwnership = Allocated;
    if (!ReadExactly(file, block, blockBytes))
        return false;
    // The stored little-endian fields are replaced in place by the structure as this machine lays
    // it out.
    BITMAPINFOHEADER const header = DecodeInfoHeader(block);
    std::memcpy(block, &header, sizeof header);
    // The table announced by the header must fit in the block just read, or m_colours would reach
    // past its end.
    return TakeMetrics() && kInfoHeaderBytes + 4ull * static_cast<unsigned>(m_colourEntries) <= blockBytes;
}

bool CDib::ReadFromFile(CFile& file) {
    Release();
    try {
        if (!ReadHeaders(file) || m_imageSize > BytesLeft(file))
            return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapReadError));
        // Allocated only once the file is known to hold that many bytes, and marked as owned
        // before reading, so a failed read frees it.
        m_image = new unsigned char[m_imageSize];
        m_imageOwnership = Allocated;
        if (!ReadExactly(file, m_image, m_imageSize))
            return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapReadError));
    } catch (CException* error) {
        error->Delete();
        return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapReadError));
    }
    BuildPalette();
    return true;
}

// Loads the pixels into memory that GDI can also draw on. Compressed images are refused because
// the section holds plain rows.
bool CDib::ReadIntoSection(CFile& file, CDC* dc) {
    Release();
    try {
        if (!ReadHeaders(file) || m_header->biCompression != BI_RGB)
            return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapSectionReadError));
        BuildPalette();
        if (m_palette != nullptr && dc != nullptr)
            SelectPalette(dc->m_hDC, m_palette, FALSE);
        // The image the header announces must be in the file before the section is made.
        if (m_imageSize > BytesLeft(file) || CreateSectionBitmap(dc) == nullptr ||
            !ReadExactly(file, m_image, m_imageSize))
            return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapSectionReadError));
    } catch (CException* error) {
        error->Delete();
        return ReadFailed(platform::LoadLibraryString(trivolt_text::BitmapSectionReadError));
    }
    return true;
}

// Needs a header and refuses when an image is already present. The pixels belong to the section
// and are marked NotOwned, so they go away with DeleteObject and never through delete[].
HBITMAP CDib::CreateSectionBitmap(CDC* dc) {
    if (m_header == nullptr || m_image != nullptr)
        return nullptr;
    void* bits = nullptr;
    HBITMAP const section =
        CreateDIBSection(dc != nullptr ? dc->m_hDC : nullptr, Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr)
        return nullptr;
    m_section = section;
    m_image = static_cast<unsigned char*>(bits);
    m_imageOwnership = NotOwned;
    // The section holds the rows only, whatever the header's image size says.
    m_imageSize = static_cast<DWORD>(
        RowsSize(m_header->biWidth, std::abs(static_cast<long>(m_header->biHeight)), m_header->biBitCount));
    return m_section;
}

// Writes at the file's current position. A missing image is accepted only when the image size is
// 0.
bool CDib::WriteToFile(CFile& file) {
    if (m_header == nullptr || (m_image == nullptr && m_imageSize != 0)) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::BitmapWriteError));
        return false;
    }
    DWORD const tableBytes = 4 * static_cast<DWORD>(m_colourEntries);
    std::vector<unsigned char> head(kFileHeaderBytes + kInfoHeaderBytes + tableBytes);
    Bytes bytes{head.data()};
    bytes.Put(kBitmapType, 2);
    // The total-size field stays 0 here; only the mapped save fills it.
    bytes.Put(0, 4);
    bytes.Put(0, 2);
    bytes.Put(0, 2);
    // The offset of the pixels from the start of the file header, 54 for a bitmap without a colour
    // table.
    bytes.Put(kFileHeaderBytes + kInfoHeaderBytes + tableBytes, 4);
    EncodeInfoHeader(*m_header, head.data() + kFileHeaderBytes);
    if (tableBytes != 0)
        std::memcpy(head.data() + kFileHeaderBytes + kInfoHeaderBytes, m_colours, tableBytes);
    try {
        file.Write(head.data(), static_cast<UINT>(head.size()));
        if (m_imageSize != 0)
            file.Write(m_image, m_imageSize);
    } catch (CException* error) {
        error->Delete();
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::BitmapWriteError));
        return false;
    }
    return true;
}

// Failures are reported by the message boxes of the two methods called here.
void CDib::Serialize(CFile& file, BOOL storing) {
    if (storing)
        WriteToFile(file);
    else
        ReadFromFile(file);
}

// Returns the object to its empty state and may be called repeatedly. Pixels in a mapped file, a
// section or an attached block are NotOwned and go with their container, so delete[] meets only
// the bitmap's own arrays.
void CDib::Release() {
    Mapped{m_file, m_mapping, m_view}.Close();
    // Close cleared just the temporary, so the members are reset by hand to keep a later Release
    // from closing the same handles again.
    m_file = nullptr;
    m_mapping = nullptr;
    m_view = nullptr;
    if (m_headerOwnership == Allocated)
        delete[] reinterpret_cast<unsigned char*>(m_header);
    else if (m_headerOwnership == GlobalMemory && m_memory != nullptr)
        GlobalFree(m_memory);
    if (m_imageOwnership == Allocated)
        delete[] m_image;
    if (m_palette != nullptr)
        DeleteObject(m_palette);
    // The section's memory was the image.
    if (m_section != nullptr)
        DeleteObject(m_section);
    m_section = nullptr;
    m_colours = nullptr;
    m_image = nullptr;
    m_header = nullptr;
    m_memory = nullptr;
    m_headerOwnership = NotOwned;
    m_imageOwnership = NotOwned;
    m_imageSize = 0;
    m_colourEntries = 0;
    m_palette = nullptr;
}
