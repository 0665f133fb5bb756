#pragma once
// A colour map: a picture of 8-bit colour indices, 0 to 31 into a scale of 32 colours and 32 for
// the extra colour of background and marker lines. The area owns the pixels (row 0 the bottom
// row, rows padded to 4 bytes) and an 8-bit bitmap of 33 colours that lends them its header and
// colour table. It serves as the map and as the colour-scale bar beside it.

#include "spectrogram-3d/ui/Dib.h"
#include "spectrogram-3d/TrivoltExport.h"

#include <array>
#include <memory>
#include <vector>

class CDC;

class TRIVOLT_EXPORT CDibArea {
public:
    static constexpr int kExtraColour = 32;
    static constexpr int kColours = 33;
    enum Kind {
        Grey = 0,
        Standard = 1,
        Gold = 2,
        Ocean = 3,
        Earth = 4,
        Temperature = 5,
        GreyInverted = 6,
        User = 7
    };
    struct Rgb {
        unsigned char red, green, blue;
    };
    using Table = std::array<Rgb, kColours>;

    // A scale starts at 50 x 100 pixels, a map at 1000 x 1000; both with the standard table.
    explicit CDibArea(bool scale);
    virtual ~CDibArea();
    CDibArea(CDibArea const&) = delete;
    CDibArea& operator=(CDibArea const&) = delete;

    // Index k of the bitmap's colour table takes entry 32 - k of the kind's table (entry 0 the
    // extra colour, 1 the highest values, 32 the lowest); other kinds give the standard table.
    // Kind 7 loads the user table once per process, from the application sea's
    // "UserDefinedColorTableFile" or, when that is empty, from a file the user chooses.
    void SetColourTable(int kind);
    int ColourTableKind() const { return m_kind; }
    // The table of a kind, entry 0 first.
    static Table const& KindTable(int kind);
    // Reads a user colour-table file (keys 0 to 32, values "red green blue" of 0 to 255; the
    // path relative to the configuration's default folder) into the user table.
    static bool ReadUserColourTable(CString const& path);
    static bool AskUserColourTable();
    // The process's user table and its load-once flag (for tests).
    static Table& UserTable();
    static void ForgetUserTableLoad();

    // Sizes below 1 or the current size change nothing; without `grow` a size beyond the buffer
    // is cut to it, with `grow` the buffer grows. Then OnSizeChanged and FillContent.
    void Resize(int width, int height, bool grow);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int RowLength() const { return m_rowLength; }
    int MaximumWidth() const { return m_maxWidth; }
    int MaximumHeight() const { return m_maxHeight; }
    bool IsScale() const { return m_scale; }
    unsigned char* Row(int row) {
        return m_pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(m_rowLength);
    }
    unsigned char* Pixel(int column, int row) { return Row(row) + column; }
    void ClearToExtraColour();
    CDib& Bitmap() { return *m_dib; }
    RGBQUAD const* ColourTable() const { return m_dib->ColourTable(); }

    // With `frame` a sunken edge 2 pixels outside the rectangle; the palette rebuilt, selected
    // and realised; the picture drawn at its size (Draw) or into the rectangle (DrawStretched).
    virtual void Draw(CDC* dc, CRect const& target, bool frame);
    virtual void DrawStretched(CDC* dc, CRect const& target, bool frame);
    virtual void OnSizeChanged() {}
    // A scale: the ramp of the 32 colours along its longer side; a map: the test pattern.
    virtual void FillContent();
    virtual void OnMouseMove(UINT /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonDown(UINT /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonUp(UINT /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, int /*x*/, int /*y*/) {}

private:
    void MakeBitmap();
    void PrepareDrawing(CDC* dc, CRect const& target, bool frame);

    int m_width = 0;
    int m_height = 0;
    int m_rowLength = 0;
    int m_kind = Standard;
    bool m_scale = false;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::vector<unsigned char> m_pixels;
    std::unique_ptr<CDib> m_dib;
};
