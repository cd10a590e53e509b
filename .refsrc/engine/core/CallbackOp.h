#pragma once
// The identity of the operation a callback calls, so that a registration can be removed by naming
// the same (target, operation) again instead of keeping the wrapper that was added. A member
// function is identified by its pointer; callbacks that are not member functions use a text key.
#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class CallbackOp {
public:
    CallbackOp() = default;
    CallbackOp(const std::string& key) : key_("k:" + key) {}
    CallbackOp(const char* key) : CallbackOp(std::string(key)) {}

    template <class M>
    requires std::is_member_function_pointer_v<M>
    static CallbackOp Method(M method) {
        CallbackOp op;
        op.key_ = std::string("m:") + typeid(M).name() + ":";
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        op.key_.append(bytes, sizeof(M));
        return op;
    }

    friend bool operator==(const CallbackOp&, const CallbackOp&) = default;

private:
    std::string key_;
};

}  // namespace engine
