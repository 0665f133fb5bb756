/*
 * Keeps the process's one maker of the wizard window in a function-local static, empty until the
 * setter swaps one in, and hands it out by reference.
 */
#include "archive-presentation/wizards/AuswerteAssistentFenster.h"

#include <utility>

namespace pellion {

namespace {
AuswerteAssistentMacher& Macher() {
    static AuswerteAssistentMacher macher;
    return macher;
}
}  // namespace

AuswerteAssistentFenster::~AuswerteAssistentFenster() = default;

AuswerteAssistentMacher SetAuswerteAssistentMacher(AuswerteAssistentMacher macher) {
    return std::exchange(Macher(), std::move(macher));
}

AuswerteAssistentMacher const& GetAuswerteAssistentMacher() { return Macher(); }

}  // namespace pellion
