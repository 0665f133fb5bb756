/*
 * Hosts an OpenGL scene in a child window, and an owner object supplies the content. RenderInto is
 * the one drawing path: it makes a context current, binds a frame of the wanted size, resets
 * matrices and light, lets the owner draw through the GlCalls adapter and reads the pixels back
 * for GDI to put on a device context. Screen painting uses the window's own context, which lives
 * from OnCreate to OnDestroy; printing makes a temporary one for each picture. Without a context
 * the window stays usable but blank. Mouse input goes on to the owner.
 */
#include "spectrogram-3d/ui/OglWindow.h"

#include "spectrogram-3d/ui/OglGL.h"
#include "spectrogram-3d/ui/OglContainer.h"

#include "platform/core/CString.h"
#include "platform/ui/Dc.h"
#include "platform/ui/DibTransfer.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GlSurface.h"
#include "platform/ui/GlyphFont.h"
#include "platform/ui/Icons.h"
#include "platform/ui/WindowClass.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

BEGIN_MESSAGE_MAP(COglWindow, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// The class style of a byte-aligned client area.
constexpr UINT kByteAlignClient = 0x1000;

// The glyphs' size in pixels: outlines are in units of it.
constexpr int kGlyphPixels = 12;

// Arial, the fonts' default face, is Liberation Sans here (the same metrics).
platform::ui::GlyphFont FontOf(std::wstring const& face) {
    // An empty name and Arial in any case both end up as Liberation Sans; other names are passed
    // on unchanged.
    bool const arial = CString(face.c_str()).CompareNoCase(L"Arial") == 0;
    return platform::ui::GlyphFont(face.empty() || arial ? L"Liberation Sans" : face, kGlyphPixels);
}

using Point3 = std::array<GLdouble, 3>;

// The tessellator calls these from within gluTessEndPolygon at the latest. They issue plain GL
// calls, so the triangles land in whichever display list is being compiled.
void TessBegin(GLenum mode) { glBegin(mode); }
void TessEnd() { glEnd(); }
void TessVertex(void* data) { glVertex3dv(static_cast<GLdouble const*>(data)); }
void TessCombine(GLdouble coords[3], void* /*vertices*/[4], GLfloat /*weights*/[4], void** out, void* store) {
    // Runs where contours cross and a new vertex is needed. A deque keeps the addresses of its
    // elements on push_back, so pointers already handed to the tessellator stay valid; a vector
    // could move them.
    auto* points = static_cast<std::deque<Point3>*>(store);
    points->push_back({coords[0], coords[1], coords[2]});
    *out = points->back().data();
}

struct PointF {
    double x, y;
};

// Equal within rounding, as the font's outlines are compared.
bool Same(PointF a, PointF b) { return std::abs(a.x - b.x) <= 1e-12 && std::abs(a.y - b.y) <= 1e-12; }

// The glyph's outline, in em units with y upwards, as closed polygons.
std::vector<std::vector<PointF>> GlyphContours(platform::ui::GlyphFont const& font, char16_t glyph) {
    std::vector<std::vector<PointF>> contours;
    double const em = kGlyphPixels;
    for (auto const& polygon : font.Outline(glyph)) {
        std::vector<PointF> points;
        for (auto const& p : polygon) {
            // Pixels become em units and y is turned upwards: with 12 pixels to the em, the point
            // (6, -9) becomes (0.5, 0.75).
            PointF const q{p.x / em, -p.y / em};
            // Repeated points are dropped because an edge of no length would give the side walls
            // in OutlineFont a zero normal.
            if (points.empty() || !Same(points.back(), q))
                points.push_back(q);
        }
        // Contours close implicitly, so an end point equal to the start would be a duplicate.
        if (points.size() > 1 && Same(points.front(), points.back()))
            points.pop_back();
        // Fewer than three points enclose no area.
        if (points.size() >= 3)
            contours.push_back(std::move(points));
    }
    return contours;
}

void Face(GLUtesselator* tess, std::vector<std::vector<PointF>> const& contours, double z, std::deque<Point3>& store) {
    // The front lies at z = 0 and faces +z, the back at negative z and faces -z. The tessellator
    // gets the same normal as the lighting, so the triangles' winding agrees with it.
    gluTessNormal(tess, 0.0, 0.0, z < 0.0 ? -1.0 : 1.0);
    glNormal3d(0.0, 0.0, z < 0.0 ? -1.0 : 1.0);
    // The store travels as polygon data, which is how TessCombine receives it. It has to outlive
    // gluTessEndPolygon, since the tessellator keeps only pointers to the points.
    gluTessBeginPolygon(tess, &store);
    for (auto const& contour : contours) {
        gluTessBeginContour(tess);
        for (PointF const& p : contour) {
            store.push_back({p.x, p.y, z});
            gluTessVertex(tess, store.back().data(), store.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// The drawing calls on the current context.
class GlCalls final : public COglGL {
public:
    bool IsList(unsigned id) override { return glIsList(id) == GL_TRUE; }
    // 0 stands for "no lists", both for a count below 1 and for a failure in GL; DeleteLists
    // accepts that 0 and does nothing.
    unsigned GenLists(int count) override { return count >= 1 ? glGenLists(count) : 0U; }
    void DeleteLists(unsigned first, int count) override {
        if (first != 0 && count > 0)
            glDeleteLists(first, count);
    }
    void NewList(unsigned id) override { glNewList(id, GL_COMPILE); }
    void EndList() override { glEndList(); }
    void CallList(unsigned id) override { glCallList(id); }
    void CallLists(unsigned base, std::u16string const& text) override {
        // Each 16-bit unit is added to the base, so "A" (65) calls list base + 65. The fonts made
        // below own the offsets 0 to 255.
        glListBase(base);
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_SHORT, text.data());
    }
    void Begin(Primitive primitive) override {
        // Indexed by the numeric value of Primitive, so the order here has to follow that
        // enumeration.
        static constexpr GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLE_STRIP};
        glBegin(kModes[primitive]);
    }
    void End() override { glEnd(); }
    void Emit(CVertex const& vertex) override {
        // glVertex takes the current colour and normal with it, so both must be set before the
        // position.
        glColor4ubv(vertex.colour);
        glNormal3fv(vertex.normal);
        glVertex3fv(vertex.position);
    }
    void Colour(float red, float green, float blue) override { glColor3f(red, green, blue); }
    void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void Lighting(bool on) override { on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING); }
    void SmoothShading() override { glShadeModel(GL_SMOOTH); }
    void ColourMaterial(bool on) override {
        if (on) {
            // The tracked material properties are chosen before tracking is switched on; otherwise
            // the current colour would first be written into whatever was selected before.
            glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
        }
    }
    void Blending(bool on) override {
        if (on) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
    }
    // The lighting group covers the lighting switch, material, colour tracking and shade model.
    // Blending is not part of it and survives PopAttributes.
    void PushLightingAttributes() override { glPushAttrib(GL_LIGHTING_BIT); }
    void PopAttributes() override { glPopAttrib(); }
    void FrontSpecular(float const rgba[4], float shininess) override {
        glMaterialfv(GL_FRONT, GL_SPECULAR, rgba);
        glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    }
    unsigned OutlineFont(std::wstring const& face, float extrusion) override {
        auto const font = FontOf(face);
        // One list per character code, in a block of 256, so that CallLists can address a glyph as
        // base + code. A result of 0 means no font was made.
        GLuint const base = glGenLists(256);
        if (base == 0)
            return 0;
        GLUtesselator* tess = gluNewTess();
        if (tess == nullptr) {
            glDeleteLists(base, 256);
            return 0;
        }
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessEnd));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&TessVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
        // With the odd rule an inner contour cuts a hole, as in "O", whichever way round it runs.
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        for (unsigned code = 0; code < 256; ++code) {
            auto const glyph = static_cast<char16_t>(code);
            // Control codes below 32 get no shape, but their list still carries the advance.
            auto const contours = code >= 32 ? GlyphContours(font, glyph) : std::vector<std::vector<PointF>>{};
            // Holds the points of both faces and any crossing points; it is needed only until the
            // faces are tessellated, as the list keeps the values.
            std::deque<Point3> store;
            glNewList(base + code, GL_COMPILE);
            if (!contours.empty()) {
                Face(tess, contours, 0.0, store);
                Face(tess, contours, -static_cast<double>(extrusion), store);
                // The sides between front and back.
                for (auto const& contour : contours) {
                    glBegin(GL_QUAD_STRIP);
                    // One step more than there are points closes the wall: 4 points give 5 vertex
                    // pairs and so 4 quads. The modulo leads the last pair back to the first
                    // point.
                    for (size_t i = 0; i <= contour.size(); ++i) {
                        PointF const& p = contour[i % contour.size()];
                        PointF const& q = contour[(i + 1) % contour.size()];
                        // Perpendicular to the edge from p to q, pointing to its right: an edge
                        // along +x gives (0, -1, 0) times its length.
                        glNormal3d(q.y - p.y, p.x - q.x, 0.0);
                        glVertex3d(p.x, p.y, 0.0);
                        glVertex3d(p.x, p.y, -static_cast<double>(extrusion));
                    }
                    glEnd();
                }
            }
            // The advance is compiled into the list, so a string sets itself along x: 6 pixels
            // move by 0.5 em. The modelview matrix stays moved afterwards, so callers must save
            // and restore it.
            glTranslated(font.Advance(glyph) / kGlyphPixels, 0.0, 0.0);
            glEndList();
        }
        gluDeleteTess(tess);
        return base;
    }
    unsigned BitmapFont(std::wstring const& face) override {
        auto const font = FontOf(face);
        GLuint const base = glGenLists(256);
        if (base == 0)
            return 0;
        int const height = static_cast<int>(std::ceil(font.Height()));
        // Rows are packed to whole bytes. A glyph 9 pixels wide has 2 bytes a row, while GL's
        // default alignment of 4 would read 4 and shear the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (unsigned code = 0; code < 256; ++code) {
            auto const glyph = static_cast<char16_t>(code);
            // At least one pixel, so that a glyph without advance still has a valid bitmap.
            int const width = std::max(1, static_cast<int>(std::ceil(font.Advance(glyph))));
            std::vector<std::uint8_t> const grey =
                code >= 32 ? font.Picture(glyph, width, height)
                           : std::vector<std::uint8_t>(static_cast<size_t>(width * height), 0);
            // The bitmap's rows go bottom-up, one bit a pixel.
            int const stride = (width + 7) / 8;
            // Grey rows run top-down, so they are read from the last one up. The leftmost pixel is
            // the highest bit: x = 10 sets 0x20 in byte 1. Grey values from 128 count as set.
            std::vector<GLubyte> bits(static_cast<size_t>(stride * height), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (grey[static_cast<size_t>((height - 1 - y) * width + x)] >= 128)
                        bits[static_cast<size_t>(y * stride + x / 8)] |= static_cast<GLubyte>(0x80 >> (x % 8));
            glNewList(base + code, GL_COMPILE);
            // GL copies the bits while compiling, so the buffer may go afterwards. The raster
            // position moves by the unrounded advance, so rounding the widths up does not spread
            // the text.
            glBitmap(width, height, 0.0F, static_cast<GLfloat>(font.Descent()),
                     static_cast<GLfloat>(font.Advance(glyph)), 0.0F, bits.data());
            glEndList();
        }
        return base;
    }
    void LoadIdentity() override { glLoadIdentity(); }
    void PushMatrix() override { glPushMatrix(); }
    void PopMatrix() override { glPopMatrix(); }
    void Translate(float x, float y, float z) override { glTranslatef(x, y, z); }
    void Rotate(float degrees, float x, float y, float z) override { glRotatef(degrees, x, y, z); }
    void Scale(float x, float y, float z) override { glScalef(x, y, z); }
};

}  // namespace

// The window's context and the drawing calls on it.
struct COglWindow::Context {
    // GlCalls holds no state and acts on whichever context is current, so this surface must be
    // made current before gl is used.
    platform::ui::GlSurface surface;
    GlCalls gl;
};

COglWindow::COglWindow() = default;

COglWindow::~COglWindow() {
    // Destroyed here, while the object is still a COglWindow; in the base destructor the message
    // would no longer reach OnDestroy and the owner would not be told.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL COglWindow::Create(CWnd* parent, CString const& name, UINT id) {
    LPCTSTR windowClass = nullptr;
    try {
        windowClass = AfxRegisterWndClass(kByteAlignClient, ::LoadCursor(nullptr, IDC_CROSS),
                                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    } catch (CResourceException* error) {
        error->Delete();
        return FALSE;
    }
    // WM_CREATE arrives before this returns, so the owner must already be set if OnCreate is to
    // give it the fonts.
    return CWnd::Create(windowClass, L"OglWindow" + name, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        CRect(0, 0, 100, 100), parent, id);
}

bool COglWindow::SetupPixelFormat() {
    auto context = std::make_unique<Context>();
    if (!context->surface.Create())
        return false;
    // Stored only after the surface exists, so a non-null m_context means one that was created
    // successfully.
    m_context = std::move(context);
    return true;
}

void COglWindow::InitView() {
    GLfloat const ambient[] = {0.8F, 0.8F, 0.8F, 1.0F};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // GL transforms a light's position by the modelview matrix of the moment. RenderInto loads the
    // identity first, which keeps the light fixed to the viewer while the scene turns.
    GLfloat const position[] = {-20.0F, 50.0F, -20.0F, 1.0F};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glMaterialf(GL_FRONT, GL_SHININESS, 60.0F);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 200.0);
    // The camera sits in the projection matrix, leaving modelview to the owner. It stands 10 from
    // the origin, so the far plane at 200 lies 190 behind it.
    gluLookAt(0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
}

int COglWindow::OnCreate(LPCREATESTRUCT create) {
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // Any failure leaves the window without a context (blank).
    if (!SetupPixelFormat())
        return 0;
    // The calls from here on rely on the new context being current, as no MakeCurrent precedes
    // them.
    if (m_owner != nullptr)
        m_owner->SetDefaultFonts(m_context->gl);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    return 0;
}

void COglWindow::OnDestroy() {
    CWnd::OnDestroy();
    if (auto* container = dynamic_cast<COglContainer*>(m_owner))
        container->EndDrag();
    if (m_context) {
        // The owner is told while the context still exists; only then is it released.
        if (m_owner != nullptr)
            m_owner->ContextGone(m_context->gl, true);
        m_context.reset();
    }
}

bool COglWindow::HasContext() const { return m_context != nullptr; }

COglGL* COglWindow::MakeCurrent() {
    if (!m_context || !m_context->surface.MakeCurrent())
        return nullptr;
    // The pointer belongs to the window and is valid until OnDestroy; null means nothing can be
    // drawn.
    return &m_context->gl;
}

bool COglWindow::RenderInto(Context& context, int width, int height, bool immediate,
                            std::vector<std::uint32_t>& pixels) {
    // On failure pixels keeps its previous content, since it is assigned only after a complete
    // frame.
    if (width < 1 || height < 1 || m_owner == nullptr || !context.surface.MakeCurrent() ||
        !context.surface.BindFrame(width, height))
        return false;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    InitView();
    glShadeModel(GL_SMOOTH);
    COLORREF const background = m_owner->GetBackcolor();
    glClearColor(static_cast<float>(GetRValue(background)) / 256.0F, static_cast<float>(GetGValue(background)) / 256.0F,
                 static_cast<float>(GetBValue(background)) / 256.0F, 0.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_owner->Viewpoint(context.gl);
    // Whatever Render leaves on the modelview matrix is undone, while the viewpoint set before it
    // stays.
    glPushMatrix();
    m_owner->Render(context.gl, immediate ? 1 : 0);
    glPopMatrix();
    glFinish();
    // Has to come before UnbindFrame, as the picture is in the bound frame.
    pixels = context.surface.ReadPixels(width, height);
    context.surface.UnbindFrame();
    return true;
}

namespace {

void PaintPicture(CDC& dc, std::vector<std::uint32_t> const& pixels, int width, int height, CRect const& target) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height declares the rows top-down. At 32 bits a pixel they need no padding, so
    // the vector is used as it is.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (target.Width() == width && target.Height() == height)
        dc.SetDIBitsToDevice(target.left, target.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                             static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    else
        dc.StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0, width, height, pixels.data(),
                         &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

void COglWindow::RenderNow() {
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (!m_context || !RenderInto(*m_context, client.Width(), client.Height(), false, m_picture))
        return;
    // Updated only together with m_picture, so the size always describes the stored pixels.
    m_pictureSize = CSize(client.Width(), client.Height());
    CClientDC dc(this);
    PaintPicture(dc, m_picture, client.Width(), client.Height(), client);
}

void COglWindow::OnPaint() {
    // Created even if nothing can be rendered: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_context && RenderInto(*m_context, client.Width(), client.Height(), false, m_picture)) {
        m_pictureSize = CSize(client.Width(), client.Height());
        PaintPicture(dc, m_picture, client.Width(), client.Height(), client);
    }
}

std::vector<std::uint32_t> COglWindow::RenderOffscreen(int width, int height) {
    std::vector<std::uint32_t> pixels;
    if (width < 1 || height < 1 || m_owner == nullptr)
        return pixels;
    Context print;
    if (print.surface.Create()) {
        m_owner->SetDefaultFonts(print.gl);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        // Immediate mode draws the bands directly instead of through lists, which belong to the
        // context they were compiled in.
        if (!RenderInto(print, width, height, true, pixels))
            pixels.clear();
    }
    // Called even if no surface could be made, and before print is destroyed. An empty result
    // tells the caller of failure.
    m_owner->ContextGone(print.gl, false);
    return pixels;
}

void COglWindow::PrintInto(CDC* dc, CRect const& rect) {
    if (dc == nullptr)
        return;
    CRect device = rect;
    // Rendering follows the device's resolution, not logical units. Mapping modes with y upwards
    // give a negative height, which NormalizeRect turns round.
    dc->LPtoDP(&device);
    device.NormalizeRect();
    // At most 4096 pixels a side; a larger print rectangle is stretched.
    int const width = std::clamp(device.Width(), 1, 4096);
    // Each side is limited on its own: 6000 x 3000 is rendered as 4096 x 3000, and stretching to
    // the target restores the proportions.
    int const height = std::clamp(device.Height(), 1, 4096);
    std::vector<std::uint32_t> const pixels = RenderOffscreen(width, height);
    if (pixels.empty())
        return;
    PaintPicture(*dc, pixels, width, height, rect);
}

void COglWindow::OnSize(UINT /*type*/, int cx, int cy) {
    // The picture is rendered at client size, so a new size needs a full repaint; a minimised
    // window reports 0 and is skipped.
    if (cx >= 1 && cy >= 1 && m_context)
        Invalidate(FALSE);
}

// Reports the background as erased, which avoids flicker, as each rendered picture covers the
// whole client area.
BOOL COglWindow::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void COglWindow::OnMouseMove(UINT flags, CPoint point) {
    if (m_owner != nullptr)
        m_owner->MouseMove(flags, point);
}

void COglWindow::OnLButtonDown(UINT flags, CPoint point) {
    if (m_owner == nullptr)
        return;
    // Ctrl without Shift goes to MoveGraphMod in screen coordinates and never reaches LButtonDown;
    // with Ctrl and Shift together the normal path is taken.
    if ((flags & MK_CONTROL) != 0 && (flags & MK_SHIFT) == 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_owner->MoveGraphMod(flags, screen);
        return;
    }
    m_owner->LButtonDown(flags, point);
}

void COglWindow::OnLButtonUp(UINT flags, CPoint point) {
    if (m_owner != nullptr)
        m_owner->LButtonUp(flags, point);
}

void COglWindow::OnRButtonDown(UINT flags, CPoint point) {
    if (m_owner == nullptr)
        return;
    // The owner decides by its return value: the menu opens only on non-zero, at screen
    // coordinates.
    if (m_owner->RButtonDown(flags, point) != 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_owner->ContextMenu(flags, screen);
    }
}

void COglWindow::OnRButtonUp(UINT flags, CPoint point) {
    if (m_owner != nullptr)
        m_owner->RButtonUp(flags, point);
}

BOOL COglWindow::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Unlike the other mouse messages, the wheel delivers its point in screen coordinates, and it
    // is passed on like that.
    if (m_owner != nullptr)
        return m_owner->OnMouseWheel(flags, delta, point) != 0 ? TRUE : FALSE;
    return FALSE;
}
