// libFuzzer target for the play-services file (--play-services). Any text must read or fail with
// a reason, without crashing; settings that read keep their latency within the documented
// range, write back, and what they write reads again to the same settings and the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PlayServicesSettings.h"

using platform::PlayServicesSettings;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayServicesSettings first;
    std::string error;
    if (!PlayServicesSettings::FromJsonText(text, first, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(first.LatencyFrames >= 0 && first.LatencyFrames <= PlayServicesSettings::kMaxLatencyFrames);
    const std::string written = first.ToJsonText();
    PlayServicesSettings second;
    Check(PlayServicesSettings::FromJsonText(written, second, error));
    Check(second == first);
    Check(second.ToJsonText() == written);
    return 0;
}
