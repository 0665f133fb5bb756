#pragma once
// One device-independent bitmap (the BMP format: a 14-byte file header, a 40-byte info header,
// a colour table and bottom-up pixel rows padded to 4 bytes) and its drawing on a device
// context. The colour-map areas build an 8-bit one of 33 colours and lend it their pixels; the
// bitmap also reads and writes BMP files and adopts a packed bitmap in memory.
//
// The colour table always stands 40 bytes behind the info header. Only info headers of 40
// bytes are taken; every failure answers false (or null) after a message box.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/Object.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DibTransfer.h"
#include "platform/ui/Gdi.h"

class CDC;
class CFile;

class TRIVOLT_EXPORT CDib : public CObject {
    DECLARE_DYNCREATE(CDib)
public:
    CDib();
    // Room for the header and the colour table of the bit count (cleared to 0); the image is
    // not allocated: the owner lends it with SetImage.
    CDib(int width, int height, int bitsPerPixel);
    ~CDib() override;
    CDib(CDib const&) = delete;
    CDib& operator=(CDib const&) = delete;

    // (0, 0) without a header.
    CSize Size() const;
    void SetSize(int width, int height);
    // Width / height; 0 when the height is 0.
    float AspectRatio() const;

    // Adopts a packed bitmap: the info header, its colour table and the image right behind it.
    // With `mustFree` the block is the bitmap's: freed with GlobalFree when `memory` is given,
    // else with delete[] (a block of new unsigned char[]).
    bool AttachBlock(BITMAPINFOHEADER* header, bool mustFree, HGLOBAL memory = nullptr);
    // Lives on an existing BMP file mapped for reading and writing (others may read it when
    // `share` is set): changes to the pixels go to the file. A file that is no bitmap, or whose
    // headers and pixels do not fit it, leaves the bitmap as it was.
    bool AttachFileMapping(LPCTSTR fileName, bool share);
    // Writes the bitmap into a new file through a mapping and lives on that file afterwards;
    // false, and the bitmap unchanged, when the file or its mapping cannot be made.
    bool SaveAsMappedFile(LPCTSTR fileName);
    bool MappedOnFile() const { return m_view != nullptr; }

    bool DrawUnscaled(CDC* dc, CRect const& target);
    bool DrawUnscaled(CDC* dc, CPoint origin, CSize size);
    bool DrawScaled(CDC* dc, CRect const& target);

    // The palette selected into the context and realised: the entries realised, 0 without one.
    UINT SelectAndRealizePalette(CDC* dc, bool background);
    // A palette of the colour table's entries; false without a colour table.
    bool BuildPalette();
    // For bitmaps without a colour table only: the context's halftone palette.
    bool UseHalftonePalette(CDC* dc);

    // A 4- or 8-bit bitmap run-length coded (`compress`) or expanded again, through a device
    // bitmap of the context with the bitmap's palette selected; false, the bitmap unchanged,
    // for other bitmaps or when the codes cannot be had.
    bool RecodeRle(CDC* dc, bool compress);
    // A bitmap of the context drawn from the image; null when the image is empty.
    HBITMAP CreateDeviceBitmap(CDC* dc) const;
    // For a header without an image: a DIB section of the header, whose memory becomes the
    // image (written by the owner, seen by every drawing of the bitmap and of the section);
    // null otherwise, or when the platform refuses the header.
    HBITMAP CreateSectionBitmap(CDC* dc);
    HBITMAP SectionBitmap() const { return m_section; }

    // Reads a BMP file from the file's position into memory of its own.
    bool ReadFromFile(CFile& file);
    // Reads an uncompressed BMP file from the file's position, its pixels straight into a DIB
    // section; the bitmap's palette is selected into the context first.
    bool ReadIntoSection(CFile& file, CDC* dc);
    // Writes the bitmap as a BMP file at the file's position.
    bool WriteToFile(CFile& file);
    // A document's storing (write) or loading (read) of the bitmap at the file's position, as
    // the platform's documents serialise; the file stands after the bitmap's bytes.
    void Serialize(CFile& file, BOOL storing);

    // Frees what the bitmap owns and empties it.
    void Release();

    BITMAPINFOHEADER* Header() const { return m_header; }
    BITMAPINFO const* Info() const { return reinterpret_cast<BITMAPINFO const*>(m_header); }
    RGBQUAD* ColourTable() const { return m_colours; }
    int ColourEntries() const { return m_colourEntries; }
    unsigned char* Image() const { return m_image; }
    // Lends the bitmap pixels it does not own (ImageSize bytes).
    void SetImage(unsigned char* image);
    DWORD ImageSize() const { return m_imageSize; }
    HPALETTE Palette() const { return m_palette; }

    // Rows of the bits padded to 4 bytes: ceil(bits x width / 32) x 4 x height, or 0 when that
    // does not fit 32 bits or a size is not positive.
    static unsigned long long RowsSize(long width, long height, unsigned bitCount);
    // The colour-table entries a header announces: its used colours when not 0, else 2, 16 or
    // 256 for 1, 4 and 8 bits and none for other bit counts.
    static unsigned long long TableEntries(BITMAPINFOHEADER const& header);

private:
    enum Ownership {
        NotOwned = 0,
        Allocated = 1,
        GlobalMemory = 2
    };

    // The image size and colour-table entries of the bitmap's header; false (nothing set) for a
    // header that is not 40 bytes, announces more than 256 colours, has no positive width and
    // height, or an uncompressed image size smaller than its rows.
    bool TakeMetrics();
    // The same for any header, setting only the two answers.
    static bool HeaderMetrics(BITMAPINFOHEADER const& header, DWORD& imageSize, int& entries);
    // The file header and the header block behind it (info header and colour table, up to the
    // bits), owned; false when they are no bitmap's or do not lie within the file.
    bool ReadHeaders(CFile& file);
    bool ReadFailed(wchar_t const* message);

    RGBQUAD* m_colours = nullptr;
    unsigned char* m_image = nullptr;
    BITMAPINFOHEADER* m_header = nullptr;
    HGLOBAL m_memory = nullptr;
    int m_headerOwnership = NotOwned;
    int m_imageOwnership = NotOwned;
    DWORD m_imageSize = 0;
    int m_colourEntries = 0;
    HPALETTE m_palette = nullptr;
    HBITMAP m_section = nullptr;
    // While the bitmap lives on a mapped file.
    CFile* m_file = nullptr;
    HANDLE m_mapping = nullptr;
    unsigned char* m_view = nullptr;
};
