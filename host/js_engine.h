/*
 * Gathers the engine's API headers into one include and halts compilation whenever DEBUG is
 * defined, so every binding is built against the same release configuration of the engine.
 */
#pragma once
// The SpiderMonkey headers every binding needs, in one place.
#ifdef DEBUG
#error "SpiderMonkey here is a release build: DEBUG must not be defined"
#endif
#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/SavedFrameAPI.h>
#include <js/SourceText.h>
#include <js/Transcoding.h>
#include <js/experimental/JSStencil.h>
#include <js/experimental/TypedData.h>

// jsval is only another name for JS::Value, so values pass between code using either name without
// any conversion.
typedef JS::Value jsval;
