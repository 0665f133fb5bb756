#pragma once
// The confirmation of "Revert to standard settings": what the command does and how to undo it;
// only OK lets the command go on. Cancel is the default button. Modal.

#include "platform/ui/Dialog.h"
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CRevertToDefaultsDialog : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 354;

    explicit CRevertToDefaultsDialog(CWnd* parent = nullptr) : CDialogEx(kTemplateId, parent) {}

protected:
    BOOL OnInitDialog() override;
};
