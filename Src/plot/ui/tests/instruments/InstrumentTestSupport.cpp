/*
 * Lets the instrument tests draw and store without a screen or files of settings. A global test
 * environment starts the seas in memory before the first test and cleans them up after the last. A
 * canvas pairs a memory DC with a bitmap: a pane draws onto it, then a test reads single pixels or
 * saves the picture.
 */
#include "InstrumentTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "platform/ui/GdiPlus.h"
#include "platform/testing/PictureFolder.h"

#include <algorithm>
#include <cstdlib>

namespace instrumenttest {

namespace {

// The seas live in memory for the whole program.
class Environment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(m_seas.InitMemoryOnly()); }
    void TearDown() override { m_seas.Cleanup(); }

private:
    CSeaBase m_seas;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    platform::ui::StartForTests();
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
    m_previous = m_dc.SelectObject(&m_bitmap);
}

// The bitmap is destroyed before the DC, as members go in reverse order, and must not be selected
// any more by then.
Canvas::~Canvas() { m_dc.SelectObject(m_previous); }

bool Canvas::AsPng(std::string const& path) {
    // GDI+ must not be given a bitmap that is still selected into a DC, so it is taken out for the
    // copy and put back afterwards.
    m_dc.SelectObject(m_previous);
    Gdiplus::Bitmap picture(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), nullptr);
    m_previous = m_dc.SelectObject(&m_bitmap);
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // Allocated in bytes, since the encoders' strings lie in the same block behind the records.
    std::vector<BYTE> block(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            std::wstring const wide(path.begin(), path.end());
            return picture.Save(wide.c_str(), &codecs[i].Clsid) == Gdiplus::Ok;
        }
    return false;
}

void Draw(CAnalogAnzeigePane& pane, Canvas& canvas) { pane.DrawToDC(canvas.Dc(), canvas.Area()); }

std::filesystem::path PictureFolder() { return platform::testing::PictureFolder("traceon-instruments"); }

int Distance(COLORREF a, COLORREF b) {
    // For example, (10, 20, 30) and (12, 5, 30) differ by 2, 15 and 0, so the distance is 15.
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

}  // namespace instrumenttest
