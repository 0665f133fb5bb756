/*
 * Shows the array as a 3D surface that the mouse turns, moves and scales, with a second surface
 * for the limits. The mouse handlers only record position, keys and drag state; Viewpoint, run
 * while drawing, turns the distance since the last drawing into a change of the view. MouseMove
 * therefore asks for a redraw during a drag. Data and lost contexts go to the base class first and
 * then to the limit surface.
 */
#include "spectrogram-3d/ui/OglContainer.h"

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglAxis.h"
#include "spectrogram-3d/ui/OglFont.h"
#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/GraphMod.h"

#include "platform/ui/Icons.h"

IMPLEMENT_DYNCREATE(COglContainer, COglManager)

namespace {

// Brings an angle into 0 to 359 however far it is out: 390 becomes 30 and -10 becomes 350.
int Turn(int angle) {
    while (angle > 359)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return angle;
}

}  // namespace

COglContainer::COglContainer()
    : m_limitSurface(std::make_unique<COglSurface>(COglSurface::kLimitsTemplate, false, 9)),
      m_viewPage(std::make_unique<CGOglViewPP>()), m_axes(std::make_unique<COglAxis>(this)),
      m_font(std::make_unique<COglFont>()) {
    m_surface->SetFlat(false);
}

// An object that ends in the middle of a drag must still give back the mouse capture and the
// cursor.
COglContainer::~COglContainer() { EndDrag(); }

void COglContainer::Create(CString const& name, CModule* parent) {
    COglManager::Create(name, parent);
    m_limitSurface->SetPrefix(Name() + L"Limits");
    m_limitSurface->AttachOwner(this);
    m_viewPage->Attach(this);
}

long COglContainer::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"SetTextStr")) {
        m_title = text != nullptr ? text : L"";
        return 0;
    }
    return COglManager::ProcessGMCommand(command, text);
}

int COglContainer::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*point*/) {
    // A wheel notch of 120 moves the view by -1.2 along z.
    translation[2] += static_cast<float>(-delta) / 100.0F;
    PaintWindow();
    return 1;
}

void COglContainer::OrientLiRe(int orientation) {
    COglManager::OrientLiRe(orientation);
    m_axes->SetOrientation(orientation);
}

void COglContainer::NeueSchnitte() {
    COglManager::NeueSchnitte();
    if (Window() != nullptr && Window()->GetSafeHwnd() != nullptr)
        Window()->Invalidate(FALSE);
}

void COglContainer::Ausschnitt(int mode) {
    COglManager::Ausschnitt(mode);
    if (mode != 0)
        m_limitSurface->MarkDirty();
}

void COglContainer::PlotSCA(CSigCurveArray* data, CSigCurveArray* limits) {
    COglManager::PlotSCA(data, limits);
    m_limitSurface->SetData(CurrentGL(), limits);
}

void COglContainer::EnterCrv(int index, CSigCurveExt* curve, CSigCurveExt* limit) {
    COglManager::EnterCrv(index, curve, limit);
    // The limit surface needs its array before a row can be built; curve index 0 belongs to row 1.
    if (!m_limitSurface->HasData() && DieGrenzen() != nullptr)
        m_limitSurface->SetData(CurrentGL(), DieGrenzen());
    m_limitSurface->BuildRow(CurrentGL(), index + 1);
    m_limitSurface->MarkDirty();
}

bool COglContainer::MouseMove(unsigned flags, CPoint point) {
    // Recorded without a drag too, because the button handlers ignore their own point and
    // StartDrag begins from this one.
    m_flags = flags;
    m_current = point;
    if (m_dragging && Window() != nullptr && Window()->GetSafeHwnd() != nullptr)
        Window()->Invalidate(FALSE);
    return COglManager::MouseMove(flags, point);
}

void COglContainer::StartDrag(bool right) {
    m_dragging = true;
    m_rightDrag = right;
    // Start and current point are equal, so the first drawing of a drag does not make the view
    // jump.
    m_last = m_current;
    if (Window() != nullptr && Window()->GetSafeHwnd() != nullptr)
        ::SetCapture(Window()->GetSafeHwnd());
    // ShowCursor keeps a count, so the flag pairs each hiding with exactly one showing.
    if (!m_cursorHidden) {
        ::ShowCursor(FALSE);
        m_cursorHidden = true;
    }
}

void COglContainer::EndDrag() {
    // Releases the capture only while this window holds it, leaving another window's alone.
    if (m_dragging && Window() != nullptr && Window()->GetSafeHwnd() != nullptr &&
        ::GetCapture() == Window()->GetSafeHwnd())
        ::ReleaseCapture();
    if (m_cursorHidden) {
        ::ShowCursor(TRUE);
        m_cursorHidden = false;
    }
    m_dragging = false;
    m_stopAfterUpdate = false;
    m_rightDrag = false;
}

int COglContainer::LButtonDown(unsigned /*flags*/, CPoint /*point*/) {
    // During a right drag this switches the running drag to the left button's actions without
    // starting anew.
    m_rightDrag = false;
    if (!m_dragging)
        StartDrag(false);
    return 1;
}

int COglContainer::RButtonDown(unsigned flags, CPoint /*point*/) {
    // Without Shift or Control no right drag starts.
    if ((flags & (kShift | kControl)) == 0)
        return 1;
    StartDrag(true);
    return 0;
}

int COglContainer::LButtonUp(unsigned /*flags*/, CPoint /*point*/) {
    if (m_dragging) {
        // The drag stays on until the next Viewpoint, so the movement since the last drawing still
        // counts; capture and cursor go back at once.
        m_stopAfterUpdate = true;
        if (::GetCapture() != nullptr && Window() != nullptr && ::GetCapture() == Window()->GetSafeHwnd())
            ::ReleaseCapture();
        if (m_cursorHidden) {
            ::ShowCursor(TRUE);
            m_cursorHidden = false;
        }
    }
    return 1;
}

int COglContainer::RButtonUp(unsigned flags, CPoint point) {
    m_rightDrag = m_dragging && m_rightDrag;
    int const result = LButtonUp(flags, point);
    m_rightDrag = false;
    return result;
}

void COglContainer::Viewpoint(COglGL& gl) {
    if (m_dragging) {
        int const dx = m_current.x - m_last.x;
        int const dy = m_current.y - m_last.y;
        // Moves the start point along, so that each stretch of movement is applied once however
        // often the view is drawn.
        m_last = m_current;
        bool const shift = (m_flags & kShift) != 0;
        bool const control = (m_flags & kControl) != 0;
        if (m_rightDrag) {
            // Shift moves along z, so 8 pixels down add 2; Shift with Control changes the height
            // scale. Control alone changes nothing.
            if (shift && !control)
                translation[2] += static_cast<float>(dy) / 4.0F;
            else if (shift && control)
                scale[1] = std::max(scale[1] - static_cast<float>(dy) / 2.0F, 0.0F);
        } else if (shift && !control) {
            translation[0] += static_cast<float>(dx) / 20.0F;
            translation[1] -= static_cast<float>(dy) / 20.0F;
        } else if (shift && control) {
            // The lower bound of 0 keeps a long drag from making the scale negative and mirroring
            // the surface.
            scale[0] = std::max(scale[0] + static_cast<float>(dx) / 20.0F, 0.0F);
            scale[2] = std::max(scale[2] + static_cast<float>(dy) / 20.0F, 0.0F);
        } else if (!shift && !control) {
            // One pixel is one degree: from 350, a move of 40 to the right gives 30.
            rotation[1] = Turn(rotation[1] + dx);
            rotation[0] = Turn(rotation[0] + dy);
        }
        if (m_stopAfterUpdate) {
            m_dragging = false;
            m_stopAfterUpdate = false;
            m_rightDrag = false;
        }
    }
    // Comes after the drag is worked in, so the base class and then the view page get the new
    // values.
    COglManager::Viewpoint(gl);
    UpdateView();
}

void COglContainer::Render(COglGL& gl, int immediate) {
    COglManager::Render(gl, immediate);
    m_axes->Draw(gl);
    m_limitSurface->Draw(gl, immediate != 0);
}

void COglContainer::SetDefaultFonts(COglGL& gl) { m_font->CreateFontLists(gl, L"Arial", nullptr); }

void COglContainer::ContextGone(COglGL const& gl, bool screen) {
    COglManager::ContextGone(gl, screen);
    if (screen)
        m_limitSurface->ForgetLists();
    // Done for any context, not just the screen's, as the font keeps separate lists for each.
    m_font->Forget(gl);
}

void COglContainer::TextOutW(COglGL& gl, CString const& text, float size) {
    m_font->DrawString(gl, std::wstring(static_cast<wchar_t const*>(text)), size);
}

void COglContainer::UpdateView() { m_viewPage->RefreshFromModule(); }
