#pragma once
// The synthesizer's windows: the main window with its switch and one row per chain, the window
// of one processing chain with its steps, and the windows of a pulse and of a noise step. Edits
// reach the chains under their locks; applying marks the synthesizer modified. Main thread only.

#include "speed-and-resampling/slow-sampling/Synthesizer.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"

#include <functional>
#include <memory>
#include <vector>
#include "speed-and-resampling/VarnockUiExport.h"

// A step's window: the pulse's amplitude, width and position, or the noise's amplitude.
class VARNOCKUI_EXPORT CSynthesizerStepDlg : public CDialog3d {
public:
    static constexpr UINT kPulseTemplateId = 1042;
    static constexpr UINT kSteadyTemplateId = 2029;
    enum : int {
        IdAmplitude = 1295,
        IdWidth = 1202,
        IdPosition = 1254,
        IdApply = 1017
    };

    CSynthesizerStepDlg(CSynthesizer& synthesizer, bool pulse);
    ~CSynthesizerStepDlg() override;

    void Show(std::shared_ptr<Synthesizer::CProcessChain> chain, Synthesizer::CProcessChain::Step step);
    bool IsShown() const { return IsWindow() != FALSE; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool Apply();

    CSynthesizer& m_synthesizer;
    bool m_pulse;
    std::shared_ptr<Synthesizer::CProcessChain> m_chain;
    Synthesizer::CProcessChain::Step m_step;
};

// The step list of a chain's window: a row dragged onto another row is dropped there; the row
// under the cursor is highlighted meanwhile, and the cursor says where a drop is not possible.
class VARNOCKUI_EXPORT CSynthesizerStepList : public CXListCtrl {
public:
    std::function<void(int from, int to)> m_dropCallback;
    // The highlighted row of a drag; -1 while none.
    int DropTarget() const { return m_target; }
    // The picture of the dragged row while a drag goes on.
    CImageList const& DragImage() const { return m_dragImage; }

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Highlight(int row);
    // The dragged row's picture follows the cursor; a copy goes to the clipboard.
    void BeginDragImage(CPoint point);
    void EndDragImage();

    int m_dragged = -1;
    int m_target = -1;
    CImageList m_dragImage;
    bool m_imageShown = false;
};

class VARNOCKUI_EXPORT CSynthesizerProcessChainDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2028;
    enum : int {
        IdList = 1292,
        IdNew = 1293,
        IdDelete = 1294,
        IdApply = 1017
    };
    enum Column {
        ColumnAction = 0,
        ColumnSettings = 1
    };

    explicit CSynthesizerProcessChainDlg(CSynthesizer& synthesizer);
    ~CSynthesizerProcessChainDlg() override;

    // Shows the window for the chain, or brings it to the front with the chain's steps.
    void Show(std::shared_ptr<Synthesizer::CProcessChain> chain);
    bool IsShown() const { return IsWindow() != FALSE; }
    Synthesizer::CProcessChain const* Chain() const { return m_chain.get(); }
    CSynthesizerStepList& List() { return m_list; }
    // The rows as the list shows them.
    std::vector<Synthesizer::CProcessChain::Step> const& Rows() const { return m_rows; }
    // A dragged row dropped on another: the two rows change places.
    void SwapRows(int a, int b);
    CSynthesizerStepDlg& PulseWindow() { return m_pulse; }
    CSynthesizerStepDlg& SteadyWindow() { return m_steady; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Fill();
    void Apply();
    void EditRow(int row);

    CSynthesizer& m_synthesizer;
    std::shared_ptr<Synthesizer::CProcessChain> m_chain;
    std::vector<Synthesizer::CProcessChain::Step> m_rows;
    CSynthesizerStepList m_list;
    CComboBoxX m_new;
    CSynthesizerStepDlg m_pulse;
    CSynthesizerStepDlg m_steady;
};

class VARNOCKUI_EXPORT CSynthesizerMainDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 231;
    enum : int {
        IdActive = 1252,
        IdList = 1036,
        IdApply = 1017
    };
    enum Column {
        ColumnSignal = 0,
        ColumnActive = 1,
        ColumnAction = 2
    };

    explicit CSynthesizerMainDlg(CSynthesizer& synthesizer);
    ~CSynthesizerMainDlg() override;

    // Shows the window filled, or refills it and brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    void Fill();
    CXListCtrl& List() { return m_list; }
    // The chain of a row's signal; the chain window for the chain of a row.
    int RowSignal(int row) const;
    void EditChain(int row);
    CSynthesizerProcessChainDlg& ChainWindow() { return m_chainWindow; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A size change fits the columns to the list again.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Apply();

    CSynthesizer& m_synthesizer;
    // The chains of the rows, held while they are shown.
    std::vector<std::pair<int, std::shared_ptr<Synthesizer::CProcessChain>>> m_rows;
    CXListCtrl m_list;
    CSynthesizerProcessChainDlg m_chainWindow;
};
