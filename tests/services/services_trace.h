#pragma once

#include "platform/events/event_trace.h"

#include <string>
#include <vector>

namespace testing_support {

// The services board's events raised since the last call, by name, in order.
inline std::vector<std::string> ServicesEvents() {
    std::vector<std::string> names;
    for (const auto& e : platform::EventTrace::Get().Take("services")) names.push_back(e.event);
    return names;
}

struct TraceOn {
    TraceOn() {
        platform::EventTrace::Get().Clear();
        platform::EventTrace::Get().SetEnabled(true);
    }
    ~TraceOn() {
        platform::EventTrace::Get().SetEnabled(false);
        platform::EventTrace::Get().Clear();
    }
};

}  // namespace testing_support
