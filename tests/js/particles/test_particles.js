// Particle systems: a plist read into every parameter, particles emitted,
// aged and expired over frames in gravity and radius modes, the presets'
// values, batch nodes, and the rows that tell (overload order, never-
// succeeding natives, count messages).
(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- the plist, read into the emitter
  const flame = cc.ParticleSystem.create('particles/fixtures/flame.plist');
  assert(flame instanceof cc.ParticleSystem, 'a quad emitter from a file');
  const table = [
    ['getTotalParticles', 40], ['getAngle', 90], ['getAngleVar', 15], ['getDuration', -1],
    ['getStartSize', 32], ['getStartSizeVar', 4], ['getEndSize', 8], ['getEndSizeVar', 2],
    ['getStartSpin', 0], ['getStartSpinVar', 30], ['getEndSpin', 90], ['getEndSpinVar', 0],
    ['getEmitterMode', 0], ['getSpeed', 100], ['getSpeedVar', 20], ['getRadialAccel', -5],
    ['getRadialAccelVar', 1], ['getTangentialAccel', 3], ['getTangentialAccelVar', 0.5],
    ['getRotationIsDir', true], ['getLife', 0.5], ['getLifeVar', 0], ['getEmissionRate', 80],
    ['getGravity', { x: 0, y: -50 }], ['getPosVar', { x: 10, y: 5 }], ['getPosition', { x: 160, y: 120 }],
    ['getBlendFunc', { src: 770, dst: 1 }], ['getParticleCount', 0], ['isActive', true],
  ];
  for (const [getter, expected] of table) assertEq(flame[getter](), expected, getter);
  // Colours cross as bytes (0..255).
  const sc = flame.getStartColor();
  assertClose(sc.r, 255, 1); assertClose(sc.g, 127.5, 1); assertClose(sc.b, 63.75, 1); assertClose(sc.a, 255, 1);
  assertClose(flame.getStartColorVar().r, 25.5, 1);
  assertClose(flame.getEndColor().b, 127.5, 1);
  assertEq(flame.getEndColor().a, 0);

  const swirl = cc.ParticleSystem.create('particles/fixtures/swirl.plist');
  const radius = [['getEmitterMode', 1], ['getStartRadius', 100], ['getStartRadiusVar', 10], ['getEndRadius', 5],
                  ['getEndRadiusVar', 1], ['getRotatePerSecond', 180], ['getRotatePerSecondVar', 20],
                  ['getDuration', 0.25]];
  for (const [getter, expected] of radius) assertEq(swirl[getter](), expected, 'radius mode ' + getter);
  assertEq(cc.ParticleSystem.create('particles/fixtures/missing.plist'), null, 'a missing file gives null');

  // --- emission over frames: 80 a second, each living half a second
  scene.addChild(flame);
  scene.addChild(swirl);
  await runFrames(6);
  const early = flame.getParticleCount();
  assert(early > 0 && early < 40, 'emitted over the first frames: ' + early);
  await runFrames(30);
  const steady = flame.getParticleCount();
  assert(steady >= 30 && steady <= 40, 'a steady population within the budget: ' + steady);
  assert(swirl.getParticleCount() <= 40, 'radius mode keeps its budget');
  flame.stopSystem();
  assertEq(flame.isActive(), false);
  await runFrames(40);
  assertEq(flame.getParticleCount(), 0, 'every particle dies after its life once emission stopped');
  assertEq(swirl.isActive(), false, 'a system with a duration stops by itself');
  assertEq(swirl.getParticleCount(), 0, 'and its particles expire');
  flame.resetSystem();
  assertEq(flame.isActive(), true);
  await runFrames(5);
  assert(flame.getParticleCount() > 0, 'a reset system emits again');

  // addParticle and isFull by hand, and the auto removal
  const small = cc.ParticleSystem.createWithTotalParticles(2);
  assertEq(small.getTotalParticles(), 2);
  assertEq([small.addParticle(), small.addParticle(), small.addParticle()], [true, true, false]);
  assertEq([small.getParticleCount(), small.isFull()], [2, true]);
  small.setLife(0.05);
  small.setTotalParticles(1);
  assertEq(small.getParticleCount(), 1, 'a smaller budget drops the extra particles');
  small.retain();  // kept past its removal
  small.setAutoRemoveOnFinish(true);
  small.stopSystem();
  scene.addChild(small);
  await runFrames(10);
  assertEq(small.getParent(), null, 'a finished system removes itself');
  small.setTotalParticles(1e9);
  assertEq(small.getTotalParticles(), 100000, 'budgets are capped');
  small.setTotalParticles(-3);
  assertEq(small.getTotalParticles(), 0);
  small.release();

  // --- the create chain: a dictionary object is read as a dictionary
  const dict = { maxParticles: 12, particleLifespan: 2, emitterType: 1, maxRadius: 30, angle: 45 };
  const fromDict = cc.ParticleSystem.create(dict);
  assertEq([fromDict.getTotalParticles(), fromDict.getEmitterMode(), fromDict.getStartRadius(), fromDict.getAngle()],
           [12, 1, 30, 45]);
  assertEq(cc.ParticleSystem.create({ angle: 3 }), null, 'a dictionary without a budget makes nothing');
  assert(cc.ParticleSystem.create() instanceof cc.ParticleSystem, 'no argument: an empty emitter');
  assertEq(cc.ParticleSystem.create().getTotalParticles(), 150);
  assertThrows(() => cc.ParticleSystem.create('a', 'b'), 'js_cocos2dx_ParticleSystemQuad_create : wrong number of arguments');
  const e = new cc.ParticleSystem();
  assertEq(e.initWithDictionary({ maxParticles: 5, particleLifespan: 1 }, 'dir/'), true);
  assertEq(e.getTotalParticles(), 5);
  assertEq(e.initWithDictionary(null), false, 'null reads as an empty dictionary, which has no budget');
  assertThrows(() => e.initWithDictionary(5, 'x'), 'js_cocos2dx_ParticleSystem_initWithDictionary : wrong number of arguments');
  assertEq(e.initWithFile('particles/fixtures/flame.plist'), true);
  assertEq(e.getTotalParticles(), 40);

  // The emitter base's own statics, reached through the parent prototype.
  const Base = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor;
  const base = Base.create('particles/fixtures/flame.plist');
  assert(base instanceof Base && !(base instanceof cc.ParticleSystem), 'a plain emitter object');
  assertEq(base.setTextureWithRect, undefined, 'the quad methods are not on the base class');
  assertEq(Base.createWithTotalParticles(7).getTotalParticles(), 7);
  assertThrows(() => Base.create(), 'js_cocos2dx_ParticleSystem_create : wrong number of arguments');

  // --- telling rows
  assertThrows(() => e.initParticle({}), 'js_cocos2dx_ParticleSystem_initParticle : Error processing arguments');
  assertThrows(() => e.initParticle(), /js_cocos2dx_ParticleSystem_initParticle : wrong number of arguments: 0, was expecting 1/);
  assertThrows(() => e.updateQuadWithParticle({}, { x: 1, y: 2 }),
               'js_cocos2dx_ParticleSystem_updateQuadWithParticle : Error processing arguments');
  assertThrows(() => e.setScale(1, 2), /js_cocos2dx_ParticleSystem_setScale : wrong number of arguments: 2, was expecting 1/);
  e.setScale(3);
  assertEq(e.getScale(), 3);
  e.setLife('abc');
  assert(Number.isNaN(e.getLife()), 'a float setter takes NaN');
  assertThrows(() => e.setTotalParticles('abc'), 'js_cocos2dx_ParticleSystem_setTotalParticles : Error processing arguments');
  assertThrows(() => e.setBatchNode(null), 'js_cocos2dx_ParticleSystem_setBatchNode : Error processing arguments');
  assertEq([e.getBatchNode(), e.getTexture()], [null, null]);
  e.setEmitterMode(1); e.setPositionType(2);
  assertEq([e.getEmitterMode(), e.getPositionType()], [1, 2]);

  // --- batch nodes
  const texture = new cc.Texture2D();
  const batch = cc.ParticleBatchNode.createWithTexture(texture);
  assert(batch instanceof cc.ParticleBatchNode);
  assertEq(batch.getTexture(), texture);
  assertEq(batch.getTextureAtlas(), null);
  const p1 = cc.ParticleSystem.createWithTotalParticles(3), p2 = cc.ParticleSystem.createWithTotalParticles(3);
  batch.insertChild(p1, 0);
  batch.addChild(p2);
  batch.addChild(new cc.Node());
  assertEq(batch.getChildrenCount(), 2, 'only emitters are held');
  assertEq(p1.getBatchNode(), batch);
  batch.disableParticle(1);
  assertEq(p2.getTotalParticles(), 0);
  batch.disableParticle(99);
  batch.removeChildAtIndex(0, true);
  assertEq([batch.getChildrenCount(), p1.getBatchNode(), p1.getParent()], [1, null, null]);
  batch.removeChildAtIndex(-1, true);
  batch.removeAllChildrenWithCleanup(true);
  assertEq([batch.getChildrenCount(), p2.getBatchNode()], [0, null]);
  assertThrows(() => batch.removeAllChildrenWithCleanup(), /removeAllChildrenWithCleanup : wrong number of arguments: 0, was expecting 1/);
  assertThrows(() => batch.initWithTexture(texture), /js_cocos2dx_ParticleBatchNode_initWithTexture : wrong number of arguments: 1, was expecting 2/);
  assertThrows(() => cc.ParticleBatchNode.createWithTexture(null), 'js_cocos2dx_ParticleBatchNode_createWithTexture : Error processing arguments');
  assertEq(cc.ParticleBatchNode.create('particles/fixtures/none.png'), null, 'a missing image: null');
  const fileBatch = cc.ParticleBatchNode.create('particles/fixtures/flame.plist', 20);
  assert(fileBatch instanceof cc.ParticleBatchNode, 'a batch node from a file that exists');
  batch.setBlendFunc({ src: 1, dst: 0 });
  assertEq(batch.getBlendFunc(), { src: 1, dst: 0 });

  // --- the presets
  const presets = [['ParticleExplosion', 700, 0.1], ['ParticleFire', 250, -1], ['ParticleFireworks', 1500, -1],
                   ['ParticleFlower', 250, -1], ['ParticleGalaxy', 200, -1], ['ParticleMeteor', 150, -1],
                   ['ParticleRain', 1000, -1], ['ParticleSmoke', 200, -1], ['ParticleSnow', 700, -1],
                   ['ParticleSpiral', 500, -1], ['ParticleSun', 350, -1]];
  for (const [name, total, duration] of presets) {
    const C = cc[name];
    const p = C.create();
    assert(p instanceof C && p instanceof cc.ParticleSystem, name);
    assertEq(p.getTotalParticles(), total, name + ' budget');
    assertClose(p.getDuration(), duration, 1e-6);
    assert(p.getLife() > 0 && p.getEmissionRate() > 0, name + ' emits');
    assertEq(C.createWithTotalParticles(50.9).getTotalParticles(), 50, name + ' createWithTotalParticles');
    const made = new C();
    assertEq(made.init(), true);
    assertEq(made.getTotalParticles(), total, name + ': init is the preset own');
    assertEq(made.initWithTotalParticles(9), true);
    assertEq([made.getTotalParticles(), made.getLife()], [9, p.getLife()], name + ': initWithTotalParticles keeps the values');
    assertThrows(() => C.create(1), 'js_cocos2dx_' + name + '_create : wrong number of arguments');
    assertThrows(() => C.createWithTotalParticles(), 'js_cocos2dx_' + name + '_createWithTotalParticles : wrong number of arguments');
    assertThrows(() => made.init(1), new RegExp('js_cocos2dx_' + name + '_init : wrong number of arguments: 1, was expecting 0'));
  }
  assertEq(cc.ParticleFire.prototype.hasOwnProperty('initWithTotalParticles'), false);
  assertThrows(() => new cc.ParticleFire().initWithTotalParticles('x'),
               'js_cocos2dx_ParticleSystem_initWithTotalParticles : Error processing arguments');
  assertThrows(() => cc.ParticleSnow.createWithTotalParticles('x'),
               'js_cocos2dx_ParticleSnow_createWithTotalParticles : Error processing arguments');
  const sun = cc.ParticleSun.create();
  scene.addChild(sun);
  await runFrames(10);
  assert(sun.getParticleCount() > 0, 'a preset emits over frames');
})();
