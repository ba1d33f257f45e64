#pragma once
// The engine services the application delegate calls on background and
// foreground: the director's custom events and the audio engine.
#include "base/CCDirector.h"

// Dispatches a custom event without user data through the director's event
// dispatcher (nothing when the director has none).
void lv_dispatch_custom_event(cocos2d::Director* director, const char* name);
// Pauses the background music, then every sound effect.
void lv_pause_audio();
// Resumes the background music, then every sound effect.
void lv_resume_audio();
// Stops every sound and frees the sound device (the audio engine's end).
void lv_end_audio();
