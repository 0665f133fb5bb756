#pragma once
// The drawing calls of a render window's OpenGL context that the surfaces, axes and fonts use.
// Only the render window speaks to OpenGL itself; tests hand the drawing code a recorder.

#include "spectrogram-3d/TrivoltExport.h"

#include <string>

// One vertex as OpenGL takes it: position, normal, colour (red, green, blue, alpha).
struct CVertex {
    float position[3] = {0.0F, 0.0F, 0.0F};
    float normal[3] = {0.0F, 1.0F, 0.0F};
    unsigned char colour[4] = {100, 100, 200, 255};
};

class TRIVOLT_EXPORT COglGL {
public:
    enum Primitive {
        kPoints,
        kLines,
        kLineStrip,
        kTriangleStrip
    };
    virtual ~COglGL() = default;

    // Display lists.
    virtual bool IsList(unsigned id) = 0;
    // Consecutive new ids (0 when none are left).
    virtual unsigned GenLists(int count) = 0;
    virtual void DeleteLists(unsigned first, int count) = 0;
    virtual void NewList(unsigned id) = 0;
    virtual void EndList() = 0;
    virtual void CallList(unsigned id) = 0;
    // One list per character from the base (16-bit codes as offsets).
    virtual void CallLists(unsigned base, std::u16string const& text) = 0;

    // Primitives.
    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Emit(CVertex const& vertex) = 0;
    virtual void Colour(float red, float green, float blue) = 0;
    virtual void Vertex(float x, float y, float z) = 0;

    // State.
    virtual void Lighting(bool on) = 0;
    virtual void SmoothShading() = 0;
    virtual void ColourMaterial(bool on) = 0;
    // On: source alpha over one minus source alpha; off: blending off, function source alpha/one.
    virtual void Blending(bool on) = 0;
    virtual void PushLightingAttributes() = 0;
    virtual void PopAttributes() = 0;
    virtual void FrontSpecular(float const rgba[4], float shininess) = 0;

    // 256 lists of the glyphs 0 ... 255 of a face (height 12, normal weight): outlines in em
    // units extruded by `extrusion` and ending in the glyph's advance, or bitmaps; 0 when the
    // font or the lists cannot be made.
    virtual unsigned OutlineFont(std::wstring const& face, float extrusion) = 0;
    virtual unsigned BitmapFont(std::wstring const& face) = 0;

    // The model-view matrix.
    virtual void LoadIdentity() = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void Rotate(float degrees, float x, float y, float z) = 0;
    virtual void Scale(float x, float y, float z) = 0;
};
