/*
 * Holds the view values between the settings and the 3D module. They are read from the settings,
 * brought into range on their way to the module, and read back from it, which also updates an open
 * page and writes the settings.
 */
#include "spectrogram-3d/ui/GOglViewPP.h"

#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglPages.h"

#include "graphic-modules/SettingsLookup.h"

#include <cmath>

// The remainder keeps the sign of the angle, so negative ones get a full turn added: -30 becomes
// 330, and 725 becomes 5.
int CGOglViewPP::Degrees(int angle) {
    int const turned = angle % 360;
    return turned < 0 ? turned + 360 : turned;
}

void CGOglViewPP::Attach(COglContainer* owner) {
    m_owner = owner;
    if (owner == nullptr)
        return;
    m_sea = owner->TheSea();
    m_prefix = owner->Name();
    // Must come before ApplyToModule, which ends by writing the settings and would otherwise store
    // the old member values over them.
    LookupSettings(lookup::read);
    ApplyToModule();
}

void CGOglViewPP::LookupSettings(int mode) {
    if (m_sea == nullptr)
        return;
    std::array<float, 3> d = distortion, p = position;
    std::array<int, 3> r = rotation, l = labelPosition;
    int o = orientation;
    orbelle::LookupSettings(m_sea, mode, m_prefix + L"_3D-Scaling", L"%f %f %f", &d[0], &d[1], &d[2]);
    orbelle::LookupSettings(m_sea, mode, m_prefix + L"_3D-Viewpoint", L"%f %f %f", &p[0], &p[1], &p[2]);
    orbelle::LookupSettings(m_sea, mode, m_prefix + L"_3D-Rotation", L"%d %d %d", &r[0], &r[1], &r[2]);
    orbelle::LookupSettings(m_sea, mode, m_prefix + L"_3D-Orientation", L"%d", &o);
    orbelle::LookupSettings(m_sea, mode, m_prefix + L"_3D-AxisPosition", L"%d %d %d", &l[0], &l[1], &l[2]);
    if (mode == lookup::write)
        return;
    // Reading reduces the orientation and the label positions to 0 or 1; the numbers are taken as
    // they are and put in range by ApplyToModule.
    distortion = d;
    position = p;
    rotation = r;
    orientation = o == 0 ? 0 : 1;
    for (size_t i = 0; i < 3; ++i)
        labelPosition[i] = l[i] != 0 ? 1 : 0;
}

void CGOglViewPP::ApplyToModule() {
    if (m_owner == nullptr)
        return;
    for (size_t i = 0; i < 3; ++i) {
        m_owner->translation[i] = position[i];
        m_owner->rotation[i] = Degrees(rotation[i]);
        m_owner->scale[i] = std::fabs(distortion[i]);
        m_owner->labelPosition[i] = labelPosition[i];
    }
    m_owner->OrientLiRe(orientation);
    // Reads the corrected values back: a distortion of -2 went to the module as 2 and is now also
    // 2 here and in the settings.
    RefreshFromModule();
}

void CGOglViewPP::RefreshFromModule() {
    if (m_owner == nullptr)
        return;
    for (size_t i = 0; i < 3; ++i) {
        distortion[i] = m_owner->scale[i];
        position[i] = m_owner->translation[i];
        rotation[i] = m_owner->rotation[i];
        labelPosition[i] = m_owner->labelPosition[i];
    }
    orientation = m_owner->Orientation() == 0 ? 0 : 1;
    // An open page shows the values also after changes made with the mouse.
    if (COglViewPage* page = COglViewPage::Of(m_owner))
        page->Fill();
    LookupSettings(lookup::write);
}

void CGOglViewPP::Reset() {
    if (m_owner == nullptr)
        return;
    // The second angle depends on the orientation, which Reset itself leaves unchanged.
    m_owner->rotation = {30, orientation == 1 ? 300 : 50, 0};
    m_owner->scale = {2.0F, 2.0F, 2.0F};
    m_owner->translation = {0.0F, 0.0F, 0.0F};
    RefreshFromModule();
    m_owner->PaintWindow();
}
