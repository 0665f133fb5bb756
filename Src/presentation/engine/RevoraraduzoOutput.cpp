/*
 * Queues reports and hands them on later: Report posts into the helper's queue, Drain empties it
 * through a receiver, and Install routes the suite's output into Report until Uninstall.
 */
#include "presentation/engine/RevoraraduzoOutput.h"

#include "platform/core/MessageBox.h"

RevoraraduzoOutputAction RevoraraduzoOutputActionOf(int style) {
    RevoraraduzoOutputAction action;
    action.show = (style & 0x40) != 0;
    action.close = (style & 0x80) != 0;
    // The low six bits are a level beside the two window flags: 0x43 gives show, add and the
    // information icon, while 0x80 alone gives only close.
    int const rest = style & 0x3F;
    action.add = rest != 0;
    if (rest >= 4)
        action.boxIcon = MB_ICONERROR;
    else if (rest == 3)
        action.boxIcon = MB_ICONINFORMATION;
    return action;
}

CRevoraraduzoOutput::CRevoraraduzoOutput(CWnd* target, unsigned message)
    : m_queue(std::make_unique<CPrWinHelper>(target, message)) {}

CRevoraraduzoOutput::~CRevoraraduzoOutput() { Uninstall(); }

void CRevoraraduzoOutput::Install() {
    // The handler captures this, so it must be removed before the object goes; the destructor
    // calls Uninstall for that.
    PrWin::InstallOutputHandler(
        [this](PrWin::Category category, PrWin::Style style, wchar_t const* text) { Report(category, style, text); });
    m_installed = true;
}

void CRevoraraduzoOutput::Uninstall() {
    if (!m_installed)
        return;
    PrWin::UninstallOutputHandler();
    m_installed = false;
}

void CRevoraraduzoOutput::Report(PrWin::Category category, PrWin::Style style, wchar_t const* text) {
    m_queue->PostTextMessage(text, category, style);
}

int CRevoraraduzoOutput::Drain(Receiver const& receiver) {
    int count = 0;
    CPrWinHelper::Report report;
    while (m_queue->ReceiveTextMessage(report)) {
        ++count;
        // An empty receiver still empties the queue: the reports are counted and dropped.
        if (receiver)
            receiver(std::get<1>(report), std::get<2>(report), std::get<0>(report));
    }
    return count;
}
