/*
 * Draws the grid of the diagram and the section planes in a unit cube, where each axis runs from 0
 * to 1. Draw hands over to DrawGrid, which takes tick counts, label sides and section positions
 * from the owner and lets Lines emit the vertex pairs between Begin and End. Lighting is off
 * meanwhile and on again at the end.
 */
#include "spectrogram-3d/OglAxis.h"

#include "spectrogram-3d/OglContainer.h"
#include "spectrogram-3d/OglGL.h"

#include <cmath>

// Finer steps get more decimals: 0.05 gives two, 0.5 one and 5 none. The sign of the step has no
// influence.
char const* COglAxis::LabelFormat(float step) {
    float const size = std::fabs(step);
    if (size < 0.1F)
        return "%4.2f";
    if (size < 1.0F)
        return "%4.1f";
    return "%4.0f";
}

void COglAxis::Draw(COglGL& gl) { DrawGrid(gl); }

namespace {

// Lines parallel to one axis at i / n (i = 0 ... n) along another, in a plane of the third.
// Axes 0 x, 1 y, 2 z.
void Lines(COglGL& gl, int along, int across, int plane, float at, int n) {
    // Both ends are included: n = 4 gives five lines, at 0, 0.25, 0.5, 0.75 and 1.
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
    // The section planes, halfway steps.
    gl.Colour(0.0F, 0.0F, 1.0F);
    gl.Begin(COglGL::kLines);
    if (m_owner->ShowSchnittZ()) {
        float const span = m_owner->ZMaxWnd() - m_owner->ZWindow().min;
        // Position as a fraction of the window: 150 in a window from 100 to 300 gives 0.25. An
        // empty window gives 0 instead of a division by zero.
        float const zs = span != 0.0F ? (m_owner->ZSectionPosition() - m_owner->ZWindow().min) / span : 0.0F;
        if (std::isfinite(zs)) {
            Lines(gl, 1, 0, 2, zs, 2 * tx);
            Lines(gl, 0, 1, 2, zs, 2 * ty);
        }
    }
    if (m_owner->ShowSchnittX()) {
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
