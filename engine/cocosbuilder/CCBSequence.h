#pragma once
// The timeline records of a scene document: a keyframe (time, value,
// easing), a property channel (the keyframes of one node property, or the
// callback and sound channels of a sequence), and a sequence (a named
// timeline with its duration, the sequence chained after it and its two
// channels). Plain records: the reader fills them, the animation manager
// turns them into actions.
#include <string>

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "base/CCVector.h"

namespace cocosbuilder {

class CCBKeyframe : public cocos2d::Ref {
public:
    // How a keyframe reaches the next one.
    enum class EasingType { INSTANT, LINEAR, CUBIC_IN, CUBIC_OUT, CUBIC_INOUT, ELASTIC_IN, ELASTIC_OUT,
                            ELASTIC_INOUT, BOUNCE_IN, BOUNCE_OUT, BOUNCE_INOUT, BACK_IN, BACK_OUT, BACK_INOUT };

    static CCBKeyframe* create();
    const cocos2d::Value& getValue() const { return _value; }
    void setValue(const cocos2d::Value& value) { _value = value; }
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    EasingType getEasingType() const { return _easingType; }
    void setEasingType(EasingType type) { _easingType = type; }
    // The rate of the cubic easings, the period of the elastic ones.
    float getEasingOpt() const { return _easingOpt; }
    void setEasingOpt(float opt) { _easingOpt = opt; }

private:
    cocos2d::Value _value;
    float _time = 0;
    EasingType _easingType = EasingType::LINEAR;
    float _easingOpt = 0;
};

class CCBSequenceProperty : public cocos2d::Ref {
public:
    static CCBSequenceProperty* create();
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getType() const { return _type; }
    void setType(int type) { _type = type; }
    // In rising time order.
    cocos2d::Vector<CCBKeyframe*>& getKeyframes() { return _keyframes; }

private:
    std::string _name;
    int _type = 0;
    cocos2d::Vector<CCBKeyframe*> _keyframes;
};

class CCBSequence : public cocos2d::Ref {
public:
    static CCBSequence* create();
    ~CCBSequence() override;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    // -1 when nothing follows.
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    // The channels are retained; each sequence has both (perhaps empty).
    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

private:
    float _duration = 0;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = -1;
    CCBSequenceProperty* _callbackChannel = nullptr;
    CCBSequenceProperty* _soundChannel = nullptr;
};

} // namespace cocosbuilder
