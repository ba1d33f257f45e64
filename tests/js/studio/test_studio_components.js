// The studio components in their owner's life and on the engines they drive:
// the audio component on the shared audio engine (music, effects, volumes,
// file and loop, its end), the controller's update every frame while its
// owner runs (also on an armature), enter and exit, the render component's
// two constructions holding their node, and the input delegate's flags read
// back through a controller, with the overloaded natives' messages.
(async function () {
  // --- ComAudio: what the component does, the audio engine reports.
  const engine = cc.AudioEngine.getInstance();
  const com = ccs.ComAudio.create();
  assertEq(com.getFile(), '', 'no file yet');
  const theme = 'audio/fixtures/beep.wav';
  com.setFile(theme);
  com.setLoop(true);
  com.playBackgroundMusic();
  assertEq([engine.isMusicPlaying(), com.isBackgroundMusicPlaying(), com.willPlayBackgroundMusic()], [true, true, true]);
  const musicSteps = [
    // [step, engine playing, will play]
    [() => com.pauseBackgroundMusic(), false, true],
    [() => com.resumeBackgroundMusic(), true, true],
    [() => com.rewindBackgroundMusic(), true, true],
    [() => com.stopBackgroundMusic(), false, true],
    [() => com.playBackgroundMusic(theme), true, true],
    [() => com.stopBackgroundMusic(true), false, false],
    [() => com.playBackgroundMusic(theme, 1), true, true],
    [() => com.playBackgroundMusic('missing.ogg', 1), false, false],
    [() => com.playBackgroundMusic(theme, 1), true, true],
    [() => engine.stopMusic(), false, true],
  ];
  for (const [step, playing, will] of musicSteps) {
    step();
    assertEq([com.isBackgroundMusicPlaying(), engine.isMusicPlaying(), com.willPlayBackgroundMusic()], [playing, playing, will],
             'after ' + step);
  }
  com.preloadBackgroundMusic('intro.ogg');
  assertEq([com.getFile(), com.isLoop()], ['intro.ogg', false], 'preloading names the file, once');
  com.setBackgroundMusicVolume('0.5');
  assertEq([com.getBackgroundMusicVolume(), engine.getMusicVolume()], [0.5, 0.5]);
  engine.setEffectsVolume(0.25);
  assertEq(com.getEffectsVolume(), 0.25, 'the volumes are the engine\'s');

  // Effects: ids from the one engine, whoever asks.
  const first = engine.playEffect('x.wav');
  const ids = [com.playEffect(), com.playEffect('boom.wav'), com.playEffect('loop.wav', true)];
  assert(ids[0] > first && ids[1] > ids[0] && ids[2] > ids[1], 'ids grow: ' + [first].concat(ids));
  com.pauseEffect(ids[0]);
  com.resumeEffect(ids[0]);
  com.pauseAllEffects();
  com.resumeAllEffects();
  com.stopEffect(ids[1]);
  com.stopAllEffects();
  com.preloadEffect('fx.wav');
  assertEq([com.getFile(), com.isLoop()], ['fx.wav', false]);
  com.unloadEffect('fx.wav');

  const audioErrors = [
    [() => com.playEffect(1, 2, 3), 'js_cocos2dx_studio_ComAudio_playEffect : wrong number of arguments'],
    [() => com.playEffect('a\0b'), 'js_cocos2dx_studio_ComAudio_playEffect : wrong number of arguments'],
    [() => com.playBackgroundMusic(1, 2, 3), 'js_cocos2dx_studio_ComAudio_playBackgroundMusic : wrong number of arguments'],
    [() => com.stopBackgroundMusic(true, 1), 'js_cocos2dx_studio_ComAudio_stopBackgroundMusic : wrong number of arguments'],
    [() => com.stopEffect(), 'js_cocos2dx_studio_ComAudio_stopEffect : wrong number of arguments: 0, was expecting 1'],
    [() => com.stopEffect('x'), 'js_cocos2dx_studio_ComAudio_stopEffect : Error processing arguments'],
    [() => com.preloadEffect(), 'js_cocos2dx_studio_ComAudio_preloadEffect : wrong number of arguments: 0, was expecting 1'],
    [() => com.isBackgroundMusicPlaying.call(new cc.Node()), 'js_cocos2dx_studio_ComAudio_isBackgroundMusicPlaying : Invalid Native Object'],
  ];
  for (const [call, message] of audioErrors) assertThrows(call, message);

  // end: the shared engine goes; the next one starts fresh.
  com.end();
  const fresh = cc.AudioEngine.getInstance();
  assert(fresh !== engine, 'a fresh engine');
  assertEq([com.isBackgroundMusicPlaying(), com.getBackgroundMusicVolume(), com.getEffectsVolume()], [false, 1, 1]);

  // --- ComController: updates ride on the owner's schedule.
  const director = cc.Director.getInstance();
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);

  const log = [];
  const ctl = new ccs.ComController();
  assert(ctl instanceof ccs.ComController && ctl instanceof cc.Component);
  assertEq(ctl.getName(), 'CCComController');
  ctl.onEnter = function () { log.push('enter'); };
  ctl.onExit = function () { log.push('exit'); };
  ctl.update = function (dt) { log.push('update'); };
  const owner = new cc.Node();
  owner.retain();
  assertEq(owner.addComponent(ctl), true);
  await runFrames(1);
  assertEq(log, [], 'nothing while the owner is out of the scene');
  scene.addChild(owner);
  await runFrames(3);
  assertEq(log, ['enter', 'update', 'update', 'update']);

  // The owner stops its updates; entering again brings them back.
  owner.unscheduleUpdate();
  log.length = 0;
  await runFrames(2);
  assertEq(log, [], 'no update while the owner is not scheduled');
  owner.removeFromParent();
  scene.addChild(owner);
  await runFrames(2);
  assertEq(log, ['exit', 'enter', 'update', 'update'], 'entering schedules the owner again');
  log.length = 0;
  owner.removeFromParent();
  owner.release();
  await runFrames(2);
  assertEq(log, ['exit'], 'no update after the owner left');

  // On an armature, whose own update plays its animation.
  const armature = ccs.Armature.create();
  const onArmature = ccs.ComController.create();
  let armatureUpdates = 0;
  onArmature.update = function () { ++armatureUpdates; };
  armature.addComponent(onArmature);
  scene.addChild(armature);
  await runFrames(3);
  assertEq(armatureUpdates, 3, 'an armature steps its components');
  armature.removeFromParent();

  // --- InputDelegate flags, on the objects that are one.
  const D = ccs.InputDelegate.prototype;
  const flags = [
    // [setter, getter, value, read back]
    ['setTouchEnabled', 'isTouchEnabled', 'yes', true],
    ['setTouchEnabled', 'isTouchEnabled', 0, false],
    ['setAccelerometerEnabled', 'isAccelerometerEnabled', true, true],
    ['setKeypadEnabled', 'isKeypadEnabled', 1, true],
    ['setTouchPriority', 'getTouchPriority', -5, -5],
    ['setTouchMode', 'getTouchMode', 1, 1],
    ['setTouchMode', 'getTouchMode', 0, 0],
  ];
  const pad = ccs.ComController.create();
  assertEq([D.isTouchEnabled.call(pad), D.getTouchMode.call(pad), D.getTouchPriority.call(pad)], [false, 0, 0]);
  for (const [set, get, value, back] of flags) {
    D[set].call(pad, value);
    assertEq(D[get].call(pad), back, set + '(' + value + ')');
  }
  assertThrows(() => new ccs.InputDelegate());
  assertThrows(() => D.isTouchEnabled.call(new cc.Node()), 'js_cocos2dx_studio_InputDelegate_isTouchEnabled : Invalid Native Object');
  assertThrows(() => D.setTouchPriority.call(pad), 'js_cocos2dx_studio_InputDelegate_setTouchPriority : wrong number of arguments: 0, was expecting 1');
  assertThrows(() => D.setTouchMode.call(pad, 'one'), 'js_cocos2dx_studio_InputDelegate_setTouchMode : Error processing arguments');
  assertEq(typeof pad.setTouchEnabled, 'undefined', 'a controller does not inherit the delegate\'s methods');

  // --- ComRender: made empty or around a node, which it holds.
  const made = [
    // [make, name]
    [() => new ccs.ComRender(new cc.Sprite(), 'view'), 'view'],
    [() => ccs.ComRender.create(new cc.Sprite(), 'panel'), 'panel'],
  ];
  for (const [make, name] of made) {
    const render = make();
    assert(render instanceof ccs.ComRender);
    __test.gc();
    assert(render.getNode() instanceof cc.Sprite, 'the node lives on in ' + name);
    assertEq(render.getName(), name);
  }
  assertEq(new ccs.ComRender().getNode(), null);
  assertEq(ccs.ComRender.create().getName(), 'CCComRender');
  const renderErrors = [
    [() => new ccs.ComRender(new cc.Node()), 'js_cocos2dx_studio_ComRender_constructor : wrong number of arguments'],
    [() => new ccs.ComRender(5, 'x'), 'js_cocos2dx_studio_ComRender_constructor : wrong number of arguments'],
    [() => new ccs.ComRender({}, 'x'), 'Invalid Native Object'],
    [() => new ccs.ComRender(new cc.Node(), 'x', 1), 'js_cocos2dx_studio_ComRender_constructor : wrong number of arguments'],
    [() => ccs.ComRender.create(new cc.Node()), 'js_cocos2dx_studio_ComRender_create : wrong number of arguments'],
    [() => ccs.ComRender.create({}, 'x'), 'Invalid Native Object'],
  ];
  for (const [call, message] of renderErrors) assertThrows(call, message);
  const holder = new cc.Node();
  const render = new ccs.ComRender(new cc.Sprite(), 'shown');
  holder.addComponent(render);
  assert(holder.getComponent('shown') === render);
})();
