#pragma once
// The master-wheel type decoders' windows: besides the type, per wheel position the mounted
// wheel (ID and usage cycle from the usage store), its error code and counters, and "New" and
// "Erase", which declare and remove wheels in the store. "New" asks for the wheel in a modal
// dialog of its own. Modeless. Main thread.

#include "command-centre/type-decoders/WheelDecoders.h"

#include "command-centre/ui/TypeDecoderWnd.h"

#include "platform/ui/Dialog.h"

#include "command-centre/PluvetUiExport.h"

#include <vector>

// Declares a new master wheel: its ID and usage cycle. OK cleans both texts (blanks become
// '_', ':' '.' and ';' ',') and shows them again; it refuses to close while one is empty.
class PLUVETUI_EXPORT CTypeAbrollDecoderNewDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 180;
    enum : int {
        IdId = 1067,
        IdCycle = 1068
    };

    CTypeAbrollDecoderNewDlg();
    // Runs the dialog with the plug-in's templates first.
    INT_PTR DoModal() override;

    CString m_id;
    CString m_cycle;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The controls of one wheel position.
struct CWheelControls {
    int idBox;
    int cycleBox;
    int errorCode;
    int count;
    int maximum;
    int erase;
    int declare;
};

class PLUVETUI_EXPORT CWheelDecoderWnd : public CTypeDecoderWnd {
public:
    // The boxes of every position filled from the store, and the values shown.
    void Fill() override;

protected:
    CWheelDecoderWnd(CTypeDecoderModule& decoder, UINT templateId, std::vector<CWheelControls> controls);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    virtual pluvet::WheelPosition& Position(int index) = 0;
    virtual CResourceSea* Store() = 0;
    virtual void UsageCheck() = 0;
    // The error codes and maximum counts of the edits into the positions.
    void TakeCounters();
    void WriteCounters(int index);
    // True while the window puts values into its controls.
    bool Showing() const { return m_showing; }

private:
    void FillBoxes(int index);
    void ShowValues(int index);
    void NewWheel(int index);
    void EraseWheel(int index);

    std::vector<CWheelControls> m_controls;
    bool m_showing = false;
};

// Dialog 179: the type and one master wheel.
class PLUVETUI_EXPORT CTypeAbrollDecoderWnd : public CWheelDecoderWnd {
public:
    static constexpr UINT kTemplateId = 179;
    enum : int {
        IdWheelId = 1068,
        IdCycle = 1167,
        IdErrorCode = 1069,
        IdCount = 1064,
        IdMaximum = 1065,
        IdErase = 1066,
        IdNew = 1067
    };

    explicit CTypeAbrollDecoderWnd(CTypeAbrollDecoderModule& decoder);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    pluvet::WheelPosition& Position(int) override { return m_decoder.Wheel(); }
    CResourceSea* Store() override { return m_decoder.Store(); }
    void UsageCheck() override { m_decoder.UsageCheck(); }

private:
    CTypeAbrollDecoderModule& m_decoder;
};

// Dialog 181: the type, a second type (two-type mode only) and two master wheels.
class PLUVETUI_EXPORT CTypeShaftDecoderWnd : public CWheelDecoderWnd {
public:
    static constexpr UINT kTemplateId = 181;
    static constexpr CWheelControls kWheel1{1069, 1074, 1072, 1070, 1071, 1077, 1079};
    static constexpr CWheelControls kWheel2{1080, 1078, 1073, 1075, 1076, 1068, 1081};
    enum : int {
        IdSecondType = 1167
    };

    explicit CTypeShaftDecoderWnd(CTypeShaftDecoderModule& decoder);
    void Fill() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    pluvet::WheelPosition& Position(int index) override { return m_decoder.Wheel(index + 1); }
    CResourceSea* Store() override { return m_decoder.Store(); }
    void UsageCheck() override { m_decoder.UsageCheck(); }

private:
    CTypeShaftDecoderModule& m_decoder;
};
