/*
 * Keeps one shared list of trace entries. Record appends while tracing is on; Take moves one
 * channel's entries out and leaves the rest.
 */
#include "platform/events/event_trace.h"

namespace platform {

EventTrace& EventTrace::Get() {
    static EventTrace trace;
    return trace;
}

void EventTrace::Record(std::string_view channel, std::string_view event, std::string payload) {
    if (!enabled_) return;
    entries_.push_back({std::string(channel), std::string(event), std::move(payload)});
}

std::vector<EventTrace::Entry> EventTrace::Take(std::string_view channel) {
    std::vector<Entry> taken;
    // The predicate moves a matching entry out before it is erased.
    std::erase_if(entries_, [&](Entry& e) {
        if (e.channel != channel) return false;
        taken.push_back(std::move(e));
        return true;
    });
    return taken;
}

}  // namespace platform
