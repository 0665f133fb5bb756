/*
 * Keeps 8-bit pixels in a buffer of its own and shows them through a bitmap that only borrows that
 * buffer. The constructor sizes the buffer for the largest area, builds the bitmap over it and
 * then fills the colour table; resizing repeats those steps in the same order when the buffer has
 * to grow. A pixel holds an index from 0 (lowest value) to 31 (highest), with the extra colour
 * behind them, while the tables list their colours the other way round. The user's table is one
 * for the whole process, loaded on first use from the file named in the application's settings or
 * chosen in a dialog. Drawing makes the palette from the bitmap's current colours each time.
 */
#include "spectrogram-3d/ui/DibArea.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "file-services/FileNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

constexpr wchar_t kUserTableSetting[] = L"UserDefinedColorTableFile";

using Table = CDibArea::Table;

// The five named tables: entry 0 the extra colour, then the highest values to the lowest.
Table const kStandard{{{160, 160, 164}, {255, 150, 130}, {255, 130, 90}, {255, 100, 50}, {250, 80, 0},  {240, 60, 0},
                       {230, 50, 0},    {220, 90, 0},    {205, 120, 0},  {200, 170, 0},  {190, 200, 0}, {150, 200, 30},
                       {120, 200, 50},  {90, 200, 50},   {75, 215, 50},  {25, 230, 60},  {0, 230, 100}, {0, 215, 135},
                       {0, 200, 155},   {0, 185, 175},   {0, 170, 195},  {0, 155, 210},  {0, 140, 220}, {0, 125, 230},
                       {0, 110, 240},   {0, 90, 230},    {0, 70, 215},   {0, 30, 200},   {0, 0, 180},   {20, 0, 160},
                       {50, 0, 130},    {40, 0, 100},    {30, 0, 80}}};
Table const kGold{{{0, 0, 128},   {255, 255, 200}, {255, 255, 150}, {255, 250, 100}, {255, 240, 50}, {255, 230, 0},
                   {255, 215, 0}, {255, 200, 0},   {250, 185, 0},   {250, 170, 0},   {247, 155, 0},  {243, 140, 0},
                   {240, 130, 0}, {235, 120, 0},   {230, 110, 0},   {223, 95, 0},    {217, 70, 0},   {210, 30, 0},
                   {200, 0, 0},   {190, 0, 0},     {180, 0, 0},     {165, 0, 0},     {150, 0, 0},    {135, 0, 0},
                   {120, 0, 0},   {105, 0, 0},     {90, 0, 0},      {80, 20, 20},    {70, 30, 30},   {60, 40, 40},
                   {40, 30, 30},  {20, 20, 20},    {0, 0, 0}}};
Table const kOcean{{{100, 0, 0},   {60, 230, 120}, {50, 230, 100}, {40, 220, 80}, {20, 215, 50}, {0, 210, 0},
                    {0, 205, 0},   {0, 195, 0},    {0, 185, 50},   {0, 170, 90},  {0, 155, 110}, {0, 140, 120},
                    {0, 130, 120}, {0, 120, 130},  {0, 110, 140},  {0, 100, 150}, {0, 100, 160}, {0, 90, 170},
                    {0, 80, 180},  {0, 70, 170},   {0, 70, 160},   {0, 60, 150},  {0, 50, 140},  {0, 40, 130},
                    {0, 30, 120},  {0, 20, 110},   {0, 20, 100},   {0, 20, 90},   {0, 10, 80},   {0, 0, 70},
                    {0, 0, 50},    {0, 0, 30},     {0, 0, 0}}};
Table const kEarth{{{250, 250, 255}, {0, 0, 0},       {15, 12, 10},    {30, 20, 10},    {60, 30, 15},
                    {100, 50, 20},   {110, 60, 20},   {110, 75, 30},   {120, 90, 30},   {120, 100, 40},
                    {130, 105, 40},  {130, 110, 50},  {140, 110, 50},  {140, 120, 60},  {150, 120, 70},
                    {150, 130, 70},  {160, 130, 80},  {160, 140, 90},  {170, 140, 90},  {170, 150, 100},
                    {180, 160, 110}, {180, 170, 120}, {185, 180, 130}, {190, 190, 140}, {190, 200, 150},
                    {190, 210, 155}, {190, 220, 165}, {200, 225, 175}, {200, 230, 190}, {210, 240, 200},
                    {230, 250, 220}, {250, 250, 250}, {255, 255, 255}}};
Table const kTemperature{{{128, 128, 128}, {255, 255, 255}, {245, 245, 255}, {225, 225, 250}, {200, 210, 250},
                          {190, 200, 250}, {175, 180, 250}, {160, 165, 250}, {140, 145, 250}, {120, 125, 250},
                          {100, 100, 250}, {70, 100, 240},  {30, 100, 230},  {0, 100, 220},   {30, 100, 200},
                          {80, 100, 200},  {100, 100, 200}, {150, 100, 200}, {170, 100, 180}, {180, 100, 180},
                          {180, 100, 170}, {190, 100, 160}, {200, 90, 140},  {200, 80, 120},  {200, 40, 100},
                          {210, 0, 90},    {210, 0, 80},    {200, 0, 60},    {180, 0, 40},    {140, 0, 0},
                          {100, 0, 0},     {50, 0, 0},      {0, 0, 0}}};

// The grey ramps in table order: entry 32 - i is grey i * 250 / 32 (the inverted ramp the other
// way round), entry 0 the extra grey.
Table GreyRamp(bool inverted) {
    Table table{};
    for (int i = 0; i < 32; ++i) {
        // The ramp runs from 0 to 242 (31 * 250 / 32), so it stops short of full white.
        auto const grey = static_cast<unsigned char>(i * 250 / 32);
        int const index = inverted ? 31 - i : i;
        table[32 - index] = {grey, grey, grey};
    }
    // Both extra greys fall between two steps of the ramp (125 and 132 around 128, 218 and 226
    // around 220), so no value shares them.
    auto const extra = static_cast<unsigned char>(inverted ? 220 : 128);
    table[0] = {extra, extra, extra};
    return table;
}

// Shared by every area of the process, so one attempt at loading counts for them all.
bool& UserTableTried() {
    static bool tried = false;
    return tried;
}

// Bitmap rows are padded to 4 bytes: a width of 50 gives rows of 52, a width of 1000 stays as it
// is.
int RoundedUp4(int value) { return (value + 3) / 4 * 4; }

}  // namespace

// Starts as a copy of the standard table, so the user kind has usable colours even when nothing
// was loaded. Callers get the table itself: what the reader writes here is seen by every area at
// its next SetColourTable.
CDibArea::Table& CDibArea::UserTable() {
    static Table table = kStandard;
    return table;
}

// The next SetColourTable with the user kind looks for the file again. Bitmaps already coloured
// keep their colours until then, as they hold copies of the entries.
void CDibArea::ForgetUserTableLoad() {
    UserTableTried() = false;
    UserTable() = kStandard;
}

// The grey ramps are computed once, on the first call. An unknown kind gets the standard table.
CDibArea::Table const& CDibArea::KindTable(int kind) {
    static Table const grey = GreyRamp(false);
    static Table const inverted = GreyRamp(true);
    switch (kind) {
    case Grey: return grey;
    case Gold: return kGold;
    case Ocean: return kOcean;
    case Earth: return kEarth;
    case Temperature: return kTemperature;
    case GreyInverted: return inverted;
    case User: return UserTable();
    default: return kStandard;
    }
}

CDibArea::CDibArea(bool scale) : m_scale(scale) {
    m_width = m_maxWidth = scale ? 50 : 1000;
    m_height = m_maxHeight = scale ? 100 : 1000;
    m_rowLength = RoundedUp4(m_width);
    // Room for the largest size with padded rows, for instance 52 * 100 bytes for a scale. Smaller
    // sizes use the front of the same buffer.
    m_pixels.assign(static_cast<size_t>(RoundedUp4(m_maxWidth)) * static_cast<size_t>(m_maxHeight), 0);
    MakeBitmap();
    SetColourTable(Standard);
    m_dib->SetSize(m_width, m_height);
}

CDibArea::~CDibArea() = default;

// Needs the size and the pixel buffer in place, because the bitmap keeps the buffer's address.
// Whenever the buffer is allocated anew this must run again, followed by SetColourTable, since the
// new colour table is all black.
void CDibArea::MakeBitmap() {
    // A header of 33 used colours with a table of as many entries.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = m_width;
    // A positive height means bottom-up rows: row 0 of the buffer is the lowest on the screen.
    header.biHeight = m_height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = header.biClrImportant = kColours;
    // Allocated as an unsigned char array because the bitmap takes the block over and frees it
    // with delete[].
    auto* block = new unsigned char[sizeof header + sizeof(RGBQUAD) * kColours]();
    std::memcpy(block, &header, sizeof header);
    m_dib = std::make_unique<CDib>();
    m_dib->AttachBlock(reinterpret_cast<BITMAPINFOHEADER*>(block), true);
    // The block ends after its colour table, so the image address taken from it must be replaced
    // before anything is drawn.
    m_dib->SetImage(m_pixels.data());
}

void CDibArea::SetColourTable(int kind) {
    // Remembered so that Resize can colour a rebuilt bitmap in the same way.
    m_kind = kind;
    // The mark is set before the dialog can open, so a cancelled dialog or an unreadable file does
    // not bring the question back at each call. The outcome is not checked: after a failure the
    // user table simply keeps the colours it had.
    if (kind == User && !UserTableTried()) {
        // Tried once per process, whether it loads or not.
        UserTableTried() = true;
        CResourceSea* sea = CSeaBase::ApplicationSea();
        CString const path = sea != nullptr ? sea->LookupGetString(kUserTableSetting, 0, L"") : CString();
        if (path.IsEmpty())
            AskUserColourTable();
        else
            ReadUserColourTable(path);
    }
    Table const& table = KindTable(kind);
    RGBQUAD* colours = m_dib->ColourTable();
    std::memset(colours, 0, sizeof(RGBQUAD) * kColours);
    for (int k = 0; k < kColours; ++k) {
        // Turns the table order round: index 0 takes entry 32 (the lowest value), index 31 takes
        // entry 1 (the highest) and index 32 takes entry 0, the extra colour.
        Rgb const& entry = table[static_cast<size_t>(32 - k)];
        colours[k] = RGBQUAD{entry.blue, entry.green, entry.red, 0};
    }
}

// The file holds keys "0" to "32", one for each table entry. Failure to open it leaves the table
// untouched; missing or rejected entries keep their former colour and the answer is still true. No
// bitmap changes until SetColourTable copies the table.
bool CDibArea::ReadUserColourTable(CString const& path) {
    CString absolute = path;
    FileIO::makePathAbsolute(absolute, CSeaBase::DefaultPath());
    CString const message = TrivoltFormatString(trivolt_text::FileReadError, absolute);
    CFileStatus status;
    if (!CFile::GetStatus(absolute, status)) {
        AfxMessageBox(message, MB_ICONWARNING);
        return false;
    }
    CResourceSea sea;
    if (!sea.Create(absolute)) {
        AfxMessageBox(message, MB_ICONSTOP);
        return false;
    }
    Table& table = UserTable();
    for (int n = 0; n < kColours; ++n) {
        CString key;
        key.Format(L"%d", n);
        CString const text = sea.LookupGetString(key, 0, L"");
        if (text.IsEmpty())
            continue;
        // "%d %d %d" from the entry's values, as far as they read; a value outside a byte
        // leaves the entry and is reported.
        Rgb& entry = table[static_cast<size_t>(n)];
        // Preset with the present colour, so a short line changes only its first parts: "200 90"
        // on (255, 150, 130) gives (200, 90, 130).
        int values[3] = {entry.red, entry.green, entry.blue};
        CString line = text;
        for (unsigned i = 1; i < 3; ++i) {
            CString const more = sea.LookupGetString(key, i, L"");
            if (!more.IsEmpty())
                line += L" " + more;
        }
        std::swscanf(line.GetString(), L"%d %d %d", &values[0], &values[1], &values[2]);
        // Checked before the narrowing to bytes, where 256 would turn into 0.
        if (std::any_of(std::begin(values), std::end(values), [](int v) { return v < 0 || v > 255; })) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: colour %d '%s' is not three values of 0 to 255\n", absolute.GetString(), n,
                          line.GetString());
            continue;
        }
        entry = {static_cast<unsigned char>(values[0]), static_cast<unsigned char>(values[1]),
                 static_cast<unsigned char>(values[2])};
    }
    return true;
}

bool CDibArea::AskUserColourTable() {
    platform::OpenFileRequest request;
    request.title = platform::LoadLibraryOwnString(trivolt_text::LoadColourTable);
    request.filter = platform::LoadLibraryOwnString(trivolt_text::ColourTableFilter);
    request.initialFolder = CSeaBase::DefaultPath();
    request.flags = OFN_FILEMUSTEXIST | OFN_EXPLORER;
    CString chosen;
    if (!platform::AskOpenFileName(request, chosen))
        return false;
    // Stored relative to the default path; ReadUserColourTable makes it absolute again from the
    // same folder.
    FileIO::makePathRelative(chosen, CSeaBase::DefaultPath());
    if (!ReadUserColourTable(chosen))
        return false;
    // Reached only after a successful read, so a bad choice never replaces the stored setting.
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupSetString(kUserTableSetting, chosen);
    return true;
}

// Without `grow` the size is cut to the present maximum: a 50 x 100 scale asked for 80 x 60
// becomes 50 x 60. With it the maxima rise, each on its own, and never shrink. An unchanged or
// non-positive size does nothing at all, not even a refill.
void CDibArea::Resize(int width, int height, bool grow) {
    if (width < 1 || height < 1 || (width == m_width && height == m_height))
        return;
    if (!grow) {
        width = std::min(width, m_maxWidth);
        height = std::min(height, m_maxHeight);
    } else if (width > m_maxWidth || height > m_maxHeight) {
        m_maxWidth = std::max(m_maxWidth, width);
        m_maxHeight = std::max(m_maxHeight, height);
        // The bitmap goes first, as it points into the buffer that the next step may reallocate.
        m_dib.reset();
        m_pixels.assign(static_cast<size_t>(RoundedUp4(m_maxWidth)) * static_cast<size_t>(m_maxHeight), 0);
        m_width = width;
        m_height = height;
        MakeBitmap();
        SetColourTable(m_kind);
    }
    m_width = width;
    m_height = height;
    // Rows lie packed at the current width, so a new width moves where each row starts and the old
    // pixels no longer fit. That is why the content is filled again below.
    m_rowLength = RoundedUp4(width);
    m_dib->SetSize(width, height);
    OnSizeChanged();
    FillContent();
}

void CDibArea::ClearToExtraColour() {
    // Covers the row padding and the rows above the current height too.
    std::fill_n(m_pixels.begin(), static_cast<size_t>(m_rowLength) * static_cast<size_t>(m_maxHeight),
                static_cast<unsigned char>(kExtraColour));
}

void CDibArea::FillContent() {
    if (m_scale) {
        // Each of the 32 colours takes an equal share of the longer side, the lowest at the
        // bottom or left.
        bool const vertical = m_width < m_height;
        for (int row = 0; row < m_height; ++row)
            for (int column = 0; column < m_width; ++column)
                *Pixel(column, row) =
                    static_cast<unsigned char>(vertical ? row * 32 / m_height : column * 32 / m_width);
        return;
    }
    // Diagonal bands through all 32 colours, from 0 at the bottom left to the highest at the top
    // right.
    for (int row = 0; row < m_height; ++row)
        for (int column = 0; column < m_width; ++column)
            *Pixel(column, row) = static_cast<unsigned char>((row + column) * 32 / (m_width + m_height) % 32);
}

void CDibArea::PrepareDrawing(CDC* dc, CRect const& target, bool frame) {
    if (frame) {
        CRect edge = target;
        // The edge lies 2 pixels outside the target, so it does not cover the image.
        edge.InflateRect(2, 2);
        dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    }
    // Rebuilt at each drawing, so colours set since the last one take effect; it has to exist
    // before it is selected.
    m_dib->BuildPalette();
    m_dib->SelectAndRealizePalette(dc, false);
}

void CDibArea::Draw(CDC* dc, CRect const& target, bool frame) {
    if (dc == nullptr)
        return;
    PrepareDrawing(dc, target, frame);
    m_dib->DrawUnscaled(dc, target);
}

// Like Draw, but the pixels are stretched or shrunk to the target instead of being copied one to
// one.
void CDibArea::DrawStretched(CDC* dc, CRect const& target, bool frame) {
    if (dc == nullptr)
        return;
    PrepareDrawing(dc, target, frame);
    m_dib->DrawScaled(dc, target);
}
