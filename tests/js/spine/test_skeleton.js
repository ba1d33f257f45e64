// sp.Skeleton and sp.SkeletonAnimation: creation from the skeleton and atlas
// files, bone/slot/attachment records read from the live pose, skins and
// attachments, tracks played over frames with mixing and queueing, the
// listeners on the frames their events happen, and the natives' messages.
// The runner steps the director with a fixed delta of 1/60 s.
const SKEL = 'spine/fixtures/hero.json', ATLAS = 'spine/fixtures/hero.atlas.json';
const director = cc.Director.getInstance();

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  // --- creation and the generated rows
  const sk = sp.Skeleton.create(SKEL, ATLAS);
  assert(sk instanceof sp.Skeleton && sk instanceof cc.Node, 'Skeleton.create gives a node');
  const anim = sp.SkeletonAnimation.create(SKEL, ATLAS, 2);
  assert(anim instanceof sp.SkeletonAnimation && anim instanceof sp.Skeleton, 'SkeletonAnimation is a Skeleton');
  assertEq(sp.SkeletonAnimation.create(SKEL, 'no-such.atlas'), null, 'a missing atlas gives null');
  assert(sp.SkeletonAnimation.create(SKEL, ATLAS, 'x') instanceof sp.SkeletonAnimation, 'a NaN scale is passed on');
  assertThrows(() => sp.SkeletonAnimation.create(SKEL), 'js_cocos2dx_spine_SkeletonAnimation_createWithFile : wrong number of arguments');
  assertThrows(() => new sp.Skeleton(), 'Constructor for the requested class is not available, please refer to the API reference.');
  assertEq(anim.getState(), null);
  assertEq(anim.getSkeleton(), null);
  sk.setTimeScale(0.5);
  assertEq(sk.getTimeScale(), 0.5);
  sk.setDebugBonesEnabled(true);
  assertEq(sk.getDebugBonesEnabled(), true);
  sk.setDebugSolots(true);
  assertEq(sk.getDebugSlotsEnabled(), true, 'setDebugSolots switches slot debugging');
  assertEq(sk.setDebugBones(0), null, 'setDebugBones returns null');
  assertEq(sk.getDebugBonesEnabled(), false);
  sk.setBlendFunc({ src: 1, dst: 0x303 });
  assertEq(sk.getBlendFunc(), { src: 1, dst: 0x303 });
  sk.setOpacityModifyRGB(false);
  assertEq(sk.isOpacityModifyRGB(), false);
  assertThrows(() => anim.clearTrack(1, 2), 'js_cocos2dx_spine_SkeletonAnimation_clearTrack : wrong number of arguments: 2, was expecting 0');
  for (const name of ['setTrackStartListener', 'setTrackEndListener', 'setTrackCompleteListener', 'setTrackEventListener'])
    assertThrows(() => anim[name]({}, () => {}), 'js_cocos2dx_spine_SkeletonAnimation_' + name + ' : Error processing arguments');
  for (const name of ['onAnimationStateEvent', 'onTrackEntryEvent']) {
    assertThrows(() => anim[name](0, 0, null, 0), 'js_cocos2dx_spine_SkeletonAnimation_' + name + ' : Error processing arguments');
    assertThrows(() => anim[name](0), 'js_cocos2dx_spine_SkeletonAnimation_' + name + ' : wrong number of arguments: 1, was expecting 4');
  }
  assertThrows(() => sp.Skeleton.prototype.findBone.call({}, 'root'), 'Invalid Native Object');
  assertThrows(() => sp.SkeletonAnimation.prototype.getCurrent.call(sk), 'Invalid Native Object');

  assertEq(sk.drawSkeleton(new Array(16).fill(0), 0), undefined);
  assertThrows(() => sk.drawSkeleton([1, 2], 0), 'array length error: 2, was expecting 16');
  assertThrows(() => sk.setSkin(), 'js_cocos2dx_spine_SkeletonRenderer_setSkin : wrong number of arguments: 0, was expecting 1');

  // --- records read from the pose
  const root = sk.findBone('root');
  assertEq(root.parent, null, 'the root bone has no parent');
  const arm = sk.findBone('arm');
  assertEq(Object.keys(arm), ['data', 'parent', 'x', 'y', 'rotation', 'scaleX', 'scaleY', 'm00', 'm01', 'worldX',
                              'm10', 'm11', 'worldY', 'worldRotation', 'worldScaleX', 'worldScaleY']);
  assertEq(arm.parent.data.name, 'hip');
  assertEq(arm.parent.parent.data.name, 'root', 'the parent chain reaches the root');
  assertEq(arm.data.parent.name, 'hip');
  assertEq([arm.worldX, arm.worldY, arm.worldRotation], [2, 10, 90], 'world transform of the setup pose');
  assertEq(anim.findBone('arm').worldX, 4, 'positions scaled by the create scale');
  assertEq(sk.findBone('nobody'), null);
  const body = sk.findSlot('body');
  assertEq([body.r, body.g, body.b, body.a], [1, 0.5, 0.25, 1]);
  assertEq(body.attachment, { name: 'body', type: 0 });
  assertEq(body.data.boneData.name, 'hip');
  assertEq(sk.findSlot('arm').data.additiveBlending, 1);
  assertEq(sk.findSlot('hitbox').attachment, null, 'a slot without attachment');
  assertEq(sk.findSlot('hitbox').data.attachmentName, null);
  assertEq(sk.getAttachment('hitbox', 'box'), { name: 'box', type: 1 });
  assertEq(sk.getAttachment('arm', 'arm-red'), null, 'not in the default skin');
  assertThrows(() => sk.getAttachment('arm'), 'wrong number of arguments: 1, was expecting 2');
  assertThrows(() => sk.findBone(), 'wrong number of arguments: 0, was expecting 1');

  // --- skins and attachments
  assertEq(sk.setAttachment('arm', 'arm-red'), false, 'an attachment of another skin');
  assertEq(sk.setSkin('blue'), false);
  assertEq(sk.setSkin('red'), true);
  assertEq(sk.setAttachment('arm', 'arm-red'), true);
  assertEq(sk.findSlot('arm').attachment.name, 'arm-red');
  sk.setSlotsToSetupPose();
  assertEq(sk.findSlot('arm').attachment.name, 'arm', 'setup pose restores the attachment');

  // --- tracks over frames
  scene.addChild(anim);
  const log = [];
  anim.setStartListener((t) => log.push(['start', t, frame]));
  anim.setEndListener((t) => log.push(['end', t, frame]));
  anim.setCompleteListener((t, n) => log.push(['complete', t, n, frame]));
  anim.setEventListener((t, e) => log.push(['event', t, e, frame]));
  let frame = 0;
  const step = async (n) => { for (let i = 0; i < n; ++i) { ++frame; await runFrames(1); } };

  assertEq(anim.getCurrent(), null, 'an empty track');
  const entry = anim.setAnimation(0, 'walk', true);
  assertEq(entry.animation.name, 'walk');
  assertEq(entry.animation.timelines, { type: 0 }, 'the first timeline, not an array');
  assertEq(entry.animation.timelineCount, 2);
  assertEq(anim.setAnimation(0, 'nothing', true), null, 'an unknown animation');
  // Every record kind: its own data properties, in this order, enumerable,
  // writable and permanent.
  const RECORDS = [
    [sk.findBone('arm').data, ['name', 'parent', 'length', 'x', 'y', 'rotation', 'scaleX', 'scaleY', 'inheritScale',
                               'inheritRotation']],
    [sk.findSlot('body'), ['r', 'g', 'b', 'a', 'bone', 'attachment', 'data']],
    [sk.findSlot('body').data, ['name', 'attachmentName', 'r', 'g', 'b', 'a', 'additiveBlending', 'boneData']],
    [sk.findSlot('body').attachment, ['name', 'type']],
    [entry, ['delay', 'time', 'lastTime', 'endTime', 'timeScale', 'mixTime', 'mixDuration', 'animation', 'next',
             'previous']],
    [entry.animation, ['duration', 'timelineCount', 'name', 'timelines']],
    [entry.animation.timelines, ['type']],
  ];
  for (const [record, names] of RECORDS) {
    assertEq(Object.getOwnPropertyNames(record), names);
    assertEq(Object.getPrototypeOf(record), Object.prototype);
    for (const name of names) {
      const d = Object.getOwnPropertyDescriptor(record, name);
      assertEq([d.writable, d.enumerable, d.configurable], [true, true, false], name);
    }
  }
  await step(30);
  assertEq(log.filter((l) => l[0] === 'start').length, 1);
  assertEq(log.find((l) => l[0] === 'event')[2], null, 'the event argument is null');
  assertClose(anim.findBone('arm').rotation, 90 + 45, 2, 'rotation halfway through walk');
  assertClose(anim.findBone('arm').worldRotation, 90 + 45, 2, 'and the world rotation follows');
  anim.setBonesToSetupPose();
  assertEq(anim.findBone('arm').rotation, 90, 'setBonesToSetupPose');
  anim.findBone('arm').rotation = 7;
  assertEq(anim.findBone('arm').rotation, 90, 'records are copies');
  anim.setTimeScale(0);
  const before = anim.getCurrent().time;
  anim.update(0.25);
  assertEq(anim.getCurrent().time, before, 'a time scale of 0 stops the tracks');
  anim.setTimeScale(1);
  anim.update(0.25);
  assertClose(anim.getCurrent().time, before + 0.25, 1e-6, 'update advances the tracks');
  anim.update(-0.25);
  await step(31);
  assert(log.some((l) => l[0] === 'complete' && l[2] === 1), 'a loop completes');
  assertEq(log.filter((l) => l[0] === 'event').length, 1);
  await step(30);
  assertEq(log.filter((l) => l[0] === 'event').length, 2, 'the event fires once per loop');
  const eventFrames = log.filter((l) => l[0] === 'event').map((l) => l[3]);
  assertClose(eventFrames[0], 30, 1, 'on the frame its key time is passed');
  assertClose(eventFrames[1], 90, 1, 'and again one loop later');

  // mixing walk -> wave, and queueing still after wave
  log.length = 0;
  anim.setMix('walk', 'wave', 0.5);
  const wave = anim.setAnimation(0, 'wave', false);
  assertEq(wave.mixDuration, 0.5);
  assertEq(wave.previous.animation.name, 'walk', 'the entry mixed out');
  const queued = anim.addAnimation(0, 'still', false);
  assertEq(queued.delay, 0.5, 'a delay of 0 counts from the end of the entry before');
  assertEq(anim.getCurrent(0).next.animation.name, 'still');
  await step(1);
  assertEq(log.map((l) => l[0]), ['end', 'start'], 'end of walk, start of wave on the next frame');
  const mixing = anim.getCurrent(0);
  assert(mixing.mixTime > 0 && mixing.previous !== null, 'mixing');
  await step(40);
  assertEq(anim.getCurrent(0).animation.name, 'still', 'the queued entry took over');
  assert(log.some((l) => l[0] === 'complete' && l[2] === 1), 'wave completed');

  // an entry linked both ways converts without looping
  anim.setMix('still', 'walk', 10);
  anim.addAnimation(0, 'walk', true, 0.01);
  await step(2);
  const linked = anim.getCurrent(0);
  assertEq(linked.animation.name, 'walk');
  assertEq(linked.previous.animation.name, 'still');
  assertEq(linked.previous.next, null, 'an entry already on the path reads null');

  assertThrows(() => anim.addAnimation(0, 'walk'), 'wrong number of arguments: 2, was expecting 4');
  assertThrows(() => anim.setAnimation(0, 'walk'), 'wrong number of arguments: 2, was expecting 3');
  assertThrows(() => anim.setAnimation('x', 'walk', true), 'Error processing arguments');
  assertThrows(() => anim.setAnimationListener(1), 'Invalid number of arguments');
  const roots = __test.rootCount();
  assertEq(anim.setAnimationListener({}, () => {}), undefined);
  assertEq(__test.rootCount(), roots, 'setAnimationListener keeps nothing');

  log.length = 0;
  anim.clearTrack();
  assertEq(anim.getCurrent(0), null, 'clearTrack() clears track 0');
  anim.setStartListener(null);
  anim.setAnimation(1, 'walk', false);
  await step(1);
  assertEq(log.map((l) => l[0]), ['end'], 'a cleared start listener is not called');
  anim.clearTracks();
  assertEq(anim.getCurrent(1), null);
  // A listener that removes the node and clears the tracks from inside its call.
  anim.setAnimation(0, 'still', false);
  anim.setCompleteListener(() => { anim.removeFromParent(); anim.clearTracks(); anim.setCompleteListener(null); });
  await step(20);
  assertThrows(() => anim.getParent(), 'Invalid Native Object', 'the removed node was destroyed after its listener returned');
})();
