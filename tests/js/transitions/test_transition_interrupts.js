// Transitions disturbed while they run: the in-scene dropped or stopped by
// the script, another scene (or the in-scene itself, or a second transition)
// replacing the transition before its end, finish called twice, a
// transition to the scene that already runs, and a VM restart in the middle
// of one. Scenes keep their life cycle balanced and nothing crashes.
const d = cc.Director.getInstance();
const events = [];
// Scenes made ahead of their use are kept alive by the script (retain).
function makeScene(name, keep) {
  const s = cc.Scene.create();
  s.setName(name);
  if (keep) s.retain();
  s.setOnEnterCallback(() => events.push(name + '.onEnter'));
  s.setOnExitCallback(() => events.push(name + '.onExit'));
  s.setonEnterTransitionDidFinishCallback(() => events.push(name + '.enterDone'));
  s.setonExitTransitionDidStartCallback(() => events.push(name + '.exitStart'));
  return s;
}
const runningName = () => (d.getRunningScene() ? d.getRunningScene().getName() : null);

if (__test.phase === 0) {
  (async function () {
    const first = makeScene('A');
    d.runWithScene(first);
    await runFrames(1);

    // --- the in-scene is held by the transition alone: the script drops its
    // reference and collects; the transition still ends with it in place.
    {
      let b = makeScene('B');
      d.replaceScene(cc.TransitionMoveInL.create(0.5, b));
      b = null;
      await runFrames(10);
      assert(d.getRunningScene() instanceof cc.TransitionMoveInL);
      __test.gc();
      await runFrames(30);
      assertEq(runningName(), 'B', 'the in-scene runs after the duration');
      const scene = d.getRunningScene();
      assertEq(scene.getPosition(), { x: 0, y: 0 });
      assert(scene.isRunning());
    }

    // --- the in-scene's own actions stopped and its schedules cleaned up
    // by the script mid-way
    {
      const c = makeScene('C', true);
      d.replaceScene(cc.TransitionSlideInR.create(0.5, c));
      await runFrames(10);
      c.stopAllActions();
      c.cleanup();
      await runFrames(30);
      assertEq(runningName(), 'C', 'the transition ends by its own timing');
      assertEq(c.getPosition(), { x: 0, y: 0 }, 'the in-scene is put in place');
    }

    // --- another scene replaces the transition half way: the transition's
    // scenes leave, the new scene enters
    {
      const prev = d.getRunningScene();
      const e = makeScene('E', true);
      const f = makeScene('F', true);
      d.replaceScene(cc.TransitionFade.create(0.5, e));
      await runFrames(10);
      events.length = 0;
      d.replaceScene(f);
      await runFrames(1);
      assertEq(runningName(), 'F');
      assertEq(events, ['C.onExit', 'E.exitStart', 'E.onExit', 'F.onEnter', 'F.enterDone'],
               'the cut-short transition lets its scenes go; the new scene enters');
      assert(f.isRunning() && !e.isRunning());
      await runFrames(40);
      assertEq(runningName(), 'F', 'the old transition never comes back');
      assertEq(events.length, 5);
      assert(prev !== null);
    }

    // --- the in-scene itself replaces the transition half way
    {
      const g = makeScene('G', true);
      d.replaceScene(cc.TransitionShrinkGrow.create(0.5, g));
      await runFrames(10);
      events.length = 0;
      d.replaceScene(g);
      await runFrames(1);
      assertEq(runningName(), 'G');
      assertEq(events, ['F.onExit', 'G.exitStart', 'G.onExit', 'G.onEnter', 'G.enterDone'], 'the in-scene enters anew');
      assert(g.isRunning());
      assertEq(g.getScale(), 1, 'in its plain state');
      await runFrames(40);
      assertEq(runningName(), 'G');
      g.release();
    }

    // --- a second transition replaces the first half way: the first is the
    // second's out-scene and ends with it
    {
      const h = makeScene('H', true);
      const i = makeScene('I', true);
      d.replaceScene(cc.TransitionFadeTR.create(0.5, h));
      await runFrames(10);
      d.replaceScene(cc.TransitionRotoZoom.create(0.5, i));
      await runFrames(5);
      assert(d.getRunningScene() instanceof cc.TransitionRotoZoom);
      await runFrames(40);
      assertEq(runningName(), 'I', 'the second transition ends with its scene');
      assert(i.isRunning() && !h.isRunning(), 'the first one\'s in-scene left');
    }

    // --- finish twice, then the frames: one hand-over
    {
      const j = makeScene('J');
      const t = cc.TransitionCrossFade.create(1, j);
      t.retain();
      d.replaceScene(t);
      await runFrames(2);
      events.length = 0;
      t.finish();
      t.finish();
      await runFrames(3);
      assertEq(runningName(), 'J');
      assertEq(events, ['I.onExit', 'J.enterDone']);
      t.finish();  // over: nothing happens
      await runFrames(2);
      assertEq(events.length, 2);
      t.release();
    }

    // --- a transition to the scene that already runs: it does not enter twice
    {
      const running = d.getRunningScene();
      events.length = 0;
      d.replaceScene(cc.TransitionFlipY.create(0.3, running, 1));
      await runFrames(30);
      assert(d.getRunningScene() === running && running.isRunning());
      assertEq(events.filter((l) => l === 'J.onEnter').length, 0, 'no second onEnter');
    }

    // --- a transition added to a node (its own out-scene, here) is a plain
    // node: it leaves the scenes alone and swaps nothing
    {
      const k = makeScene('K', true);
      const running = d.getRunningScene();
      const t = cc.TransitionSlideInL.create(0.2, k);
      running.addChild(t);
      events.length = 0;
      await runFrames(20);
      assertEq(runningName(), 'J', 'only the director swaps scenes');
      assert(!k.isRunning() && running.isRunning());
      t.removeFromParent();
      await runFrames(2);
      assertEq(events, [], 'no life-cycle calls to the scenes');
      assert(running.isRunning(), 'the running scene goes on');
    }

    // --- a restart while a transition runs
    const l = makeScene('L');
    d.replaceScene(cc.TransitionPageTurn.create(0.5, l, true));
    await runFrames(10);
    assert(d.getRunningScene() instanceof cc.TransitionPageTurn);
    __test.takeReportedErrors();
    __restartVM();
  })().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
} else {
  // The new VM: the director was reset in the middle of the transition.
  (async function () {
    assertEq(d.getRunningScene(), null, 'the restart dropped every scene');
    const m = makeScene('M');
    d.runWithScene(m);
    await runFrames(1);
    const n = makeScene('N');
    d.replaceScene(cc.TransitionProgressRadialCW.create(0.3, n));
    await runFrames(30);
    assertEq(runningName(), 'N', 'transitions work in the new VM');
    assertEq(events, ['M.onEnter', 'M.enterDone', 'M.exitStart', 'N.onEnter', 'M.onExit', 'N.enterDone']);
  })().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
}
