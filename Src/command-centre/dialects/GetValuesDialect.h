#pragma once
// CVyrDecoderPluginGetValues lets the PLC read measured values of the current test from the
// default value store by the names the parameter database gives to value keys, list those
// names, end the test step, and, where the configuration allows it, write single values by name
// ("<module>-SetValueNames") and read single entries of the configuration seas
// ("<module>-LookupResourceKeys"). A window lists the names and sets the replies' decimals.
// Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "Dunmere/QtKeys.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginGetValues : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginGetValues)
public:
    // Value texts are cut to these many characters.
    static constexpr int kValueTextLimit = 999;
    static constexpr int kByNameLimit = 499;
    // "LookupResource" requests are cut to this many characters.
    static constexpr int kLookupLimit = 999;

    CVyrDecoderPluginGetValues();
    ~CVyrDecoderPluginGetValues() override;
    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    int Precision() const { return m_precision; }
    // The window's OK or Apply: a changed precision is taken, stored and the format rebuilt.
    void OnDialogNotify(int precision);
    CString const& ValueFormat() const { return m_valueFormat; }
    CString const& NumberFormat() const { return m_numberFormat; }
    CQtParamInstance& Tables() { return ParamInstance(); }

    // The value text of a named key (a row of the user-name table) in a test step at a level:
    // 1 not parameterised, 2 no value ("n.a."), 3 a value.
    int ValueText(QIdx5 const& row, int mode, int level, CString& text, int limit);

private:
    void BuildValueFormat();
    int ValueKeys();
    int ValueList(CString const& arguments);
    int ValueByName(CString const& arguments);
    int SetValueByName(CString const& arguments);
    int LookupResource(CString const& arguments);
    int CurrentMode() const;

    int m_precision = 2;
    int m_numberWidth = 4;
    CString m_valueFormat = L" %6.2f";
    CString m_numberFormat = L"%4d %s";
};
