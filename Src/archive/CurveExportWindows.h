#pragma once
// The hook through which the window library of the archive (CairnelUi) gives the curve export
// module its plot frame, its settings dialog and its context-menu entries. Without a registered
// implementation the module has no plot (it exports no curves and says so), no dialog and no
// menu. Main thread only.

#include "platform/core/CString.h"

#include <memory>
#include "archive/CairnelExport.h"

class CExportCurvePicts;
class CMenu;
class CUnicodeFile;
class CVisDataItem;

namespace cairnel {

// The free-standing plot frame of one module with a plot view in it. The frame is made by the
// first ShowFrame; when the user closes it the next ShowFrame makes a new one. Every other call
// does nothing while there is no plot view.
class CAIRNEL_EXPORT CurveExportPlot {
public:
    virtual ~CurveExportPlot() = default;

    // Makes the frame when there is none; shows and raises it (show) or hides it. False when
    // there is no plot view to draw into.
    virtual bool ShowFrame(bool show) = 0;
    virtual void HideFrame() = 0;
    virtual void RemoveAllCurves() = 0;
    // The plot draws the item (not copied: it must live while it is shown) in the palette colour.
    virtual void AddCurve(CVisDataItem const* item, unsigned colour) = 0;
    // Axis codes 7: all; 1 x, 2 y, 4 z.
    virtual void Autoscale(int axes) = 0;
    virtual void SetScaling(int axis, double minimum, double maximum) = 0;
    virtual void SetPrintTexts(CString const& title, CString const& text1, CString const& text2) = 0;
    virtual void SetPrintTimestamp(CString const& text) = 0;
    virtual void PumpPaint() = 0;
    // The picture of the plot at the size in percent of the standard size; false with `error`.
    virtual bool ExportPicture(CString const& path, CString& error, int sizePercent) = 0;
    // The plot's curves as a chapter of the open spreadsheet document, headed by the print title.
    virtual void ExportHtml(CUnicodeFile& file) = 0;
};

class CAIRNEL_EXPORT CurveExportWindows {
public:
    virtual ~CurveExportWindows() = default;

    // The module's plot, without a frame yet; the module owns it.
    virtual std::unique_ptr<CurveExportPlot> MakePlot(CExportCurvePicts& module) = 0;
    // The settings dialog: shown modeless, or brought to the front when it is open.
    virtual void OpenSettings(CExportCurvePicts& module) = 0;
    // The module ends: its dialog goes with it.
    virtual void ForgetModule(CExportCurvePicts const& module) = 0;
    // The command id of the menu's first entry, the base of the module's context commands.
    virtual unsigned MenuBase(CMenu* menu) = 0;
    // Replaces the entry at the position; -1 appends.
    virtual void SetMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterCurveExportWindows(CurveExportWindows* windows);
CAIRNEL_EXPORT CurveExportWindows* GetCurveExportWindows();

}  // namespace cairnel
