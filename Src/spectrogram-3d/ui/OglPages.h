#pragma once
// The sheet's pages of the OpenGL views, made per sheet on the module's own objects: the
// surface pages ("Darstellung", and "Grenzfläche" for the limit surface) and the 3D view's
// "Ansicht" page.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class COglContainer;
class COglManager;
class COglSurface;

class TRIVOLT_EXPORT COglSurfacePage : public CPropertyPage3d {
public:
    static constexpr int IdHint = 1076;
    COglSurfacePage(COglManager& owner, COglSurface& surface);
    // The surface's values into the controls.
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // False (the page stays) for a transparency outside 0 ... 100 or a precision outside 1 ... 15.
    BOOL OnApply() override;

private:
    COglManager& m_owner;
    COglSurface& m_surface;
};

class TRIVOLT_EXPORT COglViewPage : public CPropertyPage3d {
public:
    static constexpr int IdPosition = 1027;    // 1027 ... 1029
    static constexpr int IdRotation = 1030;    // 1030 ... 1032
    static constexpr int IdDistortion = 1033;  // 1033 ... 1035
    static constexpr int IdBottomUp = 1073;
    static constexpr int IdLeftRight = 1074;
    static constexpr int IdReset = 1036;
    static constexpr int kLabelIds[3][2] = {{1076, 1077}, {1078, 1082}, {1080, 1083}};

    explicit COglViewPage(COglContainer& owner);
    ~COglViewPage() override;
    // The page made for owner while it lives, else null.
    static COglViewPage* Of(COglContainer const* owner);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;

private:
    bool ControlsToMembers();
    COglContainer& m_owner;
};
