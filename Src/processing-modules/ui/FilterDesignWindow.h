#pragma once
// The filter design dialogs of the raw filter editor: one working filter's type, sections and
// their frequencies (or orders), widths and gains, set by sliders or typed, with a response plot
// that follows the speed of an order source. CParametricFilterDesign serves parametric filters,
// CPolynomialFilterDesign Butterworth filters. Main thread only.

#include "processing-modules/FilterDesignModel.h"
#include "processing-modules/ui/ResponseBalloon.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/SliderCtrl.h"

#include "processing-modules/TessilUiExport.h"

// A slider that takes the keyboard focus when the mouse moves over it.
class TESSILUI_EXPORT CDesignSlider : public CSliderCtrl {
protected:
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class TESSILUI_EXPORT CFilterDesign : public CDialog3d, public CStandaloneFrameUser, public CFilterDesignLink {
public:
    enum : int {
        IdApply = 9,
        IdClose = 8,
        IdGainSlider = 2003,
        IdWidthSlider = 2004,
        IdFrequencySlider = 2006,
        IdSections = 2007,
        IdAdd = 2008,
        IdDelete = 2009,
        IdGainEdit = 2090,
        IdShow = 2102,
        IdType = 2137,
        IdPolynomial = 2138,
        IdLive = 2140,
        IdWidthEdit = 2141,
        IdFrequencyEdit = 2142,
        IdActive = 2143,
        IdUnit = 2206,
        IdLogX = 2209,
        IdGainLabel = 1140,
        IdWidthLabel = 1141,
        IdFrequencyLabel = 1142
    };

    CFilterDesign(CRawFilterEditor& editor, UINT templateId, bool sectionMode, unsigned kindString);
    ~CFilterDesign() override;

    void Open(int key) override;
    void Close() override;
    bool IsOpen() const override { return CDialog3d::IsOpen(); }
    void OnFilterNotice(SFilterEvent const& event) override;
    void ShowApply(bool shown, bool enabled) override;
    virtual void Refresh();
    // The type box's choice becomes the filter's type (the box lists the types from 1 on).
    virtual void ApplyType();
    virtual void OnSlider(int id);
    virtual void OnSelectionChanged();
    void OnOptionsNotice();
    void BeiFrameAbleben() override;

    CFilterDesignModel& Model() { return m_model; }
    CResponseBalloon& Plot() { return m_plot; }
    CXListCtrl& Sections() { return m_sections; }
    CSliderCtrl& FrequencySlider() { return m_frequency; }
    bool ShowingPlot() const { return m_showPlot; }
    unsigned LiveTimer() const { return m_liveTimer; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

    // Values of the section used into the rows; the slider and its edit of one quantity.
    void ShowValue(CSliderCtrl& slider, int editId, CDesignSliderScale const& scale, float value, int decimals);
    virtual void OnEditChanged(int id);
    void Recompute();
    void RefillSections();
    void UpdateLive();
    void SetShowPlot(bool show);
    void DrawPlot();
    void Changed();
    void AdiabaticallyChanged();
    void EnableRow(std::initializer_list<int> ids, bool enable);

    CFilterDesignModel m_model;
    bool m_displayed = false;
    bool m_updating = false;
    CDesignSlider m_frequency;
    CXListCtrl m_sections;
    CComboBox m_type;
    CString m_kind;
    bool m_showPlot = false;
    CResponseBalloon m_plot;
    int m_filterSlot = -1;
    int m_optionSlot = -1;
    unsigned m_liveTimer = 0;
};

class TESSILUI_EXPORT CParametricFilterDesign : public CFilterDesign {
public:
    static constexpr UINT kTemplateId = 2037;
    explicit CParametricFilterDesign(CRawFilterEditor& editor);

    void Refresh() override;
    void OnSlider(int id) override;
    void OnSelectionChanged() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEditChanged(int id) override;

private:
    void ShowRowLabels();

    CDesignSlider m_gain;
    CDesignSlider m_width;
};

class TESSILUI_EXPORT CPolynomialFilterDesign : public CFilterDesign {
public:
    static constexpr UINT kTemplateId = 2039;
    explicit CPolynomialFilterDesign(CRawFilterEditor& editor);

    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
