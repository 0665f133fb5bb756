// The sequencer's stored lists over text of any bytes: what is read writes itself back as text
// that reads as the same steps, and what is refused gives a reason.

#include "can-libraries/components/Sequencer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Brenlo::ZorCanLib::Sequencer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::wstring const text(data, data + size);
    std::vector<SequenceStep> steps;
    std::wstring reason;
    if (!ParseSteps(text, steps, reason)) {
        if (reason.empty() || !steps.empty())
            std::abort();
        return 0;
    }
    if (steps.size() > kMaxSteps)
        std::abort();
    std::vector<SequenceStep> again;
    if (!ParseSteps(StepsText(steps), again, reason) || again != steps)
        std::abort();
    return 0;
}
