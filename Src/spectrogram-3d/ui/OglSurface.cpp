/*
 * Turns a curve array into rows of coloured, lit vertices and draws them as bands, each lying
 * between two neighbouring rows. SetData binds an array and reserves one display list per band;
 * the vertices are computed later, in Draw, when the surface is dirty. A rebuild first fixes the
 * visible range and the axis scales, then builds the rows in ascending order, and each row records
 * the band that it completes. On screen the recorded lists are called, while an immediate drawing
 * emits the same vertices directly and leaves the lists alone. Positions are scaled so that the
 * visible window runs from 0 to 1 on each axis.
 */
#include "spectrogram-3d/ui/OglSurface.h"

#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "spectrogram-3d/ui/OglManager.h"

#include "graphic-modules/SettingsLookup.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

using Rgb = std::array<unsigned char, 3>;
using Table = std::array<Rgb, 33>;

// Rows 0 ... 32 of the four tabled maps: StandardHell, Gold, Ocean, Temperature.
constexpr std::array<Table, 4> kTables{{
    {{{160, 160, 164}, {255, 150, 130}, {255, 130, 90}, {255, 100, 50}, {250, 80, 0},   {240, 60, 0},   {230, 50, 0},
      {220, 90, 0},    {205, 120, 0},   {200, 170, 0},  {190, 200, 0},  {150, 200, 30}, {120, 200, 50}, {90, 200, 50},
      {75, 215, 50},   {25, 230, 60},   {0, 230, 100},  {0, 215, 135},  {0, 200, 155},  {0, 185, 175},  {0, 170, 195},
      {0, 155, 210},   {0, 140, 220},   {0, 125, 230},  {0, 110, 240},  {0, 90, 230},   {0, 70, 215},   {0, 30, 200},
      {0, 0, 180},     {20, 0, 160},    {50, 0, 130},   {40, 0, 100},   {30, 0, 80}}},
    {{{0, 0, 128},   {255, 255, 200}, {255, 255, 150}, {255, 250, 100}, {255, 240, 50}, {255, 230, 0}, {255, 215, 0},
      {255, 200, 0}, {250, 185, 0},   {250, 170, 0},   {247, 155, 0},   {243, 140, 0},  {240, 130, 0}, {235, 120, 0},
      {230, 110, 0}, {223, 95, 0},    {217, 70, 0},    {210, 30, 0},    {200, 0, 0},    {190, 0, 0},   {180, 0, 0},
      {165, 0, 0},   {150, 0, 0},     {135, 0, 0},     {120, 0, 0},     {105, 0, 0},    {90, 0, 0},    {80, 20, 20},
      {70, 30, 30},  {60, 40, 40},    {40, 30, 30},    {20, 20, 20},    {0, 0, 0}}},
    {{{100, 0, 0},   {60, 230, 120}, {50, 230, 100}, {40, 220, 80}, {20, 215, 50}, {0, 210, 0},   {0, 205, 0},
      {0, 195, 0},   {0, 185, 50},   {0, 170, 90},   {0, 155, 110}, {0, 140, 120}, {0, 130, 120}, {0, 120, 130},
      {0, 110, 140}, {0, 100, 150},  {0, 100, 160},  {0, 90, 170},  {0, 80, 180},  {0, 70, 170},  {0, 70, 160},
      {0, 60, 150},  {0, 50, 140},   {0, 40, 130},   {0, 30, 120},  {0, 20, 110},  {0, 20, 100},  {0, 20, 90},
      {0, 10, 80},   {0, 0, 70},     {0, 0, 50},     {0, 0, 30},    {0, 0, 0}}},
    {{{128, 128, 128}, {255, 255, 255}, {245, 245, 255}, {225, 225, 250}, {200, 210, 250}, {190, 200, 250},
      {175, 180, 250}, {160, 165, 250}, {140, 145, 250}, {120, 125, 250}, {100, 100, 250}, {70, 100, 240},
      {30, 100, 230},  {0, 100, 220},   {30, 100, 200},  {80, 100, 200},  {100, 100, 200}, {150, 100, 200},
      {170, 100, 180}, {180, 100, 180}, {180, 100, 170}, {190, 100, 160}, {200, 90, 140},  {200, 80, 120},
      {200, 40, 100},  {210, 0, 90},    {210, 0, 80},    {200, 0, 60},    {180, 0, 40},    {140, 0, 0},
      {100, 0, 0},     {50, 0, 0},      {0, 0, 0}}},
}};

// The position is the map number that MapColour understands: 0 is computed, 1 to 4 select
// kTables[map - 1], and 5 is the grey ramp. Names, tables and branches must be changed together.
constexpr wchar_t const* kMapNames[COglSurface::kMaps] = {L"Standard", L"StandardHell", L"Gold",
                                                          L"Ocean",    L"Temperature",  L"Grayscale"};

// Limits the value before the cast, because converting a double outside the byte's range is
// undefined: 300.7 gives 255 and -2 gives 0.
unsigned char Byte(double value) { return static_cast<unsigned char>(std::clamp(std::trunc(value), 0.0, 255.0)); }

// trunc(value) limited to [low, high]; values that are not numbers give low.
int Index(double value, int low, int high) {
    // Written as a negation so that NaN, for which every comparison is false, also ends up here.
    if (!(value >= static_cast<double>(low)))
        return low;
    // Compared as doubles, so that a huge value never reaches the cast to int.
    if (value >= static_cast<double>(high))
        return high;
    return static_cast<int>(std::trunc(value));
}

// 1 / (ticks * step), or 0 when that is no finite positive number.
float AxisScale(int ticks, float step) {
    // Four ticks of 0.5 span 2 units and give a scale of 0.5. A scale of 0 collapses the axis to
    // one place instead of spreading infinities through the vertices.
    double const span = static_cast<double>(ticks) * static_cast<double>(step);
    return std::isfinite(span) && span > 0.0 ? static_cast<float>(1.0 / span) : 0.0F;
}

}  // namespace

// The precision is taken as given; CompileBand limits it before using it as a stride.
COglSurface::COglSurface(unsigned templateId, bool flat, int precision)
    : m_flat(flat), m_precision(precision), m_template(templateId) {}

COglSurface::~COglSurface() = default;

// The owner is not owned. Its prefix must already be set, since the settings are read here; with a
// null owner nothing is read.
void COglSurface::AttachOwner(COglManager* owner) {
    m_owner = owner;
    LookupSettings(lookup::read);
}

void COglSurface::LookupSettings(int mode) {
    CResourceSea* sea = m_owner != nullptr ? m_owner->TheSea() : nullptr;
    if (sea == nullptr)
        return;
    int displayMode = m_mode, map = m_map, precision = m_precision;
    float transparency = m_transparency;
    // The keys are the prefix plus these suffixes, so a module named "A" whose prefix is
    // "ASurface" uses "ASurface_SurfaceMode". Changing a suffix would cut the link to settings
    // already saved.
    orbelle::LookupSettings(sea, mode, m_prefix + L"_SurfaceMode", L"%d", &displayMode);
    orbelle::LookupSettings(sea, mode, m_prefix + L"_Transparency", L"%f", &transparency);
    orbelle::LookupSettings(sea, mode, m_prefix + L"_ColorMap", L"%d", &map);
    orbelle::LookupSettings(sea, mode, m_prefix + L"_Genauigkeit", L"%d", &precision);
    if (mode == lookup::write)
        return;
    // What was read goes through the setters, so that the alpha byte follows the transparency. The
    // precision is stored directly and limited later in CompileBand.
    SetDisplayMode(displayMode);
    SetTransparency(transparency);
    SetColourMap(map);
    m_precision = precision;
}

// Percent is turned into an alpha byte: 25 gives 255 - 63.75 = 191.25, so 191. Infinite values and
// NaN count as 0, fully opaque. The byte is baked into the vertices, so a caller has to mark the
// surface dirty for it to show.
void COglSurface::SetTransparency(float percent) {
    m_transparency = std::isfinite(percent) ? std::clamp(percent, 0.0F, 100.0F) : 0.0F;
    m_alpha = static_cast<unsigned char>(std::trunc(255.0F - m_transparency * 255.0F / 100.0F));
}

// Maps a value to 0 ... 1 within the visible window: 3 with minimum 1 and scale 0.25 gives 0.5.
// Values outside are pressed to the nearer end, and NaN counts as the minimum.
float COglSurface::Normalise(float v, float minimum, float scale) {
    if (std::isnan(v))
        return 0.0F;
    float const above = std::max(v - minimum, 0.0F) * scale;
    // An infinite value times a scale of 0 is NaN, which is caught here.
    return std::isnan(above) ? 0.0F : std::min(above, 1.0F);
}

std::array<unsigned char, 4> COglSurface::MapColour(int map, float x, unsigned char alpha) {
    if (std::isnan(x))
        x = 0.0F;
    std::array<unsigned char, 4> colour{0, 0, 0, alpha};
    if (map == 0) {
        // Three overlapping ramps: blue for low values, green in the middle, red at the top. At
        // 0.5 the colour is (0, 127, 0); at 1 it is (255, 5, 40).
        double const v = x;
        int red = v > 0.666666 ? static_cast<int>(std::trunc((v - 0.666666) * 3.0 * 255.0)) : 0;
        int green = v > 0.1 && v < 0.9 ? static_cast<int>(std::trunc((v - 0.1) * 1.25 * 255.0)) : 5;
        int blue = v > 0.95  ? static_cast<int>(std::trunc((v - 0.95) * 800.0))
                   : v < 0.5 ? static_cast<int>(std::trunc(2.0 * v * 255.0))
                             : 0;
        if (red + green + blue < 5)
            blue = 5;
        colour[0] = Byte(red);
        colour[1] = Byte(green);
        colour[2] = Byte(blue);
    } else if (map >= 1 && map <= 4) {
        // High values take low table rows: 1 gives -0.5, lifted to row 1, 0.5 gives row 15, and 0
        // gives 30.5, so row 30. The lower limit of 1 keeps row 0 from being chosen.
        Rgb const& rgb = kTables[static_cast<size_t>(map - 1)]
                                [static_cast<size_t>(Index(32.0 - 31.0 * static_cast<double>(x) - 1.5, 1, 32))];
        colour[0] = rgb[0];
        colour[1] = rgb[1];
        colour[2] = rgb[2];
    } else {
        // Map numbers outside the known ones land here too and are drawn in grey.
        unsigned char const grey = Byte(static_cast<double>(x) * 255.0);
        colour[0] = colour[1] = colour[2] = grey;
    }
    return colour;
}

wchar_t const* COglSurface::MapName(int map) { return map >= 0 && map < kMaps ? kMapNames[map] : L""; }

COglSurface::Frame COglSurface::OwnerFrame() const { return m_owner != nullptr ? m_owner->SurfaceFrame() : Frame{}; }

void COglSurface::FreeRows() { m_rows.clear(); }

// Drops the old lists and rows, then binds the array by pointer without copying it; the array must
// stay alive until another SetData replaces it, since Draw reads it again. The context passed must
// be the one that holds the lists. A null array or an empty frame leaves the surface without data,
// and Draw then does nothing.
void COglSurface::SetData(COglGL* gl, CSigCurveArray* array) {
    if (gl != nullptr && !m_lists.empty())
        for (unsigned id : m_lists)
            gl->DeleteLists(id, 1);
    m_lists.clear();
    FreeRows();
    m_data = nullptr;
    m_dirty = false;
    if (array == nullptr)
        return;
    m_frame = OwnerFrame();
    int const curves = m_frame.curves;
    if (curves <= 0 || m_frame.points <= 0)
        return;
    // Without a context no lists are made, and the surface can only be drawn in immediate mode.
    if (gl != nullptr) {
        for (int band = 0; band < curves; ++band) {
            // The probe just tests whether an id in the range is still free. The id actually used
            // comes from GenLists, so ids need not be consecutive and are stored one by one.
            unsigned probe = kFirstListProbe;
            while (gl->IsList(probe) && probe <= kLastListProbe)
                ++probe;
            unsigned const id = probe > kLastListProbe ? 0U : gl->GenLists(1);
            if (id == 0) {
                // All or nothing: if one band gets no list, those made so far are given back and
                // m_data stays null.
                for (unsigned made : m_lists)
                    gl->DeleteLists(made, 1);
                m_lists.clear();
                AfxMessageBox(platform::LoadLibraryString(trivolt_text::CallListsExhausted), MB_ICONINFORMATION);
                return;
            }
            m_lists.push_back(id);
        }
    }
    // One row more than curves: with three curves, rows 0 to 3 hold curves 0, 0, 1 and 2. Band b
    // lies between rows b and b + 1. The rows stay null until BuildRow fills them.
    m_rows.resize(static_cast<size_t>(curves) + 1);
    m_data = array;
    m_dirty = true;
}

void COglSurface::MarkDirty() {
    if (m_data != nullptr)
        m_dirty = true;
}

std::vector<CGridVertex> const* COglSurface::Row(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return nullptr;
    return m_rows[static_cast<size_t>(row)].get();
}

// Must run before BuildRow and CompileBand, which use the frame, scales and limits set here.
void COglSurface::ComputeVisibleRange() {
    m_frame = OwnerFrame();
    Frame const& f = m_frame;
    int const n = f.points;
    int const k = f.curves;
    auto position = [](float offset, float step) -> double {
        // Whole steps from the start of the data: an offset of 2.5 with step 0.5 gives 5. An
        // overflowing quotient becomes plus or minus 1e9, which the callers clamp to real indices.
        double const q = static_cast<double>(offset) / static_cast<double>(step);
        return std::isfinite(q) ? std::trunc(q) : (q > 0 ? 1e9 : -1e9);
    };
    if (f.dx > 0.0F) {
        m_firstPoint =
            static_cast<int>(std::clamp(position(f.visibleXMin - f.xMin, f.dx), 0.0, static_cast<double>(n)));
        // The end is exclusive, hence the + 1. For data from 0 by 0.5 and a window from 1 to 2,
        // first is 2 and end is 5, so the points at 1, 1.5 and 2 are drawn.
        m_endPoint =
            static_cast<int>(std::clamp(position(f.xMaxWnd - f.xMin, f.dx) + 1.0, 0.0, static_cast<double>(n)));
    } else {
        m_firstPoint = 0;
        m_endPoint = n;
    }
    // Band 0 joins the first curve to its own repetition, so it is used only for a flat surface or
    // a single curve.
    m_firstBand = k == 1 || m_flat ? 0 : 1;
    if (f.dz > 0.0F) {
        m_firstBand =
            static_cast<int>(std::clamp(position(f.visibleZMin - f.zMin, f.dz), static_cast<double>(m_firstBand), 1e9));
        // The last band is inclusive. A window that ends a full step or more before the data gives
        // -1, and the loop in DrawBands then has no band to draw.
        m_lastBand = static_cast<int>(std::clamp(position(f.zMaxWnd - f.zMin, f.dz), -1.0, static_cast<double>(k - 1)));
    } else {
        m_lastBand = k - 1;
    }
    for (size_t axis = 0; axis < 3; ++axis)
        m_scale[axis] = AxisScale(f.ticks[axis], f.steps[axis]);
}

void COglSurface::BuildRow(COglGL* gl, int row) {
    if (m_data == nullptr || row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    Frame const& f = m_frame;
    int const n = f.points;
    int const k = f.curves;
    // Rows 0 and 1 both show curve 0, and curve 0 serves as its own predecessor because it has
    // none.
    int const c = row > 0 ? row - 1 : 0;
    int const p = c - 1 >= 0 ? c - 1 : c;
    CSigCurveExt const* current = m_data->Kurve(static_cast<unsigned>(c));
    CSigCurveExt const* previous = m_data->Kurve(static_cast<unsigned>(p));
    // The next curve for the normals across the curves; the last curve is its own neighbour.
    CSigCurveExt const* next = c + 1 < k ? m_data->Kurve(static_cast<unsigned>(c + 1)) : nullptr;
    auto hasData = [](CSigCurveExt const* curve) { return curve != nullptr && curve->DLen() > 0; };
    auto& slot = m_rows[static_cast<size_t>(row)];
    if (!hasData(current)) {
        // The null slot is what CompileBand reads as having no vertices for the bands that touch
        // this row.
        slot.reset();
        return;
    }
    if (!slot)
        slot = std::make_unique<std::vector<CGridVertex>>(static_cast<size_t>(n));
    else if (slot->size() != static_cast<size_t>(n))
        slot->resize(static_cast<size_t>(n));
    if (hasData(previous)) {
        // Entries 1 ... N hold the curve, 0 and N + 1 repeat the ends; never read past a row's
        // own count (missing points count as the minimum).
        auto fill = [&](CSigCurveExt const* curve) {
            std::vector<float> values(static_cast<size_t>(n) + 2, 0.0F);
            unsigned const count = std::min(curve->DLen(), static_cast<unsigned>(n));
            float const* data = const_cast<CSigCurveExt*>(curve)->FData();
            for (unsigned i = 0; i < count; ++i)
                values[i + 1] = Normalise(data[i], f.visibleYMin, m_scale[1]);
            // With n = 4 and a curve of two points a and b, the values are a, a, b, 0, 0, 0. The
            // extra entry at each end lets the loop read left and right neighbours without testing
            // for the edges.
            values[0] = values[1];
            values[static_cast<size_t>(n) + 1] = values[static_cast<size_t>(n)];
            return values;
        };
        std::vector<float> const prev = fill(previous);
        std::vector<float> const cur = fill(current);
        std::vector<float> const nxt = hasData(next) ? fill(next) : cur;
        float const sx = m_scale[0];
        float const sz = m_scale[2];
        float const z0 = (f.zMin - f.visibleZMin) * sz;
        // A single curve lies at the start of the Z window.
        float const z =
            k > 1 ? static_cast<float>(row - 1) * (f.zMax - f.zMin) * sz / static_cast<float>(k - 1) + z0 : z0;
        for (int i = 1; i <= n; ++i) {
            CGridVertex& v = (*slot)[static_cast<size_t>(i - 1)];
            auto const at = static_cast<size_t>(i);
            v.position[0] = static_cast<float>(i - 1) * f.dx * sx + (f.xMin - f.visibleXMin) * sx;
            // A flat surface has no height; the value still shows in the colour and in the x part
            // of the normal.
            v.position[1] = m_flat ? 0.0F : cur[at];
            v.position[2] = z;
            v.previous = m_flat ? 0.0F : prev[at];
            v.next = m_flat ? 0.0F : nxt[at];
            v.left = cur[at - 1];
            v.right = cur[at + 1];
            float const nx = -2.0F * (v.right - v.left);
            // The constant 4 keeps the length at 4 or more, so the divisions below never meet a
            // zero. With left 0.2, right 0.6 and equal neighbours across, the normal is about
            // (-0.196, 0.981, 0).
            float const ny = 4.0F;
            float const nz = -2.0F * (v.next - v.previous);
            float const length = std::sqrt(nx * nx + ny * ny + nz * nz);
            v.normal[0] = nx / length;
            v.normal[1] = ny / length;
            v.normal[2] = nz / length;
            // The colour map and alpha are fixed in the vertex here, so changing either needs a
            // rebuild.
            std::array<unsigned char, 4> const colour = MapColour(m_map, cur[at], m_alpha);
            std::copy(colour.begin(), colour.end(), v.colour);
        }
    }
    // Row r completes band r - 1, whose lower row must already have been built; this is why Draw
    // goes through the rows in ascending order.
    if (row > 0 && gl != nullptr)
        CompileBand(*gl, row - 1, false);
}

// Emits one band, either straight into the context or recorded in the band's list. Without a list
// and outside immediate mode there is nowhere to put it.
void COglSurface::CompileBand(COglGL& gl, int band, bool immediate) {
    bool const listed = !immediate && static_cast<size_t>(band) < m_lists.size();
    if (!immediate && !listed)
        return;
    if (listed)
        gl.NewList(m_lists[static_cast<size_t>(band)]);
    std::vector<CGridVertex> const* lower = Row(band);
    std::vector<CGridVertex> const* upper = Row(band + 1);
    // The precision is the loop's stride below; a value of 0 from the settings would never let the
    // loop end.
    m_precision = std::clamp(m_precision, 1, 15);
    // A single curve is one line.
    bool const single = m_frame.curves == 1;
    COglGL::Primitive const primitive = single || m_mode == 1 ? COglGL::kLineStrip
                                        : m_mode == 2         ? COglGL::kPoints
                                                              : COglGL::kTriangleStrip;
    std::vector<CGridVertex const*> emitted;
    gl.Begin(primitive);
    if (lower != nullptr && upper != nullptr) {
        int const end = std::min(m_endPoint, static_cast<int>(std::min(lower->size(), upper->size())));
        for (int k = m_firstPoint; k < end; k += m_precision) {
            // Upper and lower vertices alternate, as a triangle strip needs. With precision 3 and
            // points 0 to 6, points 0, 3 and 6 are used.
            emitted.push_back(&(*upper)[static_cast<size_t>(k)]);
            if (!single)
                emitted.push_back(&(*lower)[static_cast<size_t>(k)]);
            for (size_t i = single ? emitted.size() - 1 : emitted.size() - 2; i < emitted.size(); ++i)
                gl.Emit(*emitted[i]);
        }
    }
    gl.End();
    if (m_normals && !emitted.empty()) {
        gl.Colour(0.0F, 1.0F, 0.0F);
        // Lighting is off so that the normals appear in plain green. When the band is being
        // listed, the switches are recorded along with the lines.
        gl.Lighting(false);
        gl.Begin(COglGL::kLines);
        for (CGridVertex const* v : emitted) {
            gl.Vertex(v->position[0], v->position[1], v->position[2]);
            gl.Vertex(v->position[0] + 0.1F * v->normal[0], v->position[1] + 0.1F * v->normal[1],
                      v->position[2] + 0.1F * v->normal[2]);
        }
        gl.End();
        gl.Lighting(true);
    }
    if (listed)
        gl.EndList();
}

void COglSurface::Draw(COglGL& gl, bool immediate) {
    if (m_data == nullptr)
        return;
    if (!immediate && m_lists.empty())
        return;
    if (m_dirty) {
        ComputeVisibleRange();
        int const k = m_frame.curves;
        // Row 0 is needed just for band 0, which is drawn in these two cases.
        if (k == 1 || m_flat)
            BuildRow(&gl, 0);
        // An immediate drawing passes null, so the rows are computed but no list is recorded: the
        // list ids belong to another context.
        for (int row = 1; row <= k; ++row)
            BuildRow(immediate ? nullptr : &gl, row);
        // A drawing in another context leaves this context's lists to be rebuilt.
        if (!immediate)
            m_dirty = false;
    }
    DrawBands(gl, immediate);
}

void COglSurface::DrawBands(COglGL& gl, bool immediate) {
    gl.SmoothShading();
    // A transparency of up to 0.1 percent is treated as opaque and drawn without blending.
    bool const blend = m_transparency > 0.1F;
    if (blend) {
        gl.ColourMaterial(true);
        gl.Blending(true);
    }
    // The lists exist for all bands, but only those inside the visible Z range are drawn.
    for (int band = m_firstBand; band <= m_lastBand; ++band) {
        if (band < 0)
            continue;
        if (immediate)
            CompileBand(gl, band, true);
        else if (static_cast<size_t>(band) < m_lists.size())
            gl.CallList(m_lists[static_cast<size_t>(band)]);
    }
    if (blend)
        gl.Blending(false);
}
