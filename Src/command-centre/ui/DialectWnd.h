#pragma once
// The windows of the bench dialects and small drivers: the keyword protocol's options, the
// values by name, external errors by hand, storage schemes, fixed replies, the serial entry and
// the decoder's command tester. Each is modeless and belongs to its module. Main thread.

#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/dialects/ExtErrorDialect.h"
#include "command-centre/dialects/GetValuesDialect.h"
#include "command-centre/dialects/DummyCommandsDialect.h"
#include "command-centre/dialects/StorageSchemeDialect.h"
#include "command-centre/dialects/TervanDialect.h"
#include "command-centre/drivers/EnterSerialModule.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <array>
#include <memory>

class CListCtrl;

// A module's window that shows the module's state anew when asked.
class PLUVETUI_EXPORT CDialectWnd : public CPluvetModelessWnd {
public:
    using CPluvetModelessWnd::CPluvetModelessWnd;
    virtual void Refresh() {}
};

class PLUVETUI_EXPORT CVyrDecoderPluginTervanDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 196;
    enum : int {
        IdCommand = 1028,
        IdReply = 1029
    };
    static constexpr int kOptionIds[CVyrDecoderPluginTervan::kOptions] = {1169, 1205, 1220, 1275};

    explicit CVyrDecoderPluginTervanDlg(CVyrDecoderPluginTervan& plugin);
    // The check boxes into the options, the last command and reply shown.
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakeOptions();
    CVyrDecoderPluginTervan& m_plugin;
};

class PLUVETUI_EXPORT CVyrDecoderPluginGetValuesDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 218;
    enum : int {
        IdNames = 1254,
        IdPrecision = 1252,
        IdSpin = 1286,
        IdApply = 1218
    };

    explicit CVyrDecoderPluginGetValuesDlg(CVyrDecoderPluginGetValues& plugin);
    ~CVyrDecoderPluginGetValuesDlg() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void TakePrecision();
    CVyrDecoderPluginGetValues& m_plugin;
    std::unique_ptr<CListCtrl> m_list;
};

class PLUVETUI_EXPORT CVyrDecoderPluginExtErrorDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 244;
    static constexpr int kComboIds[5] = {1336, 1339, 1342, 1345, 1348};
    static constexpr int kSendIds[5] = {1337, 1340, 1343, 1346, 1349};
    static constexpr int kClearIds[5] = {1222, 1223, 1224, 1225, 1226};
    enum : int {
        IdUseValues = 1169,
        IdValue = 1252,
        IdLimit = 1253,
        IdPosition = 1254
    };

    explicit CVyrDecoderPluginExtErrorDlg(CVyrDecoderPluginExtError& plugin);
    bool DefaultEntryPresent() const { return m_defaultEntry; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    int SelectedCode(int row);
    void SendRow(int row, bool clear);
    void Enable();
    CVyrDecoderPluginExtError& m_plugin;
    bool m_defaultEntry = false;
};

class PLUVETUI_EXPORT CVyrDecoderPluginSpeicherStrategieDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 225;
    enum : int {
        IdName = 1255,
        IdDecimal = 1252,
        IdHex = 1253,
        IdBinary = 1254,
        IdStandardChoice = 1317,
        IdStandardNumber = 1318,
        IdAutomatic = 1169,
        IdInterval = 1250,
        IdCountdown = 1251,
        IdNormal = 1310,
        IdSample = 1311,
        IdLabelling = 1322,
        IdLabel = 1323,
        IdApply = 1218
    };

    explicit CVyrDecoderPluginSpeicherStrategieDlg(CVyrDecoderPluginSpeicherStrategie& plugin);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void Apply();
    CVyrDecoderPluginSpeicherStrategie& m_plugin;
};

class PLUVETUI_EXPORT CVyrDecoderPluginDummyCmdDlg : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 222;
    enum : int {
        IdReplies = 1298,
        IdReplaceType = 1169,
        IdFixedType = 1252,
        IdSteps = 1299
    };

    explicit CVyrDecoderPluginDummyCmdDlg(CVyrDecoderPluginDummyCommands& plugin);
    ~CVyrDecoderPluginDummyCmdDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CVyrDecoderPluginDummyCommands& m_plugin;
    std::unique_ptr<CListCtrl> m_replies;
    std::unique_ptr<CListCtrl> m_steps;
};

class PLUVETUI_EXPORT CEnterSerialWnd : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 210;
    enum : int {
        IdBuildDate = 1084,
        IdNumber = 1085
    };

    explicit CEnterSerialWnd(CEnterSerialModDlg& module);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CEnterSerialModDlg& m_module;
};

class PLUVETUI_EXPORT CDecoderCommandTester : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 208;
    static constexpr int kLines = 8;
    enum : int {
        IdFreeLine = 1235,
        IdFreeGo = 1236,
        IdClear = 1244,
        IdFirstLine = 1237,
        IdFirstGo = 1222
    };

    explicit CDecoderCommandTester(CVyrDecoder& decoder);
    // Shown: brought forward; else the seven stored lines read, then shown.
    bool OpenTester();
    // The free line (0) and the prepared lines 1 to 7, as last taken from the window.
    CString const& Line(int n) const { return m_lines[static_cast<size_t>(n)]; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Take();
    void Show();
    void WriteLines();
    CVyrDecoder& m_decoder;
    std::array<CString, kLines> m_lines;
};

// The window made for a module, open or not; null when none was made.
PLUVETUI_EXPORT CDialectWnd* DialectWindow(CModule& module);
PLUVETUI_EXPORT CDecoderCommandTester* CommandTesterWindow(CVyrDecoder& decoder);
// Makes the window of the module's class; null for a class without one.
std::unique_ptr<CDialectWnd> MakeDialectWindow(CModule& module);
