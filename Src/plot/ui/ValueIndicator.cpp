/*
 * Holds what the value indicators share: colours, number text, normalised positions, fonts and the
 * default Direct3D path. Setters turn raw values into positions with RangeMinimum and
 * RangeScaling, so the range has to be set before them. HintergrundVorbereiten fills the
 * background surface and lets the derived class draw over it by GDI; WertDarstellen then copies
 * that surface offscreen, has WertZeichnen add the value and passes the result to the back buffer.
 * The scheme colours sit in a table shared by the indicators, from which FarbschemaSetzen takes a
 * copy for one object.
 */
#include "plot/ui/ValueIndicator.h"

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ScopeImages.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdint>
#include <string>

IMPLEMENT_DYNAMIC(CWertAnzeigerBasis, CObject)

namespace {

// 0x00BBGGRR per scheme; row 6 takes the system colours 0..3 at every construction.
COLORREF g_palette[CWertAnzeigerBasis::kSchemeCount][8] = {
    {0x00FF00, 0x00C000, 0x283C00, 0x501E00, 0x1E1EFF, 0x141496, 0x00F0F0, 0xB42828},
    {0x00B4FF, 0x0064C0, 0x282D32, 0x501E00, 0x5A1EFF, 0x3C1EB4, 0x00FFF0, 0xB42828},
    {0x0000FF, 0x0000C0, 0x051450, 0x0A3200, 0xFAB450, 0xA05A50, 0xC8C850, 0xB428C0},
    {0x00FFFF, 0x00C0C0, 0x282D32, 0x501E00, 0x1E1EFF, 0x3232B4, 0x5AB4FF, 0xB42828},
    {0xFF9664, 0xC06446, 0x692800, 0x501E00, 0x961EC8, 0x641E78, 0xC81E96, 0xB48C28},
    {0x404040, 0x808080, 0xBEC6BE, 0xCDD7CD, 0x142896, 0x465A96, 0x006464, 0x800000},
    {0x404040, 0x808080, 0xBEC6BE, 0xCDD7CD, 0x142896, 0x465A96, 0x006464, 0x800000},
};

// Overwrites just the first four entries of the system row; 4 to 7 stay fixed. Indicators that
// already exist keep their copied colours until FarbschemaSetzen runs for them again.
void FetchSystemColours() {
    int const indexes[4] = {COLOR_BTNTEXT, COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE};
    for (int i = 0; i < 4; ++i)
        g_palette[CWertAnzeigerBasis::SystemSchema][i] = ::GetSysColor(indexes[i]);
}

// Each channel of two colours halved and added (8 bits per channel).
Gdiplus::ARGB HalfSum(COLORREF a, COLORREF b) {
    // Halving before adding keeps the sum within a byte: 255 and 255 give 254, 255 and 1 give 127.
    auto channel = [](COLORREF c, int shift) { return static_cast<BYTE>((c >> shift) & 0xFF); };
    return Gdiplus::Color::MakeARGB(255, static_cast<BYTE>((channel(a, 0) >> 1) + (channel(b, 0) >> 1)),
                                    static_cast<BYTE>((channel(a, 8) >> 1) + (channel(b, 8) >> 1)),
                                    static_cast<BYTE>((channel(a, 16) >> 1) + (channel(b, 16) >> 1)));
}

// The two background pictures of the accelerated path, 200 x 160 pixels: the centre colour,
// darkening towards the lower corners. Kept as a BMP file of 24 bits per pixel.
class BackgroundPicture {
public:
    BackgroundPicture(UINT id, COLORREF centre)
        : m_file(Bmp(centre)), m_registration(Kind(), id, m_file.data(), m_file.size()) {}

private:
    static platform::ui::ImageResourceKind Kind() { return platform::ui::ImageResourceKind::Bitmap; }
    // Writes the low byte first, as BMP fields require: 54 in four bytes becomes 36 00 00 00 in
    // hex.
    static void Put(std::string& file, size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    }
    static std::string Bmp(COLORREF centre) {
        // A row takes 600 bytes, a multiple of 4, so the padding that BMP rows otherwise need does
        // not arise; another width may need it. The file has 54 + 96000 = 96054 bytes, and header
        // fields not written below stay 0.
        int const width = 200, height = 160, row = width * 3;
        std::string file(54 + size_t(row * height), '\0');
        file[0] = 'B';
        file[1] = 'M';
        Put(file, 2, uint32_t(file.size()), 4);
        Put(file, 10, 54, 4);
        Put(file, 14, 40, 4);
        Put(file, 18, uint32_t(width), 4);
        Put(file, 22, uint32_t(height), 4);
        Put(file, 26, 1, 2);
        Put(file, 28, 24, 2);
        Put(file, 34, uint32_t(row * height), 4);
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up; v runs from 0 at the top to 1 at the bottom.
            float const v = float(y) / float(height - 1);
            size_t const start = 54 + size_t((height - 1 - y) * row);
            for (int x = 0; x < width; ++x) {
                float const u = (float(x) - (width - 1) / 2.0f) / ((width - 1) / 2.0f);
                // u runs from -1 to 1 across the row. The middle keeps almost full light; the
                // edges drop to about 0.78 at the top and 0.35 at the bottom, where a blue of 107
                // becomes 37.
                float const light = 1.0f - 0.65f * u * u * (0.5f + v) / 1.5f;
                auto channel = [light](int c) { return char(std::clamp(int(float(c) * light + 0.5f), 0, 255)); };
                file[start + size_t(x * 3)] = channel(GetBValue(centre));
                file[start + size_t(x * 3 + 1)] = channel(GetGValue(centre));
                file[start + size_t(x * 3 + 2)] = channel(GetRValue(centre));
            }
        }
        return file;
    }

    std::string m_file;
    platform::ui::ImageResourceRegistration m_registration;
};

BackgroundPicture const g_darkBlue(CWertAnzeigerBasis::kBackgroundBitmap, RGB(2, 19, 107));
BackgroundPicture const g_darkTeal(CWertAnzeigerBasis::kTealBackgroundBitmap, RGB(0, 63, 86));

}  // namespace

CWertAnzeigerBasis::CWertAnzeigerBasis() {
    FetchSystemColours();
    FarbschemaSetzen(0);
}

CWertAnzeigerBasis::~CWertAnzeigerBasis() = default;

COLORREF CWertAnzeigerBasis::TableColour(int scheme, int i) { return g_palette[scheme][i]; }

// COLORREF has red in the low byte, ARGB has blue there: 0x00B4FF becomes 0xFFFFB400 at alpha 255.
Gdiplus::ARGB CWertAnzeigerBasis::Argb(COLORREF colour, unsigned alpha) {
    return Gdiplus::Color::MakeARGB(static_cast<BYTE>(alpha), GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// An unknown scheme falls back to 0. The fill, device and mixed colours are derived here from the
// copied palette, so a change to m_palette must pass through this method.
void CWertAnzeigerBasis::FarbschemaSetzen(int scheme) {
    if (scheme < 0 || scheme >= kSchemeCount)
        scheme = 0;
    m_scheme = scheme;
    std::copy(std::begin(g_palette[scheme]), std::end(g_palette[scheme]), m_palette);
    for (int i = 0; i < 8; ++i) {
        m_fill[i] = Argb(m_palette[i]);
        m_device[i] = Argb(m_palette[i]);
    }
    m_translucent = Argb(m_palette[1], 150);
    COLORREF const c0 = m_palette[0];
    m_light = Gdiplus::Color::MakeARGB(255, static_cast<BYTE>((GetRValue(c0) >> 1) + 127),
                                       static_cast<BYTE>((GetGValue(c0) >> 1) + 127),
                                       static_cast<BYTE>((GetBValue(c0) >> 1) + 127));
    m_mid12 = HalfSum(m_palette[1], m_palette[2]);
    m_mid52 = HalfSum(m_palette[5], m_palette[2]);
}

void CWertAnzeigerBasis::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    // The total width adds the decimals and the point: width 5 with 2 decimals gives %8.2f. Width
    // 0 means the free format %g.
    if (width != 0)
        m_format.Format(L"%%%u.%uf", width + decimals + 1, decimals);
    else
        m_format = L"%g";
    // The factor scales the value to the prefix: case 1 turns 1500 into 1.5 with k. Case 2 and
    // unknown numbers show the plain value.
    switch (prefix) {
    case 0:
        m_prefixFactor = 0.000001f;
        m_prefixText = L"M";
        break;
    case 1:
        m_prefixFactor = 0.001f;
        m_prefixText = L"k";
        break;
    case 3:
        m_prefixFactor = 1000.0f;
        m_prefixText = L"m";
        break;
    case 4:
        m_prefixFactor = 1000000.0f;
        m_prefixText = L"\u00B5";
        break;
    default:
        m_prefixFactor = 1.0f;
        m_prefixText.Empty();
        break;
    }
}

void CWertAnzeigerBasis::NumberFormatWithoutWidth(unsigned width, unsigned decimals) {
    if (width != 0)
        m_format.Format(L"%%1.%uf", decimals);
    else
        m_format = L"%g";
}

void CWertAnzeigerBasis::NamenSetzen(CString const& name) {
    DisplayFlags |= FlagName;
    m_name = name;
}

void CWertAnzeigerBasis::NamenLoeschen() {
    DisplayFlags &= ~uint32_t(FlagName);
    m_name.Empty();
}

void CWertAnzeigerBasis::EinheitSetzen(CString const& unit) {
    DisplayFlags |= FlagUnit;
    m_unit = unit;
}

void CWertAnzeigerBasis::EinheitLoeschen() {
    DisplayFlags &= ~uint32_t(FlagUnit);
    m_unit.Empty();
}

void CWertAnzeigerBasis::HintergrundZeichnen(CDC*, CRect const&, bool valid) { m_valid = valid; }

void CWertAnzeigerBasis::HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) {
    m_valid = valid;
    if (!helper || !helper->Device())
        return;
    // Schemes 0 to 4 lie on a picture, the others on plain colour 3. This comes before the DC is
    // fetched, because LoadBackgroundPicture takes and releases the background DC itself.
    if (m_scheme < 5)
        LoadBackgroundPicture(*helper, m_scheme == 2 ? kTealBackgroundBitmap : kBackgroundBitmap);
    else
        helper->Device()->ColorFill(helper->BackgroundSurface(), nullptr, m_device[3]);
    CDC* dc = helper->GetBackgroundDC();
    if (!dc)
        return;
    HintergrundZeichnen(dc, CRect(0, 0, int(helper->BackBufferWidth()), int(helper->BackBufferHeight())), valid);
    helper->ReleaseBackgroundDC();
}

void CWertAnzeigerBasis::UseDeviceFont(CDirect3DHelper& helper, wchar_t const* face, int height) {
    helper.ReleaseFont();
    helper.InitFont(face, height, 400, false);
    // The range from '.' to '9' holds the point, the slash and the ten digits; loading them now
    // spares the first drawing that work.
    if (ID3DXFont* font = helper.Font())
        font->PreloadCharacters(L'.', L'9');
}

// The picture stretched over the whole background surface with linear filtering; a surface or
// picture that is missing leaves the surface as it was.
void CWertAnzeigerBasis::LoadBackgroundPicture(CDirect3DHelper& helper, UINT id) {
    if (!helper.BackgroundSurface()) {
        TRACE(L"%hs(%d): LoadSurfaceFromResource: Invalid Call\n", __FILE__, __LINE__);
        return;
    }
    HBITMAP picture = TraceonBitmap(id);
    if (!picture) {
        TRACE(L"%hs(%d): LoadSurfaceFromResource: Invalid Data\n", __FILE__, __LINE__);
        return;
    }
    if (CDC* dc = helper.GetBackgroundDC()) {
        BITMAP size{};
        ::GetObject(picture, sizeof size, &size);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        // The old bitmap is kept to be selected back at the end, since a bitmap still selected
        // into a DC cannot be deleted.
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), picture);
        int const mode = dc->SetStretchBltMode(HALFTONE);
        dc->StretchBlt(0, 0, int(helper.BackBufferWidth()), int(helper.BackBufferHeight()), &memory, 0, 0, size.bmWidth,
                       size.bmHeight, SRCCOPY);
        dc->SetStretchBltMode(mode);
        ::SelectObject(memory.GetSafeHdc(), previous);
        helper.ReleaseBackgroundDC();
    }
    ::DeleteObject(picture);
}

// Copying the background first wipes the previous value. The offscreen DC is released before the
// surface is copied on to the back buffer.
void CWertAnzeigerBasis::WertDarstellen(CDirect3DHelper* helper, float value, bool valid) {
    WertSetzen(value, valid);
    if (!helper)
        return;
    helper->BackgroundToOffscreen();
    if (CDC* dc = helper->GetOffscreenDC()) {
        WertZeichnen(dc, value, valid);
        helper->ReleaseOffscreenDC();
    }
    helper->OffscreenToBackBuffer();
}

void CWertAnzeigerBasis::WertSetzen(float value, bool valid) {
    m_valid = valid;
    // The position is not clamped and is set for invalid values too. With minimum 10 and scaling
    // 0.02, 35 gives 0.5.
    m_position = (value - RangeMinimum) * RangeScaling;
    if (!valid) {
        m_valueText = L"---";
        return;
    }
    m_valueText.Format(m_format, static_cast<double>(value * m_prefixFactor));
    if (m_valueText.GetLength() > 127)
        m_valueText = m_valueText.Left(127);
}

// Stored as positions, not raw values, so the limits must be set again after a change of the
// range.
void CWertAnzeigerBasis::GrenzenSetzen(float upperMark, float upperLimit, float lowerMark, float lowerLimit) {
    m_upperMark = (upperMark - RangeMinimum) * RangeScaling;
    m_upperLimit = (upperLimit - RangeMinimum) * RangeScaling;
    m_lowerMark = (lowerMark - RangeMinimum) * RangeScaling;
    m_lowerLimit = (lowerLimit - RangeMinimum) * RangeScaling;
}

void CWertAnzeigerBasis::SchleppzeigerSetzen(bool show, float minimum, float maximum) {
    m_showTrail = show;
    m_trailMin = (minimum - RangeMinimum) * RangeScaling;
    m_trailMax = (maximum - RangeMinimum) * RangeScaling;
}

bool CWertAnzeigerBasis::KeepMainFont(int height, wchar_t const* face, int weight, bool italic) {
    return traceon::KeepFont(m_mainFont, m_mainFontHeight, height, face, weight, italic);
}

namespace traceon {

// Only the height is compared, so a caller must keep face, weight and style the same for one font.
// A failed creation leaves font empty, and the next call tries again. A font to be replaced must
// not be selected in a DC.
bool KeepFont(std::unique_ptr<CFont>& font, int& rememberedHeight, int height, wchar_t const* face, int weight,
              bool italic) {
    if (font && rememberedHeight == height)
        return true;
    font = std::make_unique<CFont>();
    rememberedHeight = height;
    // The minus sign asks for the character height rather than the cell height.
    if (!font->CreateFont(-height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                          face)) {
        font.reset();
        return false;
    }
    return true;
}

// The Graphics works on the DC's handle, so it has to be destroyed before the DC goes.
std::unique_ptr<Gdiplus::Graphics> SmoothGraphics(CDC* dc) {
    auto graphics = std::make_unique<Gdiplus::Graphics>(dc->GetSafeHdc());
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    return graphics;
}

float Clamped(float position) { return std::clamp(position, 0.0f, 1.0f); }

}  // namespace traceon
