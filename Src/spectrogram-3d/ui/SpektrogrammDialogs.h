#pragma once
// The spectrogram window's two small dialogs: the shown ranges of both axes and of the values,
// with the data ranges rounded to tidy limits and the value range found by an autoscale option
// ("Wertebereiche"), and the two numbers where the sections go ("Schnittpunkt auswählen").

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/ToolTip.h"

class TRIVOLT_EXPORT CSpektrogrammWDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 132;
    enum : int {
        IdValuesFrom = 2000,
        IdValuesTo = 2001,
        IdHorizontalFrom = 2002,
        IdHorizontalTo = 2003,
        IdVerticalFrom = 2004,
        IdVerticalTo = 2005,
        IdRoundHorizontal = 2006,
        IdRoundVertical = 2007,
        IdRoundValues = 2008,
        IdHorizontalMin = 2010,
        IdHorizontalMax = 2011,
        IdVerticalMin = 2012,
        IdVerticalMax = 2013,
        IdValuesMin = 2014,
        IdVerticalUnit = 2015,
        IdValuesMax = 2017,
        IdModeFull = 2019,
        IdModePercent = 2020,
        IdModeBelowMaximum = 2021,
        IdPercent = 2022,
        IdAmount = 2023,
        IdApply = 2024,
        IdHorizontalUnit = 1154,
        IdValuesUnit = 1156
    };
    // Who takes "Anwenden": the spectrogram window.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void ApplyRanges(CSpektrogrammWDialog& dialog) = 0;
    };

    explicit CSpektrogrammWDialog(CWnd* parent = nullptr);

    // A range of (a, b) with tidy limits: a step of 1, 1.5, 2, 3, 5 or 8 times a power of ten
    // fitting b - a, the low limit the step at or below a, the high limit the step above b (at
    // or below b for negative b).
    static void TidyRange(float a, float b, float& low, float& high);
    // The automatic values range from the data range and the autoscale option.
    void AutomaticValuesRange();

    float horizontalFrom = 0, horizontalTo = 0, verticalFrom = 0, verticalTo = 0, valuesFrom = 0, valuesTo = 0;
    float horizontalMin = 0, horizontalMax = 0, verticalMin = 0, verticalMax = 0, valuesMin = 0, valuesMax = 0;
    CString horizontalUnit, verticalUnit, valuesUnit, valuesUnitShown;
    int autoscaleMode = 0;
    float autoscaleAmount = 20.0f;
    UINT autoscalePercent = 70;
    int prefixPower = 0;
    float prefixFactor = 1.0f;
    CString prefixText;
    Owner* owner = nullptr;
    bool valuesDirty = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOK() override;

private:
    // The values range recomputed when dirty, else the controls read; false after the message
    // when the range is unsuitable or a field is no number.
    bool TakeRanges();
    void EnableAmounts();

    CToolTipCtrl m_tips;
};

class TRIVOLT_EXPORT CSpektrogrammSchnittDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 131;
    enum : int {
        IdFirstValue = 2008,
        IdSecondValue = 2010,
        IdFirstMin = 2011,
        IdFirstMax = 2012,
        IdSecondMin = 2013,
        IdSecondMax = 2014,
        IdFirstUnit = 2015,
        IdSecondUnit = 1154
    };

    explicit CSpektrogrammSchnittDialog(CWnd* parent = nullptr);

    // A number with a point for its decimals whatever the process's locale; false for a text
    // that does not begin with one.
    static bool ParseNumber(CString const& text, float& value);

    float firstMin = 0, firstMax = 0, secondMin = 0, secondMax = 0;
    CString firstUnit, secondUnit, firstText, secondText;
    // After OK: the numbers typed, or the row's minimum - 10 (outside, so the window hides that
    // section) for an empty or unreadable field.
    float firstValue = 0, secondValue = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
