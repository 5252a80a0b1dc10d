/*
 * Keeps the latest set of usage-reporting switches, logs it in words, and offers two ready-made
 * sets.
 */
#include "platform/services/usage_reporting.h"

#include "platform/log/log.h"

namespace platform {

namespace {
const char* OnOff(bool v) {
    return v ? "on" : "off";
}
}  // namespace

void UsageReporting::Apply(const Switches& s) {
    switches_ = s;
    Log::Info(
        "engine usage reporting: initialise at start-up {}, reporting {}, performance {}, limit user "
        "tracking {}, "
        "device statistics {}",
        OnOff(s.initializeOnStartup), OnOff(s.enabled), OnOff(s.performanceReporting),
        OnOff(s.limitUserTracking), OnOff(s.deviceStatistics));
}

UsageReporting::Switches UsageReporting::AllOn() {
    // The values go by position, and the fourth is the opposite of the rest, as in AllOff;
    // reordering the members of Switches would change both sets.
    return {true, true, true, false, true};
}
UsageReporting::Switches UsageReporting::AllOff() {
    return {false, false, false, true, false};
}

}  // namespace platform
