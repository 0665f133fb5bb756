#pragma once
// "Format", the page of a date text box: the style (date, time, both, long date), the label, one
// or two lines, and either the current date or a date and time picked. The pickers are enabled
// only while the current date is not used; checking it shows the current time in both. Apply
// takes everything, the picked date and time too, and writes the box's settings at once.

#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGDateTextPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 155;
    static constexpr int IdCurrentDate = 1089, IdDate = 1319, IdTime = 1320;
    // "only date", "only time", "date + time", "only date, long": the format kinds 0 to 3.
    static constexpr int IdOnlyDate = 1067, IdOnlyTime = 1068, IdDateAndTime = 1069, IdLongDate = 1070;
    static constexpr int IdWithLabel = 1071, IdTwoLines = 1066;

    explicit CGDateTextPP(CGDateTextBox& box);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnApply() override;
    void OnOK() override;
    void OnReset() override;

    CTime DatePart() const { return m_datePart; }
    CTime TimePart() const { return m_timePart; }

private:
    void EnablePickers();
    // The four properties into the box, its settings written and the box redrawn.
    void TakeProperties();

    CGDateTextBox& m_box;
    int m_kind = 2;
    int m_withLabel = 1;
    int m_twoLines = 1;
    int m_currentDate = 1;
    CTime m_datePart;
    CTime m_timePart;
};
