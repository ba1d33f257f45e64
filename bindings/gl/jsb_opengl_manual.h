#pragma once
// The hand-written natives of the script object `gl`: the queries whose GL
// function fills memory the script never sees (strings, arrays, objects,
// typed arrays) and the create and delete functions of GL objects.
#include "js_engine.h"

bool JSB_glGetSupportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenBuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenFramebuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenRenderbuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenTextures(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteBuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteFramebuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteRenderbuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteTextures(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetActiveAttrib(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetActiveUniform(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetAttachedShaders(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetProgramInfoLog(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetProgramiv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderInfoLog(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderSource(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderiv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetTexParameterfv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetUniformfv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glShaderSource(JSContext* cx, unsigned argc, JS::Value* vp);
