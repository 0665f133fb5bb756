#pragma once
// GDI+ brushes: solid, hatch, linear and path gradients, texture.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusColor.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

#include <vector>

namespace Gdiplus {

class GraphicsPath;
class Image;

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

}  // namespace Gdiplus
