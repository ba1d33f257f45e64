// The timeline records of a scene document.
#include "cocosbuilder/CCBSequence.h"

#include <new>

namespace cocosbuilder {

namespace {
// Allocates with nothrow new, so a failed allocation yields null instead of throwing; only a live
// object is autoreleased.
template <class T>
T* make() {
    T* p = new (std::nothrow) T();
    if (p) p->autorelease();
    return p;
}
} // namespace

CCBKeyframe* CCBKeyframe::create() { return make<CCBKeyframe>(); }
CCBSequenceProperty* CCBSequenceProperty::create() { return make<CCBSequenceProperty>(); }
CCBSequence* CCBSequence::create() { return make<CCBSequence>(); }

CCBSequence::~CCBSequence() {
    if (_callbackChannel) _callbackChannel->release();
    if (_soundChannel) _soundChannel->release();
}

// Retains the new channel before releasing the old one, so passing the channel already held never
// lets its count reach zero; null just drops the current one.
void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (_callbackChannel) _callbackChannel->release();
    _callbackChannel = channel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (_soundChannel) _soundChannel->release();
    _soundChannel = channel;
}

} // namespace cocosbuilder
