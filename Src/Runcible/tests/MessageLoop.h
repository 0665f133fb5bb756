#pragma once
// The message-loop waits of the tests live in PlatformTesting; the framework's tests still name
// them through this header.

#include "platform/testing/Waiting.h"

namespace runcible_test {

using platform::testing::Clock;
using platform::testing::PumpFor;
using platform::testing::PumpOnce;
using platform::testing::PumpUntil;

}  // namespace runcible_test
