// The particle emitter: reads its parameters from a particle plist (a
// dictionary through FileUtils) and emits, ages and removes particles frame
// by frame in gravity or radius mode.
#include "2d/CCParticleSystem.h"
#include "math/CCIntConversion.h"
#include "base/lv_core_shells.h"

#include "base/ccDataCoding.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>
#include "2d/CCDrawQuads.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "base/CCDirector.h"

namespace cocos2d {

namespace {

// Missing keys, and values that convert to infinity or NaN, give the fallback, so no non-finite
// number reaches the emitter.
float readFloat(const ValueMap& dict, const char* key, float fallback = 0.0f) {
    auto it = dict.find(key);
    if (it == dict.end()) return fallback;
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// Read as a double first, so large or fractional entries go through clampToInt32 with the
// fallback; a non-finite value gives the fallback directly.
int readInt(const ValueMap& dict, const char* key, int fallback = 0) {
    auto it = dict.find(key);
    if (it == dict.end()) return fallback;
    double d = it->second.asDouble();
    return std::isfinite(d) ? clampToInt32(d, fallback) : fallback;
}

// The factor is pi over 180: 90 degrees becomes about 1.5708.
float toRadians(float degrees) { return degrees * 0.01745329252f; }

// The image a particle designer embeds: base64 of gzip- or zlib-compressed
// (or plain) PNG or JPEG bytes. Null when any step fails; `refusal` then
// says what the decoder refused, when it names something.
Texture2D* embeddedTexture(const std::string& data, const std::string& key, std::string* refusal) {
    // Text that is not base64, or that decodes to nothing, ends here with no texture and no
    // refusal text.
    std::vector<unsigned char> bytes, inflated;
    if (!base64Decode(data, &bytes) || bytes.empty()) return nullptr;
    // The two gzip magic bytes, 0x1f 0x8b.
    bool gzip = bytes.size() > 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header names deflate in its low four bits and reads as a 16-bit number divisible by
    // 31: 0x78 0x9c is 30876, which is 31 × 996. Anything else goes to the image decoder as it is.
    bool zlib = bytes.size() > 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    if (gzip || zlib) {
        // A particle image is small; a bomb stops here.
        if (!inflateAtMost(bytes, size_t(64) << 20, &inflated)) return nullptr;
        // swap moves the inflated bytes in without copying them.
        bytes.swap(inflated);
    }
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageData(bytes.data(), bytes.size())) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        // With a key, the texture is added to the cache under the image file's name; without a key
        // or a cache it is only autoreleased.
        if (cache && !key.empty()) {
            texture = cache->addImage(image, key);
        } else {
            texture = autoreleasedTextureOf(image);
        }
    } else {
        *refusal = image->getRefusal();
    }
    // Drops the image's own reference; the texture lives on through the cache or the autorelease
    // pool.
    image->release();
    return texture;
}

} // namespace

// Particles per second for a budget: normally totalParticles / life, but a finite positive
// duration shorter than life spreads the budget over the duration. 250 over a 3 s life gives 83.3;
// 700 with life 5 and duration 0.1 gives 7000. A NaN duration fails both tests, so life is used; a
// span of zero or less, or an empty budget, gives 0, which stops emission in update.
float ParticleSystem::budgetRate(int totalParticles, float life, float duration) {
    float span = life;
    if (duration != DURATION_INFINITY && duration > 0.0f && !(duration >= life)) span = duration;
    return span > 0.0f && totalParticles > 0 ? float(totalParticles) / span : 0.0f;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ret = new (std::nothrow) ParticleSystem();
    if (ret && ret->initWithFile(plistFile)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* ret = new (std::nothrow) ParticleSystem();
    if (ret && ret->initWithTotalParticles(numberOfParticles)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// draw and the batch node's draw use this to decide who draws the particles; a stored _batchNode
// counts only while it is still the parent.
ParticleBatchNode* ParticleSystem::getBatchNode() const {
    // Only the batch node that holds this system counts: a batch node that
    // let it go may be gone already.
    if (_batchNode && static_cast<Node*>(_batchNode) == getParent()) return _batchNode;
    return nullptr;
}

// Default budget of 150 particles.
bool ParticleSystem::init() {
    return initWithTotalParticles(150);
}

// A budget outside 0..MAX_PARTICLES fails before anything changes. Resets emission state, blend,
// position type, mode and duration, but leaves the texture and the per-particle parameters as they
// were.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles < 0 || numberOfParticles > MAX_PARTICLES) return false;
    if (!Node::init()) return false;
    _totalParticles = numberOfParticles;
    // Particle records are made as they are first emitted.
    _particles.clear();
    _particleCount = 0;
    _isActive = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _emittedThisRun = 0;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _autoRemoveOnFinish = false;
    _duration = DURATION_INFINITY;
    return true;
}

// A missing or non-dictionary file is reported through FileUtils and fails. The directory part of
// the name, "fx/" from "fx/fire.plist", prefixes the texture name read from the plist; the name
// and resolved path are held only while initWithDictionary runs, for its error report, then
// cleared.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    if (path.empty() || !files->isFileExist(path)) {
        files->reportMissingFile(plistFile, "particle file");
        return false;
    }
    ValueMap dict = files->getValueMapFromFile(path);
    if (dict.empty()) {
        files->reportUnreadableFile(plistFile, path, "particle file", "is not a property list");
        return false;
    }
    std::string dir;
    size_t slash = plistFile.rfind('/');
    if (slash != std::string::npos) dir = plistFile.substr(0, slash + 1);
    _plistFile = plistFile;
    _plistPath = path;
    bool ok = initWithDictionary(dict, dir);
    _plistFile.clear();
    _plistPath.clear();
    return ok;
}

// Without a file there is no directory, so texture names are used as given.
bool ParticleSystem::initWithDictionary(ValueMap& dictionary) {
    return initWithDictionary(dictionary, "");
}

// The budget comes first: maxParticles must be positive and accepted by initWithTotalParticles, so
// every later field is written over a reset system. A missing key reads as 0, except duration,
// which becomes unlimited, and the blend factors, which keep the reset alpha-premultiplied values.
bool ParticleSystem::initWithDictionary(ValueMap& dict, const std::string& dirname) {
    int maxParticles = readInt(dict, "maxParticles");
    if (maxParticles <= 0 || !initWithTotalParticles(maxParticles)) return false;

    _angle = readFloat(dict, "angle");
    _angleVar = readFloat(dict, "angleVariance");
    _duration = readFloat(dict, "duration", DURATION_INFINITY);
    _blendFunc.src = unsigned(readInt(dict, "blendFuncSource", int(_blendFunc.src)));
    _blendFunc.dst = unsigned(readInt(dict, "blendFuncDestination", int(_blendFunc.dst)));

    _startColor = Color4F(readFloat(dict, "startColorRed"), readFloat(dict, "startColorGreen"),
                          readFloat(dict, "startColorBlue"), readFloat(dict, "startColorAlpha"));
    _startColorVar = Color4F(readFloat(dict, "startColorVarianceRed"), readFloat(dict, "startColorVarianceGreen"),
                             readFloat(dict, "startColorVarianceBlue"), readFloat(dict, "startColorVarianceAlpha"));
    _endColor = Color4F(readFloat(dict, "finishColorRed"), readFloat(dict, "finishColorGreen"),
                        readFloat(dict, "finishColorBlue"), readFloat(dict, "finishColorAlpha"));
    _endColorVar = Color4F(readFloat(dict, "finishColorVarianceRed"), readFloat(dict, "finishColorVarianceGreen"),
                           readFloat(dict, "finishColorVarianceBlue"), readFloat(dict, "finishColorVarianceAlpha"));

    _startSize = readFloat(dict, "startParticleSize");
    _startSizeVar = readFloat(dict, "startParticleSizeVariance");
    _endSize = readFloat(dict, "finishParticleSize");
    _endSizeVar = readFloat(dict, "finishParticleSizeVariance");

    // The source position becomes the node's own position.
    setPosition(Vec2(readFloat(dict, "sourcePositionx"), readFloat(dict, "sourcePositiony")));
    _posVar = Vec2(readFloat(dict, "sourcePositionVariancex"), readFloat(dict, "sourcePositionVariancey"));

    _startSpin = readFloat(dict, "rotationStart");
    _startSpinVar = readFloat(dict, "rotationStartVariance");
    _endSpin = readFloat(dict, "rotationEnd");
    _endSpinVar = readFloat(dict, "rotationEndVariance");

    // Only 0 and 1 are accepted; any other emitter type fails the init after the fields above are
    // already written. Only the chosen mode's keys are read, and the other mode's fields keep
    // their earlier values.
    int mode = readInt(dict, "emitterType");
    if (mode != 0 && mode != 1) return false;
    _emitterMode = Mode(mode);
    if (_emitterMode == Mode::GRAVITY) {
        _gravity = Vec2(readFloat(dict, "gravityx"), readFloat(dict, "gravityy"));
        _speed = readFloat(dict, "speed");
        _speedVar = readFloat(dict, "speedVariance");
        _radialAccel = readFloat(dict, "radialAcceleration");
        _radialAccelVar = readFloat(dict, "radialAccelVariance");
        _tangentialAccel = readFloat(dict, "tangentialAcceleration");
        _tangentialAccelVar = readFloat(dict, "tangentialAccelVariance");
        auto it = dict.find("rotationIsDir");
        // Direction-following rotation is on only when the key is present and true.
        _rotationIsDir = it != dict.end() && it->second.asBool();
    } else {
        _startRadius = readFloat(dict, "maxRadius");
        _startRadiusVar = readFloat(dict, "maxRadiusVariance");
        _endRadius = readFloat(dict, "minRadius");
        _endRadiusVar = readFloat(dict, "minRadiusVariance");
        _rotatePerSecond = readFloat(dict, "rotatePerSecond");
        _rotatePerSecondVar = readFloat(dict, "rotatePerSecondVariance");
    }

    _life = readFloat(dict, "particleLifespan");
    _lifeVar = readFloat(dict, "particleLifespanVariance");
    // For example, maxParticles 200 with a 2 s lifespan and unlimited duration gives 100 particles
    // a second.
    _emissionRate = budgetRate(_totalParticles, _life, _duration);

    // Only a non-empty string counts; it is joined to the plist's directory, so "fire.png" in
    // "fx/fire.plist" becomes "fx/fire.png".
    auto tex = dict.find("textureFileName");
    _textureFileName.clear();
    if (tex != dict.end() && tex->second.getType() == Value::Type::STRING && !tex->second.asString().empty())
        _textureFileName = dirname + tex->second.asString();
    // The image file is drawn when it can be read (the name is kept either
    // way); else the image the designer embedded, or the engine's disc when
    // that cannot be decoded.
    Texture2D* texture = nullptr;
    FileUtils* files = FileUtils::getInstance();
    if (!_textureFileName.empty() && files->isFileExist(files->fullPathForFilename(_textureFileName)))
        texture = textureOfImageFile(_textureFileName);
    auto data = dict.find("textureImageData");
    bool embedded = data != dict.end() && data->second.getType() == Value::Type::STRING && !data->second.asString().empty();
    // Embedded data is tried only when the file gave no texture; a decode failure is reported
    // under the plist's name, or "(dictionary)" when there is none, with the decoder's reason when
    // it gives one.
    if (!texture && embedded) {
        std::string refusal;
        texture = embeddedTexture(data->second.asString(), _textureFileName, &refusal);
        if (!texture) {
            std::string why = "has an embedded image (textureImageData) that cannot be decoded" +
                              (refusal.empty() ? std::string() : " (" + refusal + ")") +
                              "; the default particle image is drawn";
            files->reportUnreadableFile(_plistFile.empty() ? std::string("(dictionary)") : _plistFile, _plistPath,
                                        "particle file", why.c_str());
        }
    } else if (!texture && !_textureFileName.empty()) {
        texture = textureOfImageFile(_textureFileName);  // reports the missing image
    }
    // The default disc is a last resort only for plists that carried embedded data; one that names
    // only a missing file gets no new texture.
    if (!texture && embedded) texture = defaultParticleTexture();
    // With no texture found the system keeps the one it had; appendParticleQuads falls back to a
    // white texture when there is none.
    if (texture) setTexture(texture);
    return true;
}

// Clamped to 0..MAX_PARTICLES; when the budget drops below the live count, particles past the new
// end are dropped at once, so 0 empties the system.
void ParticleSystem::setTotalParticles(int value) {
    if (value < 0) value = 0;
    if (value > MAX_PARTICLES) value = MAX_PARTICLES;
    _totalParticles = value;
    if (_particleCount > unsigned(value)) _particleCount = unsigned(value);
}

// Maps the low 24 bits of the state onto -1..1: 0 gives -1, 0x800000 gives 0 and 0xffffff gives
// just under 1.
float ParticleSystem::random11() {
    // xorshift: the same sequence for every system, cheap and deterministic.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return float(_seed & 0xffffff) / float(0x800000) - 1.0f;
}

// A record left past the live count, from a particle that died, is reused; otherwise one is
// appended, so the array only grows.
bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    if (_particleCount >= _particles.size()) _particles.push_back(sParticle());
    initParticle(_particles[_particleCount]);
    ++_particleCount;
    return true;
}

// Each value is its base plus variance times random11, drawn in a fixed order per particle;
// changing that order changes the look of every effect.
void ParticleSystem::initParticle(sParticle& p) {
    p.timeToLive = _life + _lifeVar * random11();
    // Negative or NaN lifetimes become 0: such a particle is removed on the next update.
    if (!(p.timeToLive > 0.0f)) p.timeToLive = 0.0f;

    p.pos = Vec2(_sourcePosition.x + _posVar.x * random11(), _sourcePosition.y + _posVar.y * random11());

    auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    Color4F start(clamp01(_startColor.r + _startColorVar.r * random11()),
                  clamp01(_startColor.g + _startColorVar.g * random11()),
                  clamp01(_startColor.b + _startColorVar.b * random11()),
                  clamp01(_startColor.a + _startColorVar.a * random11()));
    Color4F end(clamp01(_endColor.r + _endColorVar.r * random11()), clamp01(_endColor.g + _endColorVar.g * random11()),
                clamp01(_endColor.b + _endColorVar.b * random11()), clamp01(_endColor.a + _endColorVar.a * random11()));
    p.color = start;
    // A lifetime of 0 divides by 1 instead, keeping the per-second deltas finite; alpha going from
    // 1 to 0 over 2 s gives a delta of -0.5 a second.
    float ttl = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor = Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                           (end.a - start.a) / ttl);

    float startSize = _startSize + _startSizeVar * random11();
    if (startSize < 0.0f) startSize = 0.0f;
    p.size = startSize;
    // The sentinel keeps the particle at its start size.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.0f;
    } else {
        float endSize = _endSize + _endSizeVar * random11();
        if (endSize < 0.0f) endSize = 0.0f;
        p.deltaSize = (endSize - startSize) / ttl;
    }

    float startSpin = _startSpin + _startSpinVar * random11();
    float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // FREE records the emitter's world position at birth, the other types its local position;
    // appendParticleQuads subtracts later movement from this.
    p.startPos = _positionType == PositionType::FREE ? convertToWorldSpace(Vec2::ZERO) : getPosition();

    float a = toRadians(_angle + _angleVar * random11());
    if (_emitterMode == Mode::GRAVITY) {
        float s = _speed + _speedVar * random11();
        p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
        p.radialAccel = _radialAccel + _radialAccelVar * random11();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
        // 57.29577951 is degrees per radian; a 90° direction gives rotation -90, which draw turns
        // into a quad whose x axis points along the direction of travel.
        if (_rotationIsDir) p.rotation = -a * 57.29577951f;
    } else {
        float startRadius = _startRadius + _startRadiusVar * random11();
        float endRadius = _endRadius + _endRadiusVar * random11();
        p.radius = startRadius;
        // The radius sentinel keeps the radius fixed; otherwise it moves linearly to the end
        // radius over the life. The turn rate is stored in radians per second.
        p.deltaRadius = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.0f : (endRadius - startRadius) / ttl;
        p.angle = a;
        p.degreesPerSecond = toRadians(_rotatePerSecond + _rotatePerSecondVar * random11());
    }
}

void ParticleSystem::updateQuadWithParticle(sParticle& particle, const Vec2& newPosition) {
    (void)particle;
    (void)newPosition;  // nothing is drawn
}

// Setting elapsed to the duration marks the run finished; live particles keep ageing and dying in
// update.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

// Live particles get a lifetime of 0, so the next update removes all of them; emission restarts
// from time 0.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0.0f;
    _emittedThisRun = 0;
    for (unsigned i = 0; i < _particleCount; ++i) _particles[i].timeToLive = 0.0f;
}

// Updates run only while the system is in a running scene, at priority 1; onExit stops them.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// A negative or NaN step counts as 0. rate is seconds per particle: at 83.3 a second it is 0.012,
// so a 1/60 s frame adds 0.0167 to the counter, emits one particle and leaves 0.0047 for the next.
// The counter grows only while there is room, so a full system builds up no burst.
void ParticleSystem::update(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (_isActive && _emissionRate > 0.0f) {
        float rate = 1.0f / _emissionRate;
        if (_particleCount < unsigned(_totalParticles)) _emitCounter += dt;
        while (_particleCount < unsigned(_totalParticles) && _emitCounter > rate) {
            if (!addParticle()) break;
            ++_emittedThisRun;
            _emitCounter -= rate;
        }
        // Elapsed time grows only while active. On the frame that reaches the duration, particles
        // still owed up to round(rate × duration), capped at the budget, are added at once: for
        // the explosion, min(700, 7000 × 0.1) = 700.
        _elapsed += dt;
        // (Frame steps summed in floats may fall a hair short of the duration.)
        if (_duration != DURATION_INFINITY && _duration <= _elapsed + 1e-5f) {
            // The last frame of a finite run: whatever the rate promised over
            // the duration and frame steps left out comes now.
            double promised = std::min(double(_totalParticles), std::floor(double(_emissionRate) * _duration + 0.5));
            while (double(_emittedThisRun) < promised && addParticle()) ++_emittedThisRun;
            // Emission ends, but the system stays scheduled so live particles finish their lives.
            stopSystem();
        }
    }

    // A dead particle is replaced by the last live one without advancing i, so the moved particle
    // is aged in the same pass; particle order is not kept.
    unsigned i = 0;
    while (i < _particleCount) {
        sParticle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            if (_emitterMode == Mode::GRAVITY) {
                Vec2 radial;
                // Radial and tangential pull act relative to the emitter's origin in particle
                // space; a particle exactly at the origin gets neither.
                float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                if (len > 0.0f) radial = Vec2(p.pos.x / len, p.pos.y / len);
                Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
                radial = Vec2(radial.x * p.radialAccel, radial.y * p.radialAccel);
                p.dir.x += (radial.x + tangential.x + _gravity.x) * dt;
                p.dir.y += (radial.y + tangential.y + _gravity.y) * dt;
                p.pos.x += p.dir.x * dt;
                p.pos.y += p.dir.y * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // Radius mode places the particle on a circle around the origin, opposite its
                // angle: angle 0 with radius 10 gives (-10, 0).
                p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
            }
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size += p.deltaSize * dt;
            if (p.size < 0.0f) p.size = 0.0f;
            p.rotation += p.deltaRotation * dt;
            updateQuadWithParticle(p, p.pos);
            ++i;
        } else {
            // The last live particle takes the dead one's place.
            if (i != _particleCount - 1) _particles[i] = _particles[_particleCount - 1];
            --_particleCount;
        }
    }
    postStep();

    // The system removes itself only after it has stopped, its last particle has died and
    // auto-remove was asked for; unscheduling first keeps update from running again.
    if (_particleCount == 0 && !_isActive && _autoRemoveOnFinish) {
        unscheduleUpdate();
        // Leaving runs the exit handlers, which may drop the parent or this
        // system: removeFromParent holds both.
        removeFromParentAndCleanup(true);
    }
}

// One quad per live particle, in the emitter's space: its size, spin and
// colour; free and relative particles stay where they were emitted while the
// emitter moves on.
bool ParticleSystem::appendParticleQuads(std::vector<V3F_C4B_T2F_Quad>& quads, const Mat4& toSpace, GLuint* textureName,
                                         BlendFunc* blendOut) {
    // Adds nothing and returns false when there are no live particles or no GL texture name;
    // callers then skip this emitter.
    if (_particleCount == 0) return false;
    Texture2D* texture = _texture ? _texture : whiteTexture();
    GLuint name = texture ? texture->prepareGLTexture() : 0;
    if (!name) return false;
    Rect rect = particleTextureRect();
    // The whole texture is used when the particle rect is empty or when the white fallback
    // replaced the emitter's own texture.
    if (!(rect.size.width > 0 && rect.size.height > 0) || texture != _texture)
        rect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    const BlendFunc blend = _blendAdditive ? BlendFunc::ADDITIVE : _blendFunc;
    Vec2 current;
    // FREE compares world positions and RELATIVE local ones; GROUPED leaves current at zero and
    // draws particles where they are. A FREE particle emitted with the emitter at (100, 0) and
    // drawn after it moved to (150, 0) is shifted by -50, so it stays where it was born.
    if (_positionType == PositionType::FREE) current = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE) current = getPosition();
    const float opacity = float(_displayedOpacity) / 255.0f;
    // An identity transform, as in the emitter's own draw, skips the per-vertex multiply.
    const bool moved = !toSpace.isIdentity();
    quads.reserve(quads.size() + _particleCount);
    for (unsigned i = 0; i < _particleCount; ++i) {
        const sParticle& p = _particles[i];
        Vec2 pos = p.pos;
        if (_positionType != PositionType::GROUPED) pos = Vec2(pos.x - (current.x - p.startPos.x), pos.y - (current.y - p.startPos.y));
        auto unit = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
        Color3B rgb(Color4F(p.color.r, p.color.g, p.color.b, 1.0f));  // channels outside 0..1 (or NaN) clamped
        // Alpha is clamped to 0..1 and scaled by the node's displayed opacity; drawnColor also
        // takes the blend function.
        Color4B color = drawnColor(rgb, unit(p.color.a) * opacity * 255.0f, blend);
        float half = p.size / 2.0f;
        V3F_C4B_T2F_Quad quad = texturedQuad(Rect(-half, -half, p.size, p.size), rect, texture, color);
        // Spin turns the quad clockwise about the particle.
        float r = -toRadians(p.rotation), c = std::cos(r), s = std::sin(r);
        // Each corner is turned about the particle's centre, moved to its position, then carried
        // into the target space.
        for (V3F_C4B_T2F* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            float x = v->vertices.x, y = v->vertices.y;
            v->vertices = Vec3(x * c - y * s + pos.x, x * s + y * c + pos.y, 0);
            if (moved) toSpace.transformPoint(&v->vertices);
        }
        quads.push_back(quad);
    }
    *textureName = name;
    *blendOut = blend;
    return true;
}

// One quad per live particle, in the emitter's space: its size, spin and
// colour; free and relative particles stay where they were emitted while the
// emitter moves on.
void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    // An emitter held by a batch node is drawn by that node, so it draws nothing here; an empty
    // system returns too.
    if (!renderer || _particleCount == 0 || getBatchNode()) return;
    std::vector<V3F_C4B_T2F_Quad> quads;
    GLuint name = 0;
    BlendFunc blend = _blendFunc;
    // Quads stay in the emitter's space; the node transform goes into the command instead.
    if (!appendParticleQuads(quads, Mat4::IDENTITY, &name, &blend)) return;
    QuadCommand command;
    command.init(_globalZOrder, name, _glProgramState, blend, quads.data(), ssize_t(quads.size()), transform);
    renderer->addCommand(command);
}

} // namespace cocos2d
