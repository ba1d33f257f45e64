#pragma once
// The stand-in cocosbuilder library: the scene reader, its node loaders and
// the animation manager of a loaded document.
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBReader.h"
#include "cocosbuilder/CCBSequence.h"
