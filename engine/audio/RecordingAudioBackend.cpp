/*
 * Writes each request into a bounded log and imitates playback by arithmetic on a clock, with no
 * sound made. An effect stores the seconds it has left and the time it last started; whether it
 * has ended is worked out from these when asked. Ended effects are erased by later plays and
 * pauses, so the const queries test for the end themselves. Music is a path, a pause flag and a
 * volume.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/SoundFile.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
using Call = RecordingAudioBackend::Call;
using Op = RecordingAudioBackend::Op;

Call call(Op op, int id = -1, std::string path = {}) {
    Call c;
    c.op = op;
    c.id = id;
    c.path = std::move(path);
    return c;
}
} // namespace

// The director is looked up at each reading, so one created later is picked up. Without one the
// time stays 0 and an effect with a positive length does not end.
RecordingAudioBackend::RecordingAudioBackend()
    : _now([] { return Director::hasInstance() ? Director::getInstance()->getClock().now() : 0.0; }) {}

void RecordingAudioBackend::record(Call call) {
    // A full log drops its oldest call, so long runs keep the latest kMaxCalls.
    if (_calls.size() >= kMaxCalls) _calls.pop_front();
    _calls.push_back(std::move(call));
}

// With 2 seconds left since time 10, an effect has ended from 12 on. Looping and paused effects do
// not end.
bool RecordingAudioBackend::hasEnded(const Effect& e) const {
    return !e.loop && e.state == State::Playing && _now() - e.since >= e.left;
}

void RecordingAudioBackend::pruneEnded() {
    for (auto it = _effects.begin(); it != _effects.end();)
        it = hasEnded(it->second) ? _effects.erase(it) : std::next(it);
}

bool RecordingAudioBackend::isEffectActive(int id) const {
    auto it = _effects.find(id);
    return it != _effects.end() && !hasEnded(it->second);
}

std::size_t RecordingAudioBackend::activeEffectCount() const {
    std::size_t n = 0;
    for (const auto& [id, e] : _effects)
        n += !hasEnded(e);
    return n;
}

bool RecordingAudioBackend::preloadEffect(const std::string& fullPath) {
    record(call(Op::PreloadEffect, -1, fullPath));
    _preloaded.insert(fullPath);
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& fullPath) {
    record(call(Op::UnloadEffect, -1, fullPath));
    _preloaded.erase(fullPath);
}

bool RecordingAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                                       float volume) {
    Call c = call(Op::PlayEffect, id, fullPath);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.volume = volume;
    record(c);
    pruneEnded();
    // Played faster at a higher pitch, as the device does (within the pitches it resamples to).
    const float speed = pitch > 0 && pitch <= 16 ? pitch : 1.0f;
    Effect& e = _effects[id];
    e.loop = loop;
    e.left = soundFileSeconds(fullPath).value_or(0.0) / speed;
    e.since = _now();
    return true;
}

void RecordingAudioBackend::pauseEffect(int id) {
    record(call(Op::PauseEffect, id));
    auto it = _effects.find(id);
    if (it == _effects.end() || it->second.state == State::Paused) return;
    // Tested before the state changes, because a paused effect no longer counts as ended.
    if (hasEnded(it->second)) {
        _effects.erase(it);
        return;
    }
    // Started at 10 with 5 seconds left and paused at 12, it keeps 3. Resumed at 20, it ends at
    // 23.
    it->second.left -= _now() - it->second.since;
    it->second.state = State::Paused;
}

void RecordingAudioBackend::resumeEffect(int id) {
    record(call(Op::ResumeEffect, id));
    auto it = _effects.find(id);
    if (it == _effects.end() || it->second.state == State::Playing) return;
    it->second.state = State::Playing;
    it->second.since = _now();
}

void RecordingAudioBackend::stopEffect(int id) {
    record(call(Op::StopEffect, id));
    _effects.erase(id);
}

// The volume goes into the log alone; the effect's own entry does not hold one.
void RecordingAudioBackend::setEffectVolume(int id, float volume) {
    Call c = call(Op::SetEffectVolume, id);
    c.volume = volume;
    record(c);
}

bool RecordingAudioBackend::preloadMusic(const std::string& fullPath) {
    record(call(Op::PreloadMusic, -1, fullPath));
    return true;
}

// No end time is kept for music, so the clock does not end even a piece that is not looped.
bool RecordingAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    Call c = call(Op::PlayMusic, -1, fullPath);
    c.loop = loop;
    c.volume = volume;
    record(c);
    _music = fullPath;
    _musicPaused = false;
    _musicVolume = volume;
    return true;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    // The call is logged without releaseData, which changes nothing here.
    record(call(Op::StopMusic));
    _music.clear();
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    record(call(Op::PauseMusic));
    // The call is logged either way, but the flag is set only while there is music to pause.
    if (!_music.empty()) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    record(call(Op::ResumeMusic));
    _musicPaused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    Call c = call(Op::SetMusicVolume);
    c.volume = volume;
    record(c);
    _musicVolume = volume;
}

// Returns copies, oldest first, of the calls still in the log.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(Op op) const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// Leaves the output argument untouched when it returns false.
bool RecordingAudioBackend::effectState(int id, State& state) const {
    auto it = _effects.find(id);
    if (it == _effects.end() || hasEnded(it->second)) return false;
    state = it->second.state;
    return true;
}

} // namespace eng
