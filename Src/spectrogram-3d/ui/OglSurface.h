#pragma once
// COglSurface, the array of spectra as an OpenGL surface: one row of grid vertices per curve,
// coloured by amplitude through one of six colour maps, lit by per-vertex normals, one display
// list per band between two neighbouring rows. It is also the page ("Darstellung", or
// "Grenzfläche" for the limit surface) with display mode, transparency, colour map, normals and
// precision; the sheet's page for them is made per sheet and works on the surface. Main thread
// only; the owner makes its context current before every call.

#include "spectrogram-3d/ui/OglGL.h"
#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/CString.h"

#include <array>
#include <memory>
#include <vector>

class COglManager;
class CResourceSea;
class CSigCurveArray;

// A grid vertex with the values around it: previous curve, right point, next curve, left point.
struct CGridVertex : CVertex {
    float previous = -0.1F;
    float right = -0.1F;
    float next = -0.1F;
    float left = -0.1F;
};

class TRIVOLT_EXPORT COglSurface {
public:
    static constexpr unsigned kSurfaceTemplate = 136;
    static constexpr unsigned kLimitsTemplate = 142;
    static constexpr int IdTransparency = 1006;
    static constexpr int IdAreas = 1007;
    static constexpr int IdLines = 1008;
    static constexpr int IdPoints = 1009;
    static constexpr int IdNormals = 1010;
    static constexpr int IdColourMap = 1044;
    static constexpr int IdPrecision = 1075;
    static constexpr int kMaps = 6;
    static constexpr int kFirstListProbe = 300;
    static constexpr int kLastListProbe = 100000;

    // What the owner knows of the array and its visible windows.
    struct Frame {
        int points = 0;  // N
        int curves = 0;  // K
        float xMin = 0.0F, dx = 0.0F;
        float zMin = 0.0F, zMax = 0.0F, dz = 0.0F;
        float visibleXMin = 0.0F, xMaxWnd = 0.0F;
        float visibleYMin = 0.0F;
        float visibleZMin = 0.0F, zMaxWnd = 0.0F;
        std::array<int, 3> ticks{1, 1, 1};
        std::array<float, 3> steps{1.0F, 1.0F, 1.0F};
    };

    COglSurface(unsigned templateId, bool flat, int precision);
    ~COglSurface();
    COglSurface(COglSurface const&) = delete;
    COglSurface& operator=(COglSurface const&) = delete;

    void AttachOwner(COglManager* owner);
    void SetPrefix(CString const& prefix) { m_prefix = prefix; }
    CString const& Prefix() const { return m_prefix; }
    // Keys P + "_SurfaceMode", "_Transparency", "_ColorMap", "_Genauigkeit" (mode 1 or 2).
    void LookupSettings(int mode);

    // New data: lists and rows freed, K list ids taken (with a context), K + 1 empty rows.
    void SetData(COglGL* gl, CSigCurveArray* array);
    void BuildRow(COglGL* gl, int row);
    void MarkDirty();
    void Draw(COglGL& gl, bool immediate);
    void ComputeVisibleRange();
    // One band into its list, or drawn directly in immediate mode.
    void CompileBand(COglGL& gl, int band, bool immediate);
    void DrawBands(COglGL& gl, bool immediate);
    // The lists go with the context they were made in.
    void ForgetLists() { m_lists.clear(); }

    // The colour of a normalised value (0 ... 1) in a map, with the alpha.
    static std::array<unsigned char, 4> MapColour(int map, float x, unsigned char alpha);
    static wchar_t const* MapName(int map);
    // v' = min(max(v - minimum, 0) * scale, 1); values that are not numbers count as the minimum.
    static float Normalise(float v, float minimum, float scale);

    // ---- Settings and state ----
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat) { m_flat = flat; }
    int DisplayMode() const { return m_mode; }
    void SetDisplayMode(int mode) { m_mode = mode >= 0 && mode <= 2 ? mode : 0; }
    float Transparency() const { return m_transparency; }
    void SetTransparency(float percent);
    unsigned char Alpha() const { return m_alpha; }
    int ColourMap() const { return m_map; }
    void SetColourMap(int map) { m_map = map >= 0 && map < kMaps ? map : 0; }
    bool ShowNormals() const { return m_normals; }
    void SetShowNormals(bool on) { m_normals = on; }
    int Precision() const { return m_precision; }
    void SetPrecision(int precision) { m_precision = precision; }
    bool Dirty() const { return m_dirty; }
    bool HasData() const { return m_data != nullptr; }
    int FirstPoint() const { return m_firstPoint; }
    int EndPoint() const { return m_endPoint; }
    int FirstBand() const { return m_firstBand; }
    int LastBand() const { return m_lastBand; }
    std::array<float, 3> const& Scales() const { return m_scale; }
    std::vector<CGridVertex> const* Row(int row) const;
    std::vector<unsigned> const& Lists() const { return m_lists; }

    unsigned TemplateId() const { return m_template; }

private:
    void FreeRows();
    Frame OwnerFrame() const;

    COglManager* m_owner = nullptr;
    CString m_prefix;
    bool m_flat = false;
    int m_mode = 0;
    float m_transparency = 0.0F;
    unsigned char m_alpha = 255;
    int m_map = 0;
    bool m_normals = false;
    int m_precision = 1;
    bool m_dirty = false;
    CSigCurveArray* m_data = nullptr;
    Frame m_frame;
    std::vector<std::unique_ptr<std::vector<CGridVertex>>> m_rows;
    std::vector<unsigned> m_lists;
    int m_firstPoint = 0, m_endPoint = 0, m_firstBand = 0, m_lastBand = -1;
    std::array<float, 3> m_scale{};
    unsigned m_template = kSurfaceTemplate;
};
