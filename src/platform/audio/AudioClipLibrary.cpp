#include "platform/audio/AudioClipLibrary.h"

#include "platform/core/Assets.h"

#include <unordered_map>

namespace zv {

namespace {
// nullptr entries remember names that failed, so a missing file is reported once, not on every play.
std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& clips() {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClipLibrary::get(const std::string& name) {
    auto& c = clips();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::shared_ptr<const AudioClip> clip = AudioClip::loadWav(Assets::path("sounds/" + name + ".wav"), name);
    c.emplace(name, clip);
    return clip;
}

void AudioClipLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips()[name] = std::move(clip);
}

void AudioClipLibrary::clear() { clips().clear(); }

size_t AudioClipLibrary::size() {
    size_t n = 0;
    for (auto& [name, clip] : clips()) n += clip != nullptr;
    return n;
}

}  // namespace zv
