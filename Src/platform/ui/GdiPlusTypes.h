#pragma once
// GDI+ (namespace Gdiplus): anti-aliased drawing with pens, brushes, paths, fonts and string
// formats on a Graphics over a window DC or a Bitmap, bitmaps with pixel access, and saving
// images through the PNG, JPEG, BMP, GIF and TIFF encoders that GetImageEncoders lists.
// Coordinates are pixels; Graphics keep the platform's pixel-centre convention (integer
// coordinates are pixel centres unless the pixel offset mode says half).

#include "platform/core/WinTypes.h"
#include "platform/ui/Gdi.h"

#include <memory>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct PLATFORMUI_EXPORT GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
#endif

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;
using GraphicsState = UINT;
using GraphicsContainer = UINT;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = 4,
    SmoothingModeAntiAlias8x8 = 5,
};
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
enum CompositingMode {
    CompositingModeSourceOver = 0,
    CompositingModeSourceCopy = 1
};
enum CompositingQuality {
    CompositingQualityInvalid = -1,
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
enum DashStyle {
    DashStyleSolid,
    DashStyleDash,
    DashStyleDot,
    DashStyleDashDot,
    DashStyleDashDotDot,
    DashStyleCustom
};
enum DashCap {
    DashCapFlat = 0,
    DashCapRound = 2,
    DashCapTriangle = 3
};
enum LineJoin {
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
    LineJoinMiterClipped = 3
};
enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
};
enum PenAlignment {
    PenAlignmentCenter = 0,
    PenAlignmentInset = 1
};
enum FillMode {
    FillModeAlternate = 0,
    FillModeWinding = 1
};
enum Unit {
    UnitWorld,
    UnitDisplay,
    UnitPixel,
    UnitPoint,
    UnitInch,
    UnitDocument,
    UnitMillimeter
};
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};
enum StringAlignment {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2
};
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};
enum HotkeyPrefix {
    HotkeyPrefixNone = 0,
    HotkeyPrefixShow = 1,
    HotkeyPrefixHide = 2
};
enum HatchStyle {
    HatchStyleHorizontal = 0,
    HatchStyleVertical = 1,
    HatchStyleForwardDiagonal = 2,
    HatchStyleBackwardDiagonal = 3,
    HatchStyleCross = 4,
    HatchStyleDiagonalCross = 5,
    HatchStyle05Percent = 6,
    HatchStyle10Percent = 7,
    HatchStyle20Percent = 8,
    HatchStyle25Percent = 9,
    HatchStyle30Percent = 10,
    HatchStyle40Percent = 11,
    HatchStyle50Percent = 12,
    HatchStyle60Percent = 13,
    HatchStyle70Percent = 14,
    HatchStyle75Percent = 15,
    HatchStyle80Percent = 16,
    HatchStyle90Percent = 17,
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
};
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};
enum WrapMode {
    WrapModeTile,
    WrapModeTileFlipX,
    WrapModeTileFlipY,
    WrapModeTileFlipXY,
    WrapModeClamp
};
enum MatrixOrder {
    MatrixOrderPrepend = 0,
    MatrixOrderAppend = 1
};
enum CombineMode {
    CombineModeReplace,
    CombineModeIntersect,
    CombineModeUnion,
    CombineModeXor,
    CombineModeExclude,
    CombineModeComplement,
};
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};
enum ImageType {
    ImageTypeUnknown = 0,
    ImageTypeBitmap = 1,
    ImageTypeMetafile = 2
};
enum ImageLockMode {
    ImageLockModeRead = 1,
    ImageLockModeWrite = 2,
    ImageLockModeUserInputBuf = 4
};
enum PathPointType {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
    PathPointTypeBezier3 = 3,
};
enum EncoderParameterValueType {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8,
};

// Pixel formats: index | bits << 8 | flags.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormatDontCare = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat4bppIndexed = 2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat8bppIndexed = 3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppRGB555 = 5 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppRGB565 = 6 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat24bppRGB = 8 | (24 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppRGB = 9 | (32 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppARGB = 10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical;
constexpr PixelFormat PixelFormat32bppPARGB = 11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI;
inline UINT GetPixelFormatSize(PixelFormat format) { return (static_cast<UINT>(format) >> 8) & 0xFF; }

// ---- Values ----

class PLATFORMUI_EXPORT Color {
public:
    Color() : Argb(0xFF000000) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetAlpha() const { return static_cast<BYTE>(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    BYTE GetRed() const { return static_cast<BYTE>(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return static_cast<BYTE>(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return static_cast<BYTE>(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    void SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (static_cast<ARGB>(a) << AlphaShift) | (static_cast<ARGB>(r) << RedShift) |
               (static_cast<ARGB>(g) << GreenShift) | (static_cast<ARGB>(b) << BlueShift);
    }

    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Red = 0xFFFF0000,
        Green = 0xFF008000,
        Lime = 0xFF00FF00,
        Blue = 0xFF0000FF,
        Yellow = 0xFFFFFF00,
        Gray = 0xFF808080,
        DarkGray = 0xFFA9A9A9,
        LightGray = 0xFFD3D3D3,
        Transparent = 0x00FFFFFF,
    };
    enum {
        AlphaShift = 24,
        RedShift = 16,
        GreenShift = 8,
        BlueShift = 0
    };

protected:
    ARGB Argb;
};

class PLATFORMUI_EXPORT SizeF {
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    REAL Width, Height;
};

class PLATFORMUI_EXPORT Size {
public:
    Size() : Width(0), Height(0) {}
    Size(INT width, INT height) : Width(width), Height(height) {}
    INT Width, Height;
};

class PLATFORMUI_EXPORT PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
    PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
    REAL X, Y;
};

class PLATFORMUI_EXPORT Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
    Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
    bool Equals(const Point& p) const { return X == p.X && Y == p.Y; }
    INT X, Y;
};

class PLATFORMUI_EXPORT RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& location, const SizeF& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* point) const { *point = PointF(X, Y); }
    void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
    void GetBounds(RectF* rect) const { *rect = *this; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointF& pt) const { return Contains(pt.X, pt.Y); }
    void Inflate(REAL dx, REAL dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(REAL dx, REAL dy) {
        X += dx;
        Y += dy;
    }
    BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    RectF* Clone() const { return new RectF(*this); }
    REAL X, Y, Width, Height;
};

class PLATFORMUI_EXPORT Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    Rect(const Point& location, const Size& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const Point& pt) const { return Contains(pt.X, pt.Y); }
    void Inflate(INT dx, INT dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(INT dx, INT dy) {
        X += dx;
        Y += dy;
    }
    BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    INT X, Y, Width, Height;
};

// An affine transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
class PLATFORMUI_EXPORT Matrix {
public:
    Matrix() : m{1, 0, 0, 1, 0, 0} {}
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m{m11, m12, m21, m22, dx, dy} {}
    Matrix* Clone() const { return new Matrix(*this); }
    Status GetElements(REAL* elements) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return m[4]; }
    REAL OffsetY() const { return m[5]; }
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(PointF* pts, INT count = 1) const;
    Status TransformPoints(Point* pts, INT count = 1) const;
    BOOL IsIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0; }
    BOOL IsInvertible() const { return m[0] * m[3] - m[1] * m[2] != 0; }
    BOOL Equals(const Matrix* matrix) const;
    Status GetLastStatus() const { return Ok; }

private:
    REAL m[6];
};

// ---- Start-up ----

using DebugEventProc = void (*)(int level, CHAR* message);
struct PLATFORMUI_EXPORT GdiplusStartupInput {
    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback), SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
    uint32_t GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);
struct PLATFORMUI_EXPORT GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};
// Counts start-ups; the library works between a start-up and its shut-down (versions 1 and 2).
PLATFORMUI_EXPORT Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                        GdiplusStartupOutput* output);
PLATFORMUI_EXPORT void GdiplusShutdown(ULONG_PTR token);

// ---- Pens and brushes ----

class PLATFORMUI_EXPORT Brush {
public:
    virtual ~Brush();
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_status; }

protected:
    explicit Brush(BrushType type) : m_type(type) {}
    BrushType m_type;
    mutable Status m_status = Ok;
};

class PLATFORMUI_EXPORT SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
    Brush* Clone() const override { return new SolidBrush(*this); }
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color) {
        m_color = color;
        return Ok;
    }

private:
    friend struct BrushAccess;
    Color m_color;
};

class PLATFORMUI_EXPORT HatchBrush : public Brush {
public:
    HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor = Color())
        : Brush(BrushTypeHatchFill), m_style(hatchStyle), m_fore(foreColor), m_back(backColor) {}
    Brush* Clone() const override { return new HatchBrush(*this); }
    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* color) const;
    Status GetBackgroundColor(Color* color) const;

private:
    friend struct BrushAccess;
    HatchStyle m_style;
    Color m_fore, m_back;
};

class PLATFORMUI_EXPORT LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    Brush* Clone() const override { return new LinearGradientBrush(*this); }

    Status SetLinearColors(const Color& color1, const Color& color2);
    Status GetLinearColors(Color* colors) const;
    Status GetRectangle(RectF* rect) const;
    // Intensity of color2 (0..1) at positions 0..1 along the gradient.
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count);
    INT GetBlendCount() const { return static_cast<INT>(m_blendFactors.size()); }
    // Preset colours at positions 0..1 (replacing the two linear colours).
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count);
    INT GetInterpolationColorCount() const { return static_cast<INT>(m_presetColors.size()); }
    Status SetGammaCorrection(BOOL useGammaCorrection) {
        m_gamma = useGammaCorrection;
        return Ok;
    }
    BOOL GetGammaCorrection() const { return m_gamma; }
    Status SetWrapMode(WrapMode wrapMode) {
        m_wrap = wrapMode;
        return Ok;
    }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);

private:
    friend struct BrushAccess;
    void InitRect(const RectF& rect, REAL angle);
    PointF m_start, m_end;
    Color m_colors[2];
    RectF m_rect;
    std::vector<REAL> m_blendFactors, m_blendPositions;
    std::vector<Color> m_presetColors;
    std::vector<REAL> m_presetPositions;
    BOOL m_gamma = FALSE;
    WrapMode m_wrap = WrapModeTile;
};

class GraphicsPath;

class PLATFORMUI_EXPORT PathGradientBrush : public Brush {
public:
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
    PathGradientBrush(const Point* points, INT count, WrapMode wrapMode = WrapModeClamp);
    explicit PathGradientBrush(const GraphicsPath* path);
    Brush* Clone() const override { return new PathGradientBrush(*this); }

    Status SetCenterColor(const Color& color) {
        m_center = color;
        return Ok;
    }
    Status GetCenterColor(Color* color) const;
    Status SetCenterPoint(const PointF& point) {
        m_centerPoint = point;
        return Ok;
    }
    Status SetCenterPoint(const Point& point) {
        return SetCenterPoint(PointF(static_cast<REAL>(point.X), static_cast<REAL>(point.Y)));
    }
    Status GetCenterPoint(PointF* point) const;
    // One colour per boundary point; fewer colours repeat the last one.
    Status SetSurroundColors(const Color* colors, INT* count);
    INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
    Status SetWrapMode(WrapMode wrapMode) {
        m_wrap = wrapMode;
        return Ok;
    }

private:
    friend struct BrushAccess;
    std::vector<PointF> m_points;
    Color m_center = Color(255, 255, 255, 255);
    PointF m_centerPoint;
    std::vector<Color> m_surround{Color(255, 255, 255, 255)};
    WrapMode m_wrap = WrapModeClamp;
};

class Image;

class PLATFORMUI_EXPORT TextureBrush : public Brush {
public:
    explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    TextureBrush(const TextureBrush& other);
    ~TextureBrush() override;
    Brush* Clone() const override { return new TextureBrush(*this); }
    Image* GetImage() const { return m_image; }

private:
    friend struct BrushAccess;
    Image* m_image;  // a copy owned by the brush
    WrapMode m_wrap;
};

class PLATFORMUI_EXPORT Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);
    ~Pen();
    Pen* Clone() const { return new Pen(*this); }

    Status SetWidth(REAL width) {
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);
    Status SetDashStyle(DashStyle dashStyle) {
        m_dashStyle = dashStyle;
        return Ok;
    }
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Dash and gap lengths in pen widths.
    Status SetDashPattern(const REAL* dashArray, INT count);
    Status SetDashOffset(REAL dashOffset) {
        m_dashOffset = dashOffset;
        return Ok;
    }
    Status SetDashCap(DashCap dashCap) {
        m_dashCap = dashCap;
        return Ok;
    }
    Status SetLineJoin(LineJoin lineJoin) {
        m_join = lineJoin;
        return Ok;
    }
    LineJoin GetLineJoin() const { return m_join; }
    Status SetMiterLimit(REAL miterLimit) {
        m_miterLimit = miterLimit;
        return Ok;
    }
    Status SetStartCap(LineCap startCap) {
        m_startCap = startCap;
        return Ok;
    }
    Status SetEndCap(LineCap endCap) {
        m_endCap = endCap;
        return Ok;
    }
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    Status SetAlignment(PenAlignment alignment) {
        m_alignment = alignment;
        return Ok;
    }
    PenAlignment GetAlignment() const { return m_alignment; }
    Status GetLastStatus() const { return Ok; }

private:
    friend struct BrushAccess;
    Color m_color;
    std::unique_ptr<Brush> m_brush;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_dashPattern;
    REAL m_dashOffset = 0;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_join = LineJoinMiter;
    REAL m_miterLimit = 10;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
    PenAlignment m_alignment = PenAlignmentCenter;
};

// ---- Text ----

class FontCollection;

class PLATFORMUI_EXPORT FontFamily {
public:
    FontFamily();
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr);
    FontFamily* Clone() const { return new FontFamily(*this); }
    Status GetFamilyName(WCHAR name[LF_FACESIZE], WORD language = 0) const;
    BOOL IsAvailable() const { return m_status == Ok; }
    Status GetLastStatus() const { return m_status; }
    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();

private:
    WCHAR m_name[LF_FACESIZE] = {};
    Status m_status = Ok;
};

class Graphics;

class PLATFORMUI_EXPORT Font {
public:
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* fontCollection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    explicit Font(HDC hdc);
    Font(HDC hdc, const LOGFONTW* logfont);
    Font(HDC hdc, HFONT hfont);
    Font* Clone() const { return new Font(*this); }

    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    Status GetFamily(FontFamily* family) const;
    // Line spacing in the graphics' units (pixels), or for a resolution in dots per inch.
    REAL GetHeight(const Graphics* graphics) const;
    REAL GetHeight(REAL dpi) const;
    Status GetLogFontW(const Graphics* g, LOGFONTW* logfontW) const;
    BOOL IsAvailable() const { return m_status == Ok; }
    Status GetLastStatus() const { return m_status; }

    // Size in pixels at 96 dpi.
    REAL PixelSize() const;
    const WCHAR* FamilyName() const { return m_family; }

private:
    void FromLogFont(const LOGFONTW& log);
    WCHAR m_family[LF_FACESIZE] = {};
    REAL m_size;
    INT m_style;
    Unit m_unit;
    Status m_status = Ok;
};

class PLATFORMUI_EXPORT StringFormat {
public:
    explicit StringFormat(INT formatFlags = 0, WORD language = 0) : m_flags(formatFlags) { (void)language; }
    StringFormat(const StringFormat* format) : StringFormat(*format) {}
    StringFormat* Clone() const { return new StringFormat(*this); }
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

    Status SetFormatFlags(INT flags) {
        m_flags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return m_flags; }
    Status SetAlignment(StringAlignment align) {
        m_align = align;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_align; }
    Status SetLineAlignment(StringAlignment align) {
        m_lineAlign = align;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    Status SetTrimming(StringTrimming trimming) {
        m_trimming = trimming;
        return Ok;
    }
    StringTrimming GetTrimming() const { return m_trimming; }
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
        m_prefix = hotkeyPrefix;
        return Ok;
    }
    HotkeyPrefix GetHotkeyPrefix() const { return m_prefix; }
    Status GetLastStatus() const { return Ok; }
    // GenericTypographic lays text out without the padding of the default format.
    bool Typographic() const { return m_typographic; }

private:
    INT m_flags;
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
    StringTrimming m_trimming = StringTrimmingCharacter;
    HotkeyPrefix m_prefix = HotkeyPrefixNone;
    bool m_typographic = false;
};

// ---- Paths ----

class PLATFORMUI_EXPORT GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fillMode(fillMode) {}
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }

    Status Reset();
    Status SetFillMode(FillMode fillmode) {
        m_fillMode = fillmode;
        return Ok;
    }
    FillMode GetFillMode() const { return m_fillMode; }
    Status StartFigure() {
        m_newFigure = true;
        return Ok;
    }
    Status CloseFigure();
    Status CloseAllFigures();
    Status AddLine(const PointF& pt1, const PointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const Point& pt1, const Point& pt2) {
        return AddLine(static_cast<REAL>(pt1.X), static_cast<REAL>(pt1.Y), static_cast<REAL>(pt2.X),
                       static_cast<REAL>(pt2.Y));
    }
    Status AddLine(INT x1, INT y1, INT x2, INT y2) {
        return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
    }
    Status AddLines(const PointF* points, INT count);
    Status AddLines(const Point* points, INT count);
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
        return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    Status AddBeziers(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status AddClosedCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddRectangles(const RectF* rects, INT count);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height) { return AddEllipse(RectF(x, y, width, height)); }
    Status AddEllipse(const Rect& rect);
    Status AddPolygon(const PointF* points, INT count);
    Status AddPolygon(const Point* points, INT count);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return AddArc(RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPath(const GraphicsPath* addingPath, BOOL connect);
    Status Transform(const Matrix* matrix);

    INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetLastPoint(PointF* lastPoint) const;
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = nullptr) const { return IsVisible(point.X, point.Y, g); }
    Status GetLastStatus() const { return Ok; }

    const std::vector<PointF>& Points() const { return m_points; }
    const std::vector<BYTE>& Types() const { return m_types; }

private:
    void AddPoint(PointF point, BYTE type);
    void Begin(PointF point);
    std::vector<PointF> m_points;
    std::vector<BYTE> m_types;
    FillMode m_fillMode;
    bool m_newFigure = true;
};

// ---- Images ----

struct PLATFORMUI_EXPORT BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    ::Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

struct PLATFORMUI_EXPORT ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

struct PLATFORMUI_EXPORT EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};
struct PLATFORMUI_EXPORT EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

// Encoder parameter: JPEG quality 0..100 (a ULONG value).
extern PLATFORMUI_EXPORT const GUID EncoderQuality;
extern PLATFORMUI_EXPORT const GUID ImageFormatBMP;
extern PLATFORMUI_EXPORT const GUID ImageFormatJPEG;
extern PLATFORMUI_EXPORT const GUID ImageFormatPNG;
extern PLATFORMUI_EXPORT const GUID ImageFormatGIF;
extern PLATFORMUI_EXPORT const GUID ImageFormatTIFF;
extern PLATFORMUI_EXPORT const GUID ImageFormatMemoryBMP;

// The encoders: count and total size of the list (records and their strings), and the list.
PLATFORMUI_EXPORT Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
PLATFORMUI_EXPORT Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

struct ImageData;

class PLATFORMUI_EXPORT Image {
public:
    explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual Image* Clone() const;

    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    ImageType GetType() const;
    Status GetRawFormat(GUID* format) const;
    REAL GetHorizontalResolution() const { return 96.0f; }
    REAL GetVerticalResolution() const { return 96.0f; }
    Status GetBounds(RectF* srcRect, Unit* srcUnit) const;
    // Writes the image through the encoder of that CLSID (see GetImageEncoders).
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status GetLastStatus() const;

    ImageData& Data() const { return *m_data; }

protected:
    Image();
    std::unique_ptr<ImageData> m_data;
    mutable Status m_status = Ok;
};

class PLATFORMUI_EXPORT Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Pixels in the caller's buffer are copied in (rows of `stride` bytes, top row first).
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(INT width, INT height, Graphics* target);
    explicit Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
    Bitmap(HBITMAP hbm, HPALETTE hpal);
    explicit Bitmap(HICON hicon);
    static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE) { return new Bitmap(filename, useIcm); }
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }
    static Bitmap* FromHICON(HICON hicon) { return new Bitmap(hicon); }
    Image* Clone() const override;
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;

    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);
    // A new GDI bitmap of the pixels, composed over the background colour.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn);
    Status GetHICON(HICON* hicon);
    Status SetResolution(REAL xdpi, REAL ydpi) {
        (void)xdpi, (void)ydpi;
        return Ok;
    }

protected:
    Bitmap() = default;
};

// ---- Regions ----

struct RegionData;

class PLATFORMUI_EXPORT Region {
public:
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const Rect& rect);
    explicit Region(const GraphicsPath* path);
    explicit Region(HRGN hRgn);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();
    Region* Clone() const { return new Region(*this); }
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const Region* region);
    Status Xor(const Region* region);
    Status Translate(REAL dx, REAL dy);
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = nullptr) const { return IsVisible(point.X, point.Y, g); }
    BOOL IsEmpty(const Graphics* g) const;
    BOOL IsInfinite(const Graphics* g) const;
    Status GetBounds(RectF* rect, const Graphics* g) const;
    Status GetLastStatus() const { return Ok; }

    RegionData& Data() const { return *m_data; }

private:
    std::unique_ptr<RegionData> m_data;
};

// ---- Graphics ----

struct GraphicsImpl;

class PLATFORMUI_EXPORT Graphics {
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    explicit Graphics(HWND hwnd, BOOL icm = FALSE);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHWND(HWND hwnd, BOOL icm = FALSE) { return new Graphics(hwnd, icm); }
    Status GetLastStatus() const;

    // A DC over the same surface (drawing of both lands together); release it before drawing
    // through the Graphics again.
    HDC GetHDC();
    void ReleaseHDC(HDC hdc);
    void Flush(int intention = 0);

    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const;
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint() const;
    Status SetCompositingMode(CompositingMode compositingMode);
    CompositingMode GetCompositingMode() const;
    Status SetCompositingQuality(CompositingQuality compositingQuality);
    Status SetInterpolationMode(InterpolationMode interpolationMode);
    InterpolationMode GetInterpolationMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode);
    PixelOffsetMode GetPixelOffsetMode() const;
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const;
    Status SetPageScale(REAL scale);
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    Status SetTransform(const Matrix* matrix);
    Status ResetTransform();
    Status GetTransform(Matrix* matrix) const;
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Status SetClip(const RectF& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode combineMode = CombineModeReplace);
    Status SetClip(HRGN hRgn, CombineMode combineMode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Rect& rect);
    Status ExcludeClip(const RectF& rect);
    Status ResetClip();
    Status GetClipBounds(RectF* rect) const;
    BOOL IsClipEmpty() const;
    BOOL IsVisible(const PointF& point) const;
    BOOL IsVisible(REAL x, REAL y) const { return IsVisible(PointF(x, y)); }

    GraphicsState Save();
    Status Restore(GraphicsState gstate);

    Status Clear(const Color& color);

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2) {
        return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
    }
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
        return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                        static_cast<REAL>(y2));
    }
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2) {
        return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
    }
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return DrawRectangle(pen, RectF(x, y, width, height));
    }
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
        return DrawRectangle(pen, Rect(x, y, width, height));
    }
    Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return FillRectangle(brush, RectF(x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
        return FillRectangle(brush, Rect(x, y, width, height));
    }
    Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
        return DrawEllipse(pen, RectF(x, y, width, height));
    }
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
        return DrawEllipse(pen, Rect(x, y, width, height));
    }
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return FillEllipse(brush, RectF(x, y, width, height));
    }
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
        return FillEllipse(brush, Rect(x, y, width, height));
    }
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return DrawArc(pen, RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
        return FillPie(brush, RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode = FillModeAlternate);
    Status DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
        return DrawBezier(pen, PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    // A cardinal spline through the points (tension 0.5 by default).
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate,
                           REAL tension = 0.5f);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         RectF* boundingBox) const;

    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const Point& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const Rect& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImage(Image* image, const RectF& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit, const void* imageAttributes = nullptr, void* callback = nullptr,
                     void* callbackData = nullptr);
    Status DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                     const void* imageAttributes = nullptr, void* callback = nullptr, void* callbackData = nullptr);
    Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit);

    GraphicsImpl& Impl() const { return *m_impl; }

private:
    std::unique_ptr<GraphicsImpl> m_impl;
};

}  // namespace Gdiplus
