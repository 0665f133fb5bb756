#pragma once
// The modeless dialog of a sequencer source: the regular action switched on and off with its
// timer resolution, the single action at start, "One shot" at once, and "Options" for the
// sequencer's own settings. It shows the source's fields when it opens; only Apply and OK hand
// the controls' values back, Cancel drops them. Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "can-modules/KorvidUiExport.h"

class CCanObdProbe;

class KORVIDUI_EXPORT CCanSequencerDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2001;
    enum : int {
        IdActive = 2011,
        IdOneShot = 2013,
        IdOptions = 2014,
        IdResolution = 2015,
        IdExecuteAtStart = 2016,
        IdApply = 2005
    };

    explicit CCanSequencerDlg(CCanObdProbe& source);
    ~CCanSequencerDlg() override;

    // Shown with the source's fields, or brought to the front.
    void open();
    bool opened() const { return m_open; }
    // The controls' values to the source; false when they cannot be read or the source refuses.
    bool apply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    int m_executeAtStart = 0;
    int m_active = 0;
    int m_resolution = 10;
    bool m_open = false;
    CCanObdProbe& m_source;
};
