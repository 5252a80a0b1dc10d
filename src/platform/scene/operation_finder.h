#pragma once

#include "platform/scene/fields.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Walks a component's description to find one named operation. Finding allocates nothing, so clip events and
// scheduled calls can look their operation up every time.
class OperationFinder final : public Fields {
  public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) {}

    bool found() const { return found_; }
    bool Invoke(Component& target, const OpArgument& argument) const {
        return found_ && invoker_(target, member_.data(), argument);
    }

  protected:
    void Field(const char*, void*, const FieldType&) override {}
    void Operation(const char* name, const void* member, size_t size, OpInvoker invoker) override {
        if (found_ || wanted_ != name) return;
        found_ = true;
        std::memcpy(member_.data(), member, size);
        invoker_ = invoker;
    }

  private:
    std::string_view wanted_;
    bool found_ = false;
    alignas(void*) std::array<unsigned char, kMaxMemberPointerSize> member_{};
    OpInvoker invoker_ = nullptr;
};

}  // namespace platform
