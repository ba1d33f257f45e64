#pragma once
// The animated skeleton node: animations played on numbered tracks, mixed
// over the durations set with setMix, queued with a delay, looping or not,
// advanced by update (scheduled every frame) which poses the bones and then
// tells the start, end, complete and event listeners.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "spine/SkeletonRenderer.h"

struct spAnimationState {
    std::vector<spTrackEntry*> tracks;
    std::map<std::pair<std::string, std::string>, float> mixes;
    std::list<std::unique_ptr<spTrackEntry>> entries;
};

namespace spine {

typedef std::function<void(int trackIndex)> StartListener;
typedef std::function<void(int trackIndex)> EndListener;
typedef std::function<void(int trackIndex, int loopCount)> CompleteListener;
typedef std::function<void(int trackIndex, spEvent* event)> EventListener;

class SkeletonAnimation : public SkeletonRenderer {
public:
    // The highest track index accepted.
    static constexpr int kMaxTrack = 255;

    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1);

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    void update(float deltaTime) override;

    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    // Null when the animation or the track index is unknown.
    spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    spTrackEntry* getCurrent(int trackIndex = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    void setEventListener(const EventListener& listener) { _eventListener = listener; }

    spAnimationState* getState() const { return _state.get(); }

private:
    enum class NoteKind { Start, End, Complete, Event };
    struct Note {
        NoteKind kind;
        int track;
        int loopCount;
        spEvent event;
    };

    spTrackEntry* newEntry(spAnimation* animation, bool loop);
    void freeEntry(spTrackEntry* entry);
    void freeQueue(spTrackEntry* entry);
    float mixOf(spAnimation* from, spAnimation* to) const;
    void advance(int track, spTrackEntry* e, float delta);
    void applyEntry(spTrackEntry* e, float alpha);
    void collectEvents(int track, spTrackEntry* e, bool fresh);

    std::unique_ptr<spAnimationState> _state;
    std::vector<Note> _notes;
    StartListener _startListener;
    EndListener _endListener;
    CompleteListener _completeListener;
    EventListener _eventListener;
};

} // namespace spine
