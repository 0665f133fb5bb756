#pragma once
// CGDateTextBox, a text box that shows a date and/or time behind its text as a label: the time
// of drawing, or a date set by a data source or the user. Four fixed styles: date, time, date
// and time, long date; one or two lines. Dates are formatted in local time and the "C" locale.

#include "graphic-modules/GTextBox.h"

#include "platform/core/Time.h"

class ORBELLE_EXPORT CGDateTextBox : public CGTextBox {
    DECLARE_DYNCREATE(CGDateTextBox)
public:
    CGDateTextBox();
    ~CGDateTextBox() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGDateTextBox"; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void SetDialogData() override;
    void DrawMe(CDC* dc) override;

    CTime Datum() const { return m_date; }
    // Sets the date and turns the current-date flag off; no redraw.
    void DatumSetzen(CTime date);
    // Format kind, with label, two lines, current date: taken from the references when `set` is
    // non-zero, else given into them.
    void Eigenschaften(int& kind, int& withLabel, int& twoLines, int& currentDate, int set);
    // Mode 1 reads (creating missing entries), 2 writes "_Format" and "_Datum".
    void Informieren(int mode);

    // The label, the line break and the date of `date` as drawing shows them.
    CString OutputText(CTime date) const;
    // The date in the style of the format kind (kind 3 and every unknown kind the long date).
    CString DateText(CTime date) const;

private:
    int m_kind = 2;
    int m_withLabel = 1;
    int m_twoLines = 1;
    int m_currentDate = 1;
    CTime m_date;
};
