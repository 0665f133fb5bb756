/*
 * Draws the grid, title, tick labels and unit names around a cube running from 0 to 1 on each
 * axis. Tick counts, value windows and texts come from the owning container, and without an owner
 * nothing is drawn. The owner's labelPosition flags pick the cube faces that carry the grid and
 * the edges where the texts stand, so grid, labels and names have to read them alike. Each text
 * row is placed inside its own pushed matrix, which keeps its turns away from the next one.
 */
#include "spectrogram-3d/ui/OglAxis.h"

#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglGL.h"

#include <cmath>
#include <cstdio>

// Goes by the size of the step without its sign, since the Y row counts downwards: -0.5 gives one
// decimal, 0.05 gives two and 20 none.
char const* COglAxis::LabelFormat(float step) {
    float const size = std::fabs(step);
    if (size < 0.1F)
        return "%4.2f";
    if (size < 1.0F)
        return "%4.1f";
    return "%4.0f";
}

void COglAxis::Draw(COglGL& gl) {
    DrawGrid(gl);
    DrawTitle(gl);
    DrawTickLabels(gl);
    DrawAxisNames(gl);
}

void COglAxis::DrawTitle(COglGL& gl) {
    if (m_owner == nullptr || m_owner->TitleText().IsEmpty())
        return;
    // Saved because the title changes colour material and specular light, which the drawing after
    // it must not inherit.
    gl.PushLightingAttributes();
    gl.ColourMaterial(true);
    float const specular[4] = {0.1F, 0.1F, 0.1F, 0.1F};
    gl.FrontSpecular(specular, 20.0F);
    gl.Colour(0.5F, 0.5F, 0.8F);
    gl.PushMatrix();
    // The title stands at y = 1.2, above the cube's top at 1. The two turns make it run in
    // opposite directions along z, hence the start at 0.9 in one case and at 0 in the other.
    if (m_orientation == 1) {
        gl.Translate(0.0F, 1.2F, 0.9F);
        gl.Rotate(90.0F, 0.0F, 1.0F, 0.0F);
    } else {
        gl.Translate(0.0F, 1.2F, 0.0F);
        gl.Rotate(-90.0F, 0.0F, 1.0F, 0.0F);
    }
    m_owner->TextOutW(gl, m_owner->TitleText(), 0.3F);
    gl.PopMatrix();
    gl.PopAttributes();
}

// The outer matrix moves on by length / n per label, while the inner one holds the label's own
// turn. With length 1, n = 5, start 0 and step 20, the labels 0, 20 ... 100 stand at 0, 0.2 ... 1.
// A negative n draws nothing. The owner is used unchecked, so the caller must have tested it.
void COglAxis::LabelRow(COglGL& gl, float length, int n, float start, float step, int flag) {
    gl.Colour(0.2F, 0.2F, 0.2F);
    gl.PushMatrix();
    char const* format = LabelFormat(step);
    for (int i = 0; i <= n; ++i) {
        gl.PushMatrix();
        if (flag != 0) {
            gl.Rotate(-90.0F, 1.0F, 0.0F, 0.0F);
            gl.Rotate(-90.0F, 0.0F, 0.0F, 1.0F);
            gl.Translate(-0.2F, 0.0F, 0.0F);
        } else {
            gl.Rotate(90.0F, 0.0F, 1.0F, 0.0F);
            gl.Rotate(-90.0F, 1.0F, 0.0F, 0.0F);
        }
        m_owner->TextOutW(gl, FormatLabel(format, start + static_cast<float>(i) * step), 0.1F);
        gl.PopMatrix();
        // With n = 0 there is a single label and no division.
        if (n > 0)
            gl.Translate(length / static_cast<float>(n), 0.0F, 0.0F);
    }
    gl.PopMatrix();
}

// The format must take exactly one double; longer text is cut to 63 characters.
CString COglAxis::FormatLabel(char const* format, float value) {
    char text[64] = {};
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return CString(text);
}

void COglAxis::DrawTickLabels(COglGL& gl) {
    if (m_owner == nullptr)
        return;
    std::array<int, 3> const& ticks = m_owner->Ticks();
    std::array<int, 3> const& f = m_owner->labelPosition;
    // Turns a row over for orientation 0. The half turn is about the row's own x axis, so the
    // labels keep their order and direction.
    auto flip = [&gl] {
        gl.Translate(0.0F, 0.0F, -0.2F);
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
    };
    gl.Lighting(false);
    // X row by (LY, LZ).
    gl.PushMatrix();
    // The row lies across from the grid face in z: with LZ = 0 the face is at z = 0 and the labels
    // are beyond z = 1. For LY = 0 and LZ = 1 no branch applies, and the row starts at the origin.
    if (f[1] == 0 && f[2] == 0) {
        gl.Translate(0.0F, 0.0F, 1.3F);
    } else if (f[1] == 1 && f[2] == 0) {
        gl.Translate(0.0F, 1.0F, 1.1F);
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
    } else if (f[1] == 1 && f[2] == 1) {
        gl.Translate(0.0F, 1.0F, -0.2F);
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
    }
    if (m_orientation == 0)
        flip();
    LabelRow(gl, 1.0F, ticks[0], m_owner->XWindow().min, m_owner->XWindow().step, f[0]);
    gl.PopMatrix();
    // Z row by (LX, LY).
    gl.PushMatrix();
    if (f[0] == 0 && f[1] == 0) {
        gl.Translate(1.1F, 0.0F, 0.0F);
    } else if (f[0] == 0 && f[1] == 1) {
        gl.Translate(1.3F, 1.0F, 0.0F);
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
    } else if (f[0] == 1 && f[1] == 0) {
        gl.Translate(-0.3F, 0.0F, 0.0F);
    } else {
        gl.Translate(-0.1F, 1.0F, 0.0F);
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
    }
    // LabelRow always steps along its x axis; this turn points that axis along z.
    gl.Rotate(-90.0F, 0.0F, 1.0F, 0.0F);
    if (m_orientation == 0)
        flip();
    LabelRow(gl, 1.0F, ticks[2], m_owner->ZWindow().min, m_owner->ZWindow().step, f[2]);
    gl.PopMatrix();
    // Y row by (LX, LZ): ty labels from the upper end downwards.
    gl.PushMatrix();
    if (f[0] == 0 && f[2] == 0) {
        gl.Translate(0.0F, 1.0F, 1.3F);
    } else if (f[0] == 0 && f[2] == 1) {
        gl.Translate(0.0F, 1.0F, 0.0F);
    } else if (f[0] == 1 && f[2] == 0) {
        gl.Translate(-0.3F, 1.0F, 0.0F);
        gl.Rotate(-90.0F, 0.0F, 1.0F, 0.0F);
    } else {
        gl.Translate(1.0F, 1.0F, -0.2F);
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
    }
    // Points the row's x axis down, so the labels start at the top of the cube.
    gl.Rotate(-90.0F, 0.0F, 0.0F, 1.0F);
    if (m_orientation == 0) {
        gl.Translate(0.0F, 0.0F, -0.2F);
        gl.Rotate(-180.0F, 1.0F, 0.0F, 0.0F);
    }
    // With ty = 5, an upper value of 100 and a step of 20, the labels 100, 80, 60, 40 and 20 stand
    // at y = 1, 0.8, 0.6, 0.4 and 0.2. The lower end gets no label.
    int const ty = ticks[1];
    // ty labels over (ty - 1) / ty: the row's n is ty - 1.
    LabelRow(gl, static_cast<float>(ty - 1) / static_cast<float>(ty), ty - 1, m_owner->YMaxWnd(),
             -m_owner->ValueWindow().step, f[1]);
    gl.PopMatrix();
    gl.Lighting(true);
}

// The branches for each name turn the cube onto itself, so one offset after them serves all four
// flag pairs. Changing a turn without its translation would move the text off its edge.
void COglAxis::DrawAxisNames(COglGL& gl) {
    if (m_owner == nullptr)
        return;
    std::array<int, 3> const& f = m_owner->labelPosition;
    constexpr float kSize = 0.15F;
    gl.Lighting(false);
    // X unit by (LY, LZ).
    gl.PushMatrix();
    if (f[1] == 1 && f[2] == 0) {
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
        gl.Translate(-1.0F, -1.0F, 0.0F);
    } else if (f[1] == 0 && f[2] == 1) {
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
        gl.Translate(-1.0F, 0.0F, -1.0F);
    } else if (f[1] == 1 && f[2] == 1) {
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
        gl.Translate(0.0F, -1.0F, -1.0F);
    }
    // Sits outside the tick labels, which reach z = 1.3. For LY = 0 and LZ = 1 the turn above
    // takes (0.4, 0, 1.5) to (0.6, 0, -0.5), the same place seen from the opposite side.
    gl.Translate(0.4F, 0.0F, 1.5F);
    if (m_orientation == 1) {
        gl.Rotate(-90.0F, 1.0F, 0.0F, 0.0F);
    } else {
        gl.Rotate(90.0F, 1.0F, 0.0F, 0.0F);
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
    }
    m_owner->TextOutW(gl, m_owner->XUnitText(), kSize);
    gl.PopMatrix();
    // The curve-axis unit by (LX, LY).
    gl.PushMatrix();
    if (f[0] == 1 && f[1] == 0) {
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
        gl.Translate(-1.0F, 0.0F, -1.0F);
    } else if (f[0] == 0 && f[1] == 1) {
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
        gl.Translate(0.0F, -1.0F, -1.0F);
    } else if (f[0] == 1 && f[1] == 1) {
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
        gl.Translate(-1.0F, -1.0F, 0.0F);
    }
    gl.Translate(1.5F, 0.0F, 0.6F);
    gl.Rotate(m_orientation == 1 ? -90.0F : 90.0F, 1.0F, 0.0F, 0.0F);
    gl.Rotate(90.0F, 0.0F, 0.0F, 1.0F);
    m_owner->TextOutW(gl, m_owner->ZUnitText(), kSize);
    gl.PopMatrix();
    // The amplitude unit by (LX, LZ).
    gl.PushMatrix();
    if (f[0] == 1 && f[2] == 0) {
        gl.Rotate(-90.0F, 0.0F, 1.0F, 0.0F);
        gl.Translate(0.0F, 0.0F, -1.0F);
    } else if (f[0] == 0 && f[2] == 1) {
        gl.Rotate(180.0F, 1.0F, 0.0F, 0.0F);
        gl.Translate(0.0F, -1.0F, -1.0F);
    } else if (f[0] == 1 && f[2] == 1) {
        gl.Rotate(180.0F, 0.0F, 1.0F, 0.0F);
        gl.Translate(-1.0F, 0.0F, -1.0F);
    }
    // With LX = 1 and LZ = 0 this point ends at (-0.5, 0.6, 0), beside the cube.
    gl.Translate(0.0F, 0.6F, 1.5F);
    if (m_orientation == 1) {
        gl.Rotate(90.0F, 0.0F, 1.0F, 0.0F);
    } else {
        gl.Rotate(-90.0F, 0.0F, 1.0F, 0.0F);
        gl.Rotate(180.0F, 0.0F, 0.0F, 1.0F);
    }
    gl.Rotate(-90.0F, 0.0F, 0.0F, 1.0F);
    m_owner->TextOutW(gl, m_owner->YUnitText(), kSize);
    gl.PopMatrix();
    gl.Lighting(true);
}

namespace {

// Lines parallel to one axis at i / n (i = 0 ... n) along another, in a plane of the third.
// Axes 0 x, 1 y, 2 z.
void Lines(COglGL& gl, int along, int across, int plane, float at, int n) {
    // Belongs between Begin(kLines) and End, where two vertices make one line. The three axis
    // numbers must differ. Along z, across x with n = 4 gives five lines at x = 0, 0.25, 0.5, 0.75
    // and 1.
    for (int i = 0; i <= n; ++i) {
        float start[3] = {0.0F, 0.0F, 0.0F};
        start[across] = static_cast<float>(i) / static_cast<float>(n);
        start[plane] = at;
        float end[3] = {start[0], start[1], start[2]};
        end[along] = 1.0F;
        gl.Vertex(start[0], start[1], start[2]);
        gl.Vertex(end[0], end[1], end[2]);
    }
}

}  // namespace

void COglAxis::DrawGrid(COglGL& gl) {
    if (m_owner == nullptr)
        return;
    std::array<int, 3> const& ticks = m_owner->Ticks();
    int const tx = ticks[0], ty = ticks[1], tz = ticks[2];
    std::array<int, 3> const& flag = m_owner->labelPosition;
    gl.Lighting(false);
    gl.Colour(0.0F, 0.0F, 0.0F);
    gl.Begin(COglGL::kLines);
    // A flag of 1 moves the grid to the far face of its axis; two crossing sets of lines form the
    // mesh on each face.
    float const y = flag[1] == 1 ? 1.0F : 0.0F;
    Lines(gl, 2, 0, 1, y, tx);
    Lines(gl, 0, 2, 1, y, tz);
    float const z = flag[2] == 1 ? 1.0F : 0.0F;
    Lines(gl, 1, 0, 2, z, tx);
    Lines(gl, 0, 1, 2, z, ty);
    float const x = flag[0] == 1 ? 1.0F : 0.0F;
    Lines(gl, 2, 1, 0, x, ty);
    Lines(gl, 1, 2, 0, x, tz);
    gl.End();
    // The planes of the sections shown in a plot, halfway steps.
    gl.Colour(0.0F, 0.0F, 1.0F);
    gl.Begin(COglGL::kLines);
    if (m_owner->ShowSchnittZ() && m_owner->ExportZ()) {
        // Brings the section's position into cube coordinates: 50 in a window from 0 to 200 gives
        // 0.25. An empty window gives 0 instead of a division by zero, and a result that is not
        // finite draws no plane.
        float const span = m_owner->ZMaxWnd() - m_owner->ZWindow().min;
        float const zs = span != 0.0F ? (m_owner->ZSectionPosition() - m_owner->ZWindow().min) / span : 0.0F;
        if (std::isfinite(zs)) {
            Lines(gl, 1, 0, 2, zs, 2 * tx);
            Lines(gl, 0, 1, 2, zs, 2 * ty);
        }
    }
    if (m_owner->ShowSchnittX() && m_owner->ExportX()) {
        float const span = m_owner->XMaxWnd() - m_owner->XWindow().min;
        float const xs = span != 0.0F ? (m_owner->XSectionPosition() - m_owner->XWindow().min) / span : 0.0F;
        if (std::isfinite(xs)) {
            Lines(gl, 2, 1, 0, xs, 2 * ty);
            Lines(gl, 1, 2, 0, xs, 2 * tz);
        }
    }
    gl.End();
    gl.Lighting(true);
}
