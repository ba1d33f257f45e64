// A scene covered by a pushed transition and shown again by popScene looks
// as it did before: visible (or hidden, when the game had hidden it), at its
// place, unscaled and unturned, whatever the transition did to it and
// whether the transition had ended or was cut short by the pop.
(async function () {
  const d = cc.Director.getInstance();
  const base = cc.Scene.create();
  base.retain();
  d.runWithScene(base);
  await runFrames(2);

  const look = (s) => ({
    visible: s.isVisible(), x: s.getPositionX(), y: s.getPositionY(),
    scale: s.getScale(), rotation: s.getRotation(), rotation3D: s.getRotation3D(),
    transform: s.getNodeToParentTransform(),  // an orbit camera's turn shows here
  });
  const plain = { visible: true, x: 0, y: 0, scale: 1, rotation: 0, rotation3D: { x: 0, y: 0, z: 0 },
                  transform: { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 } };

  // [transition, frames before the pop (0.2 s transitions: 30 frames is
  //  after the end, 4 in the middle), whether the game hid the base scene]
  const rows = [
    [(s) => cc.TransitionFade.create(0.2, s), 30, false],
    [(s) => cc.TransitionFade.create(0.2, s, { r: 255, g: 0, b: 0 }), 30, false],
    [(s) => cc.TransitionCrossFade.create(0.2, s), 30, false],
    [(s) => cc.TransitionFlipX.create(0.2, s, 0), 30, false],
    [(s) => cc.TransitionZoomFlipY.create(0.2, s, 1), 30, false],
    [(s) => cc.TransitionRotoZoom.create(0.2, s), 30, false],
    [(s) => cc.TransitionSlideInL.create(0.2, s), 30, false],
    [(s) => cc.TransitionShrinkGrow.create(0.2, s), 30, false],
    [(s) => cc.TransitionFade.create(0.2, s), 4, false],
    [(s) => cc.TransitionRotoZoom.create(0.2, s), 4, false],
    [(s) => cc.TransitionFlipY.create(0.2, s, 0), 4, false],
    [(s) => cc.TransitionFade.create(0.2, s), 30, true],
  ];
  for (const [make, frames, hidden] of rows) {
    const over = cc.Scene.create();
    base.setVisible(!hidden);
    const t = make(over);
    const name = t.constructor.name || String(make);
    d.pushScene(t);
    await runFrames(frames);
    d.popScene();
    await runFrames(2);
    assert(d.getRunningScene() === base, name + ': the base scene runs again');
    assertEq(look(base), Object.assign({}, plain, { visible: !hidden }),
             name + ' popped after ' + frames + ' frames: the base scene as it was');
  }
  base.setVisible(true);

  // Two pushes through transitions, two pops: the middle scene comes back
  // visible too, then the base.
  const middle = cc.Scene.create();
  middle.retain();
  d.pushScene(cc.TransitionFade.create(0.1, middle));
  await runFrames(20);
  d.pushScene(cc.TransitionFade.create(0.1, cc.Scene.create()));
  await runFrames(20);
  d.popScene();
  await runFrames(2);
  assert(d.getRunningScene() === middle && middle.isVisible(), 'the middle scene is shown again');
  d.popScene();
  await runFrames(2);
  assert(d.getRunningScene() === base && base.isVisible(), 'then the base scene');
  middle.release();

  // A replaced scene taken back into a later transition is shown by it.
  const again = cc.Scene.create();
  again.retain();
  d.replaceScene(again);
  await runFrames(2);
  d.replaceScene(cc.TransitionFade.create(0.1, base));
  await runFrames(20);
  d.replaceScene(cc.TransitionFade.create(0.1, again));
  await runFrames(20);
  assert(d.getRunningScene() === again && again.isVisible(), 'a scene that left through a transition comes back visible');
  again.release();
  base.release();
})();
