#pragma once
// The windows of the command-centre plug-ins, the retype dialect and the manual error code: the
// last gear shift (195), the automatic serial number (201), the retype settings and table (211),
// the test kinds by command text (215) and by severity (216), the error code by hand (209). Each
// shows its module's values when opened and hands them back on "OK" and "Apply". Main thread.

#include "command-centre/ui/DialectWnd.h"

#include "dialog-toolkit/XListCtrl.h"

#include "command-centre/PluvetUiExport.h"

#include <map>
#include <memory>

class CModule;
class CManualErrorCode;
class CCommandCenterPluginSgwEgw;
class CCommandCenterPluginAutoSerial;
class CCommandCenterPluginTestKindSelector;
class CCommandCenterPluginSeverityTestKind;
class CVyrDecoderPluginRetype;

// Opened again, the window shows its module's current values.
class PLUVETUI_EXPORT CPluginWnd : public CDialectWnd {
public:
    using CDialectWnd::CDialectWnd;

protected:
    void OnReopen() override { Refresh(); }
};

// The window of the module's class; null for a class without one.
std::unique_ptr<CDialectWnd> MakePluginWindow(CModule& module);

class PLUVETUI_EXPORT CManualErrorCodeWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 209;
    enum : int {
        IdCode = 1252,
        IdSend = 1253
    };
    explicit CManualErrorCodeWnd(CManualErrorCode& module);
    INT_PTR DoModal() override;
    bool Modal() const { return m_modal; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Closes; the field keeps its text for the next opening.
    void OnCancel() override;
    void OnOK() override {}

private:
    CManualErrorCode& m_module;
    bool m_modal = false;
};

class PLUVETUI_EXPORT CSgwEgwPluginWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 195;
    enum : int {
        IdOutName = 1251,
        IdOutParameter = 1250,
        IdInName = 1252,
        IdInParameter = 1253,
        IdSeparate = 1169
    };
    explicit CSgwEgwPluginWnd(CCommandCenterPluginSgwEgw& plugin);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CCommandCenterPluginSgwEgw& m_plugin;
};

class PLUVETUI_EXPORT CAutoSerialWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 201;
    enum : int {
        IdGenerate = 1169,
        IdExtend = 1325,
        IdWithPrefix = 1207,
        IdPrefix = 1208,
        IdDateTime = 1209,
        IdSeconds = 1210,
        IdCounter = 1211,
        IdDigits = 1212,
        IdDigitsSpin = 1213,
        IdExample0 = 1214,
        IdExample1 = 1215,
        IdExample2 = 1216,
        IdApply = 1218,
        IdResetCounter = 1221
    };
    explicit CAutoSerialWnd(CCommandCenterPluginAutoSerial& plugin);
    // The examples of the three formats.
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeValues();

    CCommandCenterPluginAutoSerial& m_plugin;
};

class PLUVETUI_EXPORT CRetypeWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 211;
    enum : int {
        IdBaseType = 1253,
        IdType = 1252,
        IdTable = 1254,
        IdReply = 1262,
        IdDismiss = 1169,
        IdOldArchive = 1258,
        IdResultText = 1250,
        IdInfoName = 1260,
        IdChangeSerial = 1265,
        IdPositionLabel = 1266,
        IdPosition = 1267,
        IdCountsFrom = 1268,
        IdOverwrite = 1269,
        IdApply = 1218,
        IdRefresh = 1264
    };
    explicit CRetypeWnd(CVyrDecoderPluginRetype& dialect);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeAndWrite();
    void EnablePosition();

    CVyrDecoderPluginRetype& m_dialect;
};

class PLUVETUI_EXPORT CTestKindWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 215;
    enum : int {
        IdDefault = 1277,
        IdList = 1278,
        IdApply = 1218,
        IdHelp = 1358
    };
    explicit CTestKindWnd(CCommandCenterPluginTestKindSelector& plugin);
    void Refresh() override;
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void Apply();

    CCommandCenterPluginTestKindSelector& m_plugin;
    CXListCtrl m_list;
    std::map<int, CString> m_kinds;
};

class PLUVETUI_EXPORT CSeverityTestKindWnd : public CPluginWnd {
public:
    static constexpr UINT kTemplateId = 216;
    enum : int {
        IdThreshold = 1280,
        IdSystemError = 1281,
        IdList = 1278,
        IdLastSeverity = 1252,
        IdLastKind = 1253,
        IdApply = 1218
    };
    explicit CSeverityTestKindWnd(CCommandCenterPluginSeverityTestKind& plugin);
    // The texts of the last test.
    void Refresh() override;
    CXListCtrl& List() { return m_list; }
    // The background of a test kind's cell.
    static COLORREF KindColour(int kind);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Close(); }

private:
    void Apply();
    void Recolour(int row);

    CCommandCenterPluginSeverityTestKind& m_plugin;
    CXListCtrl m_list;
    std::map<int, CString> m_kinds;
};
