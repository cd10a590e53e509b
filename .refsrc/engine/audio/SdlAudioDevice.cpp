#include "engine/audio/SdlAudioDevice.h"

#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// About a third of a second: room for a long frame without dropping what was mixed.
constexpr size_t kRingFrames = 16384;

#ifndef __EMSCRIPTEN__
// ALSA prints every step of a failed device lookup to stderr (a machine without a sound card
// gives eight lines). SDL hands back the reason the device could not open, which we report.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
#endif
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string& error) {
#ifndef __EMSCRIPTEN__
    snd_lib_error_set_handler(&QuietAlsaErrors);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The object must exist before the callback can run; the device is opened paused.
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice(0, want.samples));
    want.userdata = self.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mix stays as it is.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    self->device_ = id;
    self->cushionFrames_ = std::max<size_t>(2 * have.samples, static_cast<size_t>(sampleRate) / 30);
    self->maxQueuedFrames_ =
        std::min(kRingFrames, self->cushionFrames_ +
                                  static_cast<size_t>(kMaxLatencySeconds * static_cast<float>(sampleRate)));
    SDL_PauseAudioDevice(id, 0);
    return self;
}

SdlAudioDevice::SdlAudioDevice(SDL_AudioDeviceID device, int bufferFrames)
    : device_(device),
      ring_(kRingFrames),
      cushionFrames_(static_cast<size_t>(2 * bufferFrames)),
      maxQueuedFrames_(kRingFrames) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Submit(const float* frames, int count) {
    if (count <= 0) return;
    const auto n = static_cast<size_t>(count);
    const size_t queued = ring_.available() + n;
    // The callback drops the stale part next time it runs, leaving the cushion.
    if (queued > maxQueuedFrames_) skipRequest_.store(queued - cushionFrames_, std::memory_order_release);
    const size_t written = ring_.Write(frames, n);
    dropped_ += static_cast<std::int64_t>(n - written);
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    float* out = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    if (const size_t skip = self->skipRequest_.exchange(0, std::memory_order_acquire); skip > 0)
        self->skipped_.fetch_add(static_cast<std::int64_t>(self->ring_.Skip(skip)),
                                 std::memory_order_relaxed);
    if (self->waitingForCushion_) {
        if (self->ring_.available() < self->cushionFrames_) {
            std::memset(stream, 0, static_cast<size_t>(length));
            return;
        }
        self->waitingForCushion_ = false;
    }
    const size_t got = self->ring_.Read(out, frames);
    if (got < frames) {
        std::memset(out + 2 * got, 0, (frames - got) * 2 * sizeof(float));
        self->waitingForCushion_ = true;
        self->underruns_.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace engine
