#pragma once
// CGArrayVisualizerPP, the "Schnitte" dialog of a section exporter: the plot of each section
// with its position and the automatic axes, the allowed ranges, and the text box of the value at
// the crossing. It edits a copy of the choice; OK hands it back, "Abbruch" leaves it.

#include "spectrogram-3d/ui/GArraySectionExporter.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class TRIVOLT_EXPORT CGArrayVisualizerPP : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 172;
    static constexpr int IdFirstPlot = 1084;
    static constexpr int IdXPosition = 1132;
    static constexpr int IdXMin = 1008;
    static constexpr int IdXMax = 1017;
    static constexpr int IdXUnit = 1154;
    static constexpr int IdFirstX = 1152;
    static constexpr int IdFirstY = 1157;
    static constexpr int IdSecondPlot = 1136;
    static constexpr int IdZPosition = 1134;
    static constexpr int IdZMin = 1010;
    static constexpr int IdZMax = 1019;
    static constexpr int IdZUnit = 1156;
    static constexpr int IdSecondX = 1153;
    static constexpr int IdSecondY = 1155;
    static constexpr int IdValueBox = 1086;
    static constexpr int IdOk = 1143;
    static constexpr int IdCancel = 1144;

    CGArrayVisualizerPP(CGArraySectionExporter& module, CGArraySectionExporter::SectionChoice& choice,
                        CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillCombo(int id, unsigned int kind, unsigned int noneText, CGraphMod* chosen);
    CGraphMod* Chosen(int id);
    void Enable();
    // False when a position edit holds no finite number (that position is kept).
    bool Read();

    CGArraySectionExporter& m_module;
    CGArraySectionExporter::SectionChoice& m_choice;
    CGArraySectionExporter::SectionChoice m_edit;
};
