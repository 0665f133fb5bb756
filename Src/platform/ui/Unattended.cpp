// Unattended runs: modal dialogs answer Cancel.

#include "platform/ui/Unattended.h"

#include "platform/ui/internal/Peer.h"

#include <atomic>

namespace platform::ui {
namespace {
std::atomic<bool> g_unattended{false};
}  // namespace

void SetUnattended(bool unattended) { g_unattended = unattended; }

bool Unattended() { return g_unattended; }

bool RunsHeadless() { return IsHeadless(); }

}  // namespace platform::ui
