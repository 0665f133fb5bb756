#pragma once
// The curve export module: at the end of every test it draws each chosen quantity of the value
// store into its plot and saves it as a PNG picture, or writes one spreadsheet-readable HTML
// report of the test (properties, defect reports, single values and one chapter per curve) into
// the export folder; at every insertion it keeps that folder below its maximum size. The plot
// and the settings dialog come through the window hook (archive/CurveExportWindows.h). No wires,
// no worker: main thread only.

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"
#include "Sibrant/Clavis.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"

#include <memory>
#include <set>
#include <vector>

#include "archive/CairnelExport.h"

class CExcelFileHelper;
class CQEvValueStore;
class CResultShop;
class CUnicodeFile;

namespace cairnel {
class CurveExportPlot;
}

class CAIRNEL_EXPORT CExportCurvePicts : public CSpecialModeClient {
    DECLARE_DYNCREATE(CExportCurvePicts)
public:
    // One measured quantity to export. A key part -1 matches any value; a mode -1 repeats the
    // quantity for every test step in the HTML report.
    struct CExportItem_t {
        CClavis key{-1, -1, -1, -1, -1, -1};
        bool active = true;
        // Off: pictures take the six ranges below.
        bool autoscale = true;
        double xMin = 0, xMax = 100, yMin = 0, yMax = 100, zMin = 0, zMax = 100;
    };

    // Codes of the parts of the file base name.
    enum NamePart : int {
        NameBench = 1,
        NameType = 2,
        NameSerial = 3,
        NameTime = 4,
        NameBaseType = 6,
        NameVerdict = 7,
        NameModes = 8
    };
    enum Format : int {
        FormatPictures = 0,
        FormatHtml = 1
    };

    // The stored settings, shared by every instance (fixed keys).
    struct Settings {
        int active = 0;
        unsigned maxSizeMiB = 100;  // 0: unlimited
        int sizeStep = 10;          // 1 to 20: ten times this in percent of the standard picture
        int format = FormatHtml;
        int properties = 1;
        int defects = 0;
        CString folder = L"C:\\Outbox\\";
        std::set<int> names{NameSerial, NameTime};
    };

    // Characters of the file base name.
    static constexpr int kMaxNameChars = 259;

    CExportCurvePicts();
    ~CExportCurvePicts() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    void Lookup(lookup::mode mode) override;

    Settings& Einstellungen() { return m_settings; }
    bool Verbose() const { return m_verbose; }
    void Verbose(bool on) { m_verbose = on; }
    bool DebugMode() const { return m_debug; }
    void DebugMode(bool on) { m_debug = on; }
    CQtParamInstance const& Parameters() const { return m_instance; }

    // ---- the item list ----
    int ItemCount() const { return m_count; }
    CExportItem_t* Item(int position) const;
    // The item at the end: a fresh one with defaults, or the one left there by a removal, as it
    // is (the caller overwrites it).
    CExportItem_t* AppendItem();
    // The last item takes the removed one's place; an item not in the list changes nothing.
    void RemoveItem(CExportItem_t const* item);
    // Exchanges the items at position and position + 1.
    void SwapItems(int position);

    // ---- the exports ----
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* registration);
    // Keeps the folder's export files of the current format within the maximum size.
    void TrimFolder();
    // `ask`: in debug mode a message box after each curve lets the user stop (only where someone
    // started the export; the end of the test never waits for an answer).
    void SavePictures(bool ask);
    void WriteHtmlReport(bool ask);
    CString MakeBaseName(CString const& serial, CString const& time) const;
    // Draws the key into the plot; false when there is nothing to draw.
    bool ShowCurve(CClavis const& key);
    CString KeyText(CClavis const& key, wchar_t const* separator) const;
    // The export folder with its trailing separator, as a full path.
    CString Folder();
    cairnel::CurveExportPlot* Plot() const { return m_plot.get(); }

private:
    bool PlotReady(bool show);
    void HidePlotUnlessDebug();
    // "<saved> saved. Continue?" in debug mode; false when the user cancels.
    bool AskContinue(CString const& saved) const;
    // The second and third print texts of a key: test step with instrument, location with channel and sensor.
    void PrintTexts(CClavis const& key, CString& text1, CString& text2) const;
    void WriteTestProperties(CExcelFileHelper& writer);
    void WriteDefectReports(CExcelFileHelper& writer, CResultShop& shop);
    void WriteSingleValues(CExcelFileHelper& writer);
    // Stops early when the user says so in debug mode.
    void WriteCurveSections(CUnicodeFile& file, bool ask);
    bool WriteCurveSection(CUnicodeFile& file, CClavis const& key);
    CString ModesPart() const;
    void LookupItems(lookup::mode mode);

    CQtParamInstance m_instance;
    CQEvValueStore* m_values = nullptr;
    Settings m_settings;
    bool m_verbose = false;
    bool m_debug = false;
    std::unique_ptr<cairnel::CurveExportPlot> m_plot;
    CVisDataVector m_curve;
    CVisDataVector m_limitCurve;
    CVisDataPolygon m_polygon;
    CVisDataPolygon m_limitPolygon;
    CVisDataArray m_array;
    CVisDataGrid m_grid;
    // Items behind the count stay allocated for reuse.
    std::vector<std::unique_ptr<CExportItem_t>> m_items;
    int m_count = 0;
};
