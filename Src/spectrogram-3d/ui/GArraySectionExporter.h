#pragma once
// CGArraySectionExporter cuts the array along both axes into curve plots of its page: the X
// section (one value per row at a fixed X position, a curve over Z) into the first plot, the Z
// section (the row nearest a fixed Z position) into the second, the limits and the further
// arrays of the presentation alongside, and the value at the crossing into a text box. Plots
// and the text box are kept by position code and bound again whenever settings are exchanged;
// one that left the page is dropped. The plots hold pointers to the section curves: the
// exporter cancels its sources before it changes or frees them. Main thread only.

#include "spectrogram-3d/ui/GArrayManager.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/SigPairsList.h"

#include <array>
#include <vector>

class CGSigCurvePlot;

class TRIVOLT_EXPORT CGArraySectionExporter : public CGArrayManager {
    DECLARE_DYNCREATE(CGArraySectionExporter)
public:
    // Position codes are kept in fields of 40 characters.
    static constexpr int kPositionCodeLength = 39;

    // The values of the section dialog.
    struct SectionChoice {
        float xPosition = 0.0F;
        float zPosition = 0.0F;
        // First plot X and Y, second plot X and Y follow the windows.
        std::array<int, 4> automatic{};
        CGSigCurvePlot* first = nullptr;
        CGSigCurvePlot* second = nullptr;
        CGraphMod* valueBox = nullptr;
    };

    CGArraySectionExporter();
    ~CGArraySectionExporter() override;

    CString ModuleName() const override { return L"ArraySectionExporter"; }
    void PreDestroy() override;
    void Save() override;
    void DrawMe(CDC* dc) override;
    void LoadSettings(CResourceSea* sea) override;
    void PostCreate() override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    // The section dialog, modal; its choice is taken when it ends with OK.
    void OnSpecial(CPoint point) override;
    virtual void NeueSchnitte();

    void WeiteresSpektrogramm(CSigCurveArray* array);
    void WeitereSpektrogrammeNeustart();
    CGSigCurvePlot* SchnittPlotZ() const { return m_secondPlot; }
    int SchnittPlotIdZ() const { return m_sources[kDataZ]; }
    void SchnittFarbenSetzen(int data, int limit, int third);
    CSigCurveExt* SchnittKurveZ() const { return m_dataZ; }
    bool ExportX() const { return m_firstPlot != nullptr; }
    bool ExportZ() const { return m_secondPlot != nullptr; }
    bool ShowSchnittX() const;
    bool ShowSchnittZ() const;

    SectionChoice LoadSectionChoice() const;
    // The dialog ended with OK.
    void ApplySectionChoice(SectionChoice const& choice);

    // ---- Read access ----
    float XSectionPosition() const { return m_xPosition; }
    float ZSectionPosition() const { return m_zPosition; }
    void SetXSectionPosition(float x) { m_xPosition = x; }
    void SetZSectionPosition(float z) { m_zPosition = z; }
    int ZSectionRow() const { return m_zRow; }
    CGSigCurvePlot* SchnittPlotX() const { return m_firstPlot; }
    CGraphMod* ValueTextBox() const { return m_valueBox; }
    std::array<int, 4> const& AutomaticAxes() const { return m_automatic; }
    CSigPairs const& DataXSection() const { return m_dataX; }
    CSigPairs const& LimitXSection() const { return m_limitX; }
    CSigCurveExt* LimitSchnittKurveZ() const { return m_limitZ; }
    int DataColour() const { return m_dataColour; }
    int LimitColour() const { return m_limitColour; }

protected:
    void NeueSchnitte(CGSigCurvePlot* first, CGSigCurvePlot* second);
    void NeuerSchnittX(CGSigCurvePlot* plot);
    void NeuerSchnittZ(CGSigCurvePlot* plot);
    void SchnittInfoAnUserSenden();
    void Informieren(int mode);
    bool Valid(CGraphMod* module) { return module != nullptr && VerifyGraphMod(0, module, 1) != 0; }
    void ForgetValueTextBox() { m_valueBox = nullptr; }
    // Automatic axes, by index of AutomaticAxes().
    int Automatic(int index) const { return m_automatic[static_cast<size_t>(index)]; }
    // A module's position code in the container's list of sub-modules ("x" for none, or when
    // there is no container), and the module of a code.
    CString PositionCode(CGraphMod* module) const;
    CGraphMod* FindByPositionCode(CString const& code) const;
    // A code read from the key, cut to its field with a report.
    CString CutCode(CString code, CString const& key) const;

private:
    enum Source {
        kDataX,
        kDataZ,
        kLimitX,
        kLimitZ
    };
    void CancelSections(CGSigCurvePlot* plot, Source data, Source limit);
    void WriteValueText();

    int m_zRow = -1;
    float m_zPosition = 0.0F;
    float m_xPosition = 0.0F;
    std::array<int, 4> m_automatic{1, 0, 1, 0};
    int m_dataColour = 0;
    int m_limitColour = 1;
    int m_thirdColour = 0;
    CGraphMod* m_valueBox = nullptr;
    CGSigCurvePlot* m_firstPlot = nullptr;
    CGSigCurvePlot* m_secondPlot = nullptr;
    CSigPairs m_limitX;
    CSigPairs m_dataX;
    // Rows of the arrays, not owned; the plot shows the module's coloured copies, so that the
    // sender's curves keep their colours.
    CSigCurveExt* m_limitZ = nullptr;
    CSigCurveExt* m_dataZ = nullptr;
    CSigCurveExt m_limitZShown;
    CSigCurveExt m_dataZShown;
    CSigCurveExt const* m_lastReported = nullptr;
    std::array<int, 4> m_sources{};
    std::vector<CSigCurveArray*> m_further;
    CSigPairsList m_pool;
};
