#pragma once
// The data side of a filter design dialog: the slider scales of frequency, order, width and
// gain, the frequency responses its plot shows, and the edits of one working filter of the raw
// filter editor with the reports they make on the editor's filter notifier. Main thread only.

#include "processing-modules/RawFilterEditor.h"

#include <vector>
#include "processing-modules/TessilExport.h"

// A slider over [lo, hi] in `steps` steps: positions lo·e to hi·e with e = steps / (hi - lo);
// logarithmic scales map the slider's values [lo, hi] onto [y0, y1] exponentially.
class TESSIL_EXPORT CDesignSliderScale {
public:
    CDesignSliderScale(float lo, float hi, int steps);
    // A logarithmic scale of values y0 to y1 over the slider's values lo to hi.
    CDesignSliderScale(float lo, float hi, int steps, float y0, float y1);

    int Minimum() const;
    int Maximum() const;
    int PageSize() const { return m_steps / 50; }
    int Position(float value) const;
    float Value(int position) const;
    bool Logarithmic() const { return m_log; }

    // The scales of the design dialogs; `rate` is the sample rate in Hz.
    static CDesignSliderScale Frequency(float interval, bool log);
    static CDesignSliderScale Order();
    static CDesignSliderScale Width();
    static CDesignSliderScale Gain();

private:
    float m_lo, m_hi;
    int m_steps;
    bool m_log = false;
    float m_y0 = 0.0f, m_y1 = 0.0f;
    double m_e;
};

// Magnitude responses in dB at 1024 frequencies from 0.5 Hz to half the sample rate
// (logarithmically or linearly spaced).
namespace filterresponse {

constexpr unsigned kPoints = 1024;

// The frequencies in Hz.
TESSIL_EXPORT std::vector<float> Frequencies(float interval, bool log);
TESSIL_EXPORT std::vector<float> Cascade(CBiquad const& cascade, float interval, bool log);
// Section i with the cascade's factor.
TESSIL_EXPORT std::vector<float> Section(CBiquad const& cascade, unsigned i, float interval, bool log);

}  // namespace filterresponse

// Text as a number the way wcstod reads it; text that is no number gives 0.
TESSIL_EXPORT float DesignNumber(CString const& text);

class TESSIL_EXPORT CFilterDesignModel {
public:
    // `sectionMode`: the sliders act on the selected section (parametric), else on section 0.
    CFilterDesignModel(CRawFilterEditor& editor, bool sectionMode, int ownSlot = -1);

    // The working filter of the key; false when there is none.
    bool SetFilter(int key);
    Filter::CFilter* Filter() const;
    int Key() const { return m_key; }
    bool SectionMode() const { return m_sectionMode; }
    void OwnSlot(int slot) { m_ownSlot = slot; }
    CRawFilterEditor& Editor() { return m_editor; }

    // -1 none, -2 several, else the one selected section.
    void Select(std::vector<unsigned> const& rows);
    int Selection() const { return m_selection; }
    // The section the sliders act on; -1 when none.
    int SectionUsed() const;
    bool FrequencyRowEnabled() const;

    // Frequency of a fixed filter, order of a speed-following one.
    float Frequency(unsigned section) const;
    void SetFrequency(unsigned section, float value);
    float Width(unsigned section) const;
    void SetWidth(unsigned section, float value);
    float Gain(unsigned section) const;
    void SetGain(unsigned section, float value);
    CDesignSliderScale FrequencyScale() const;

    void AddSection();
    // Erases the sections (indices before any erase).
    void DeleteSections(std::vector<unsigned> rows);
    void SetType(Filter::type_t type);
    void SetPolynomial(int entry);
    void ToggleActive();
    void RenameSection(unsigned section, CString const& name);

    void Recompute();
    // Definition changed: (6, key) to all but the dialog.
    void MarkChanged();
    // Parameter changed: (5, key) to all but the dialog; the live filter follows at once.
    void MarkAdiabaticallyChanged();
    // No definition change waits for Apply.
    bool Live() const;

private:
    CRawFilterEditor& m_editor;
    bool m_sectionMode;
    int m_ownSlot;
    int m_key = -1;
    int m_selection = -1;
};
