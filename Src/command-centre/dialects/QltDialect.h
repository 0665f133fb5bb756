#pragma once
// CVyrDecoderPluginQLT takes the customer PLC's "SD" set-data record: a fixed-column text whose
// error codes, in three-character slots, go to the command centre as one external-error list,
// and whose value fields, configured in "SD-Data-Format", are stored as single values of the
// test step "EXT" in the default value store. Every record is answered and taken. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginQLT : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginQLT)
public:
    // A code slot is this wide, so a code has at most this many digits.
    static constexpr int kMaxCodeDigits = 3;
    // A value field is read from at most this many characters.
    static constexpr int kMaxFieldLength = 5;

    CVyrDecoderPluginQLT();
    void Create(CString const& name, CModule* parent) override;
    // The record with column rulers on the output window, then the information box.
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    int CodeCount() const { return m_codeCount; }
    int CodeDigits() const { return m_codeDigits; }
    int FirstCodePosition() const { return m_firstPosition; }
    CString const& LastRecord() const { return m_lastRecord; }

private:
    CString ErrorCodes(CString const& record) const;
    void StoreValues(CString const& record);

    int m_codeCount = 1;
    int m_codeDigits = 2;
    int m_firstPosition = 1;
    CString m_lastRecord;
};
