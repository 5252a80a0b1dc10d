/*
 * Logs the gathered messages in order and leaves the list filled.
 */
#include "platform/scene/load_errors.h"

#include "platform/log/log.h"

namespace platform {

void LoadErrors::Report() const {
    for (const std::string& m : messages_) Log::Error("{}", m);
}

}  // namespace platform
