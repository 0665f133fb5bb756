#pragma once
// The type decoders' window: the type box, and by the decoder's class its identification with
// "Auto-start", and the current and maximum counts. OK hands the values to the decoder.
// Modeless. Main thread.

#include "command-centre/type-decoders/TypeDecoders.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <memory>

class CComboBox;

class PLUVETUI_EXPORT CTypeDecoderWnd : public CPluvetModelessWnd {
public:
    static constexpr UINT kTypeTemplateId = 141;
    static constexpr UINT kIdentificationTemplateId = 149;
    static constexpr UINT kCountingTemplateId = 169;
    enum : int {
        IdType = 1166,
        IdIdentification = 1042,
        IdAutoStart = 1169,
        IdMaximum = 1200,
        IdCurrent = 1202
    };

    explicit CTypeDecoderWnd(CTypeDecoderModule& decoder);
    // The decoder's values into the controls (only while open).
    virtual void Fill();
    // Makes every entry whose text equals `text` the selection in turn: the last equal one stays.
    static void SelectComboEntry(CComboBox& box, CString const& text);

protected:
    CTypeDecoderWnd(CTypeDecoderModule& decoder, UINT templateId);
    BOOL OnInitDialog() override;
    void OnReopen() override { Fill(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

    // The type names into the box, its text kept.
    void FillTypes(int box = IdType);
    // The type box's text into the decoder.
    void TakeType();

private:
    CTypeDecoderModule& m_decoder;
    CTypeIdDecoderModule* m_identified;
    CTypeIdCntDecoderModule* m_counting;
};

// The window of the decoder's class: the type window, or the wheel windows.
PLUVETUI_EXPORT std::unique_ptr<CTypeDecoderWnd> MakeTypeDecoderWindow(CTypeDecoderModule& decoder);

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CTypeDecoderWnd* TypeDecoderWindow(CTypeDecoderModule& decoder);
