// Track playing of the animated skeleton node. Listener calls are collected
// while the tracks advance and made after the pose is set, so a listener may
// change the tracks, the listeners or the node's place in the scene.
#include "spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "base/CCConsole.h"
#include "math/CCIntConversion.h"

namespace spine {

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile,
                                                     const std::string& atlasFile, float scale) {
    // new (std::nothrow) gives null instead of throwing; a null node or one whose initWithFile
    // fails is deleted and null returned, otherwise update is scheduled for every frame and the
    // node goes to the autorelease pool.
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->initWithFile(skeletonDataFile, atlasFile, scale)) {
        node->scheduleUpdate();
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonAnimation::SkeletonAnimation() : _state(std::make_unique<spAnimationState>()) {}
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    // Keyed by the name pair, so a later call for the same pair replaces the duration; zero,
    // negative or NaN durations are stored but mixOf reads them as no mix.
    _state->mixes[{fromAnimation, toAnimation}] = duration;
}

float SkeletonAnimation::mixOf(spAnimation* from, spAnimation* to) const {
    auto it = _state->mixes.find({from->nameStorage, to->nameStorage});
    // The !(x > 0) test also turns NaN into 0, which callers take as a cut without crossfade.
    return it == _state->mixes.end() || !(it->second > 0) ? 0.f : it->second;
}

// The list owns every entry and its nodes never move, so the returned pointer stays valid until
// freeEntry.
spTrackEntry* SkeletonAnimation::newEntry(spAnimation* animation, bool loop) {
    auto e = std::make_unique<spTrackEntry>();
    e->animation = animation;
    e->loop = loop;
    e->endTime = animation->duration;
    _state->entries.push_back(std::move(e));
    return _state->entries.back().get();
}

// Every next link, previous link and track slot naming the entry is cleared before it is
// destroyed, so nothing in the state points at freed memory; null is ignored.
void SkeletonAnimation::freeEntry(spTrackEntry* entry) {
    if (!entry) return;
    for (auto& other : _state->entries) {
        if (other->next == entry) other->next = nullptr;
        if (other->previous == entry) other->previous = nullptr;
    }
    for (auto& t : _state->tracks)
        if (t == entry) t = nullptr;
    _state->entries.remove_if([entry](const std::unique_ptr<spTrackEntry>& p) { return p.get() == entry; });
}

void SkeletonAnimation::freeQueue(spTrackEntry* entry) {
    while (entry) {
        spTrackEntry* next = entry->next;
        freeEntry(entry);
        entry = next;
    }
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    spAnimation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        cocos2d::log("Spine: Animation not found: %s", name.c_str());
        return nullptr;
    }
    // Tracks 0 to kMaxTrack are accepted; the vector grows with empty slots up to the index.
    if (trackIndex < 0 || trackIndex > kMaxTrack) return nullptr;
    if (size_t(trackIndex) >= _state->tracks.size()) _state->tracks.resize(trackIndex + 1, nullptr);
    spTrackEntry* current = _state->tracks[trackIndex];
    spTrackEntry* entry = newEntry(animation, loop);
    if (current) {
        freeQueue(current->next);
        current->next = nullptr;
        _notes.push_back({NoteKind::End, trackIndex, 0, {}});
        float mix = mixOf(current->animation, animation);
        // Only one entry mixes out per track: an older one still fading is freed here, and current
        // itself is freed when the pair has no mix.
        freeEntry(current->previous);
        if (mix > 0) {
            entry->previous = current;
            entry->mixDuration = mix;
        } else {
            freeEntry(current);
        }
    }
    _state->tracks[trackIndex] = entry;
    return entry;
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    spAnimation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        cocos2d::log("Spine: Animation not found: %s", name.c_str());
        return nullptr;
    }
    if (trackIndex < 0 || trackIndex > kMaxTrack) return nullptr;
    if (size_t(trackIndex) >= _state->tracks.size()) _state->tracks.resize(trackIndex + 1, nullptr);
    spTrackEntry* last = _state->tracks[trackIndex];
    // On an empty track this is setAnimation and the delay is unused.
    if (!last) return setAnimation(trackIndex, name, loop);
    while (last->next) last = last->next;
    spTrackEntry* entry = newEntry(animation, loop);
    last->next = entry;
    // A delay of zero or less counts back from the end of the entry before it.
    if (!(delay > 0)) delay += last->endTime - mixOf(last->animation, animation);
    // The delay is later compared with the time of the entry before, counted from its start: that
    // entry ending at 2 with a mix of 0.5 gives 1.5 for delay 0 and 1.2 for -0.3; NaN or infinity
    // gives 0.
    entry->delay = std::isfinite(delay) ? std::max(0.f, delay) : 0.f;
    return entry;
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) {
    if (trackIndex < 0 || size_t(trackIndex) >= _state->tracks.size()) return nullptr;
    return _state->tracks[trackIndex];
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    spTrackEntry* current = getCurrent(trackIndex);
    if (!current) return;
    _notes.push_back({NoteKind::End, trackIndex, 0, {}});
    freeEntry(current->previous);
    freeQueue(current);
}

void SkeletonAnimation::clearTracks() {
    for (size_t i = 0; i < _state->tracks.size(); ++i) clearTrack(int(i));
    _state->tracks.clear();
}

void SkeletonAnimation::collectEvents(int track, spTrackEntry* e, bool fresh) {
    float duration = e->animation->duration;
    float from = e->lastTime, to = e->time;
    int wraps = 0;
    if (e->loop && duration > 0) {
        // Wraps of the loop between the two times: duration 1, lastTime 0.8 and time 1.2 give 1
        // wrap and a window from 0.8 to about 0.2.
        wraps = cocos2d::clampToInt32(std::floor(to / duration) - std::floor(from / duration), 0);
        from = std::fmod(from, duration);
        to = std::fmod(to, duration);
    } else if (duration > 0) {
        to = std::min(to, duration);
    }
    for (spTimeline* t : e->animation->timelineList) {
        if (t->type != SP_TIMELINE_EVENT) continue;
        for (size_t k = 0; k < t->times.size(); ++k) {
            float at = t->times[k];
            bool hit;
            // After a wrap the window is the tail after from plus the head up to to, so keys 0.9
            // and 0.1 fire and 0.5 does not; otherwise it is (from, to], with from included on a
            // fresh entry so a key at 0 fires.
            if (wraps > 0)
                hit = at > from || at <= to || (fresh && at == 0);
            else
                hit = (at > from || (fresh && at >= from)) && at <= to;
            if (!hit) continue;
            // The reader stores each key's event index as a float; the note's string points into
            // that event data.
            spEventData* data = _data->events[size_t(t->values[k])].get();
            Note n{NoteKind::Event, track, 0, {}};
            n.event.data = data;
            n.event.time = at;
            n.event.intValue = data->intValue;
            n.event.floatValue = data->floatValue;
            n.event.stringValue = data->stringValue.c_str();
            _notes.push_back(n);
        }
    }
}

void SkeletonAnimation::advance(int track, spTrackEntry* e, float delta) {
    if (!e->started) {
        e->started = true;
        _notes.push_back({NoteKind::Start, track, 0, {}});
    }
    bool fresh = e->lastTime < 0;
    e->lastTime = fresh ? 0 : e->time;
    e->time += delta * e->timeScale;
    if (spTrackEntry* p = e->previous) {
        p->lastTime = p->time;
        p->time += delta * p->timeScale;
        // The mix clock ignores the entry's time scale; once it reaches the mix duration the
        // outgoing entry is freed, which also nulls e->previous.
        e->mixTime += delta;
        if (e->mixTime >= e->mixDuration) freeEntry(p);
    }
    collectEvents(track, e, fresh);
    if (e->endTime > 0) {
        if (e->loop) {
            // A script's time scale can take the time anywhere.
            int before = fresh ? 0 : cocos2d::clampToInt32(std::floor(e->lastTime / e->endTime), 0);
            // Complete carries the whole loops so far: endTime 2, lastTime 3.9 and time 4.1 give
            // before 1, now 2 and loopCount 2.
            int now = cocos2d::clampToInt32(std::floor(e->time / e->endTime), 0);
            if (now > before) _notes.push_back({NoteKind::Complete, track, now, {}});
        } else if (e->lastTime < e->endTime && e->time >= e->endTime) {
            _notes.push_back({NoteKind::Complete, track, 1, {}});
        }
    }
    spTrackEntry* next = e->next;
    // The queued entry takes over once the current one reaches its delay; it starts at time 0
    // without advancing this frame, already started so no second Start note follows, and lastTime
    // -1 makes its next advance fresh.
    if (next && e->time >= next->delay) {
        _notes.push_back({NoteKind::End, track, 0, {}});
        float mix = mixOf(e->animation, next->animation);
        freeEntry(e->previous);
        _state->tracks[track] = next;
        if (mix > 0) {
            // The outgoing entry stays linked both ways while it is mixed out.
            next->previous = e;
            next->mixDuration = mix;
        } else {
            freeEntry(e);
        }
        next->started = true;
        next->lastTime = -1;
        next->time = 0;
        _notes.push_back({NoteKind::Start, track, 0, {}});
    }
}

void SkeletonAnimation::applyEntry(spTrackEntry* e, float alpha) {
    float duration = e->animation->duration;
    float time = e->time;
    if (e->loop && duration > 0)
        time = std::fmod(time, duration);
    else
        time = std::min(time, duration);
    for (spTimeline* t : e->animation->timelineList) {
        if (t->type == SP_TIMELINE_EVENT || t->times.empty()) continue;
        size_t k = 0;
        while (k + 1 < t->times.size() && t->times[k + 1] <= time) ++k;
        float v = t->values[k], v2 = t->values2.empty() ? 0 : t->values2[k];
        if (k + 1 < t->times.size() && time > t->times[k]) {
            float span = t->times[k + 1] - t->times[k];
            // Keys (0, 0) and (1, 10) at time 0.25 give f 0.25 and v 2.5; two keys at one time
            // give span 0 and the later value.
            float f = span > 0 ? (time - t->times[k]) / span : 1;
            v += (t->values[k + 1] - v) * f;
            if (!t->values2.empty()) v2 += (t->values2[k + 1] - v2) * f;
        }
        spBone& bone = _skeleton->bones[t->boneIndex];
        if (t->type == SP_TIMELINE_ROTATE) {
            // Moves from the bone's current value toward setup plus keyed value: alpha 1 sets it,
            // alpha 0.25 goes a quarter of the way.
            bone.rotation += (bone.data->rotation + v - bone.rotation) * alpha;
        } else {
            bone.x += (bone.data->x + v - bone.x) * alpha;
            bone.y += (bone.data->y + v2 - bone.y) * alpha;
        }
    }
}

void SkeletonAnimation::update(float deltaTime) {
    if (!_skeleton) return;
    float delta = deltaTime * _timeScale;
    for (size_t i = 0; i < _state->tracks.size(); ++i) {
        spTrackEntry* e = _state->tracks[i];
        if (e) advance(int(i), e, delta);
    }
    for (spTrackEntry* e : _state->tracks) {
        if (!e) continue;
        // The outgoing entry is posed fully and the incoming one blended over it by mixTime over
        // mixDuration; later tracks pose over earlier ones.
        if (e->previous) applyEntry(e->previous, 1);
        applyEntry(e, e->previous && e->mixDuration > 0 ? std::min(1.f, e->mixTime / e->mixDuration) : 1.f);
    }
    updateWorldTransform();

    std::vector<Note> notes;
    // Swapped out so notes queued by listeners wait for the next update instead of growing the
    // list being walked.
    notes.swap(_notes);
    if (notes.empty()) return;
    retain();  // a listener may drop the node's last owner
    for (Note& n : notes) {
        switch (n.kind) {
        case NoteKind::Start:
            // Called through a copy, so a listener that replaces itself keeps running.
            if (StartListener l = _startListener) l(n.track);
            break;
        case NoteKind::End:
            if (EndListener l = _endListener) l(n.track);
            break;
        case NoteKind::Complete:
            if (CompleteListener l = _completeListener) l(n.track, n.loopCount);
            break;
        case NoteKind::Event:
            if (EventListener l = _eventListener) l(n.track, &n.event);
            break;
        }
    }
    release();
}

} // namespace spine
