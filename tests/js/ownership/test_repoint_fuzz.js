// Re-pointing fuzz of the ui, studio, extension, skeleton and scene-reader
// classes: every setter and init that can take an engine object (node,
// bone, timeline, frame, action, widget, display...) is called on live
// holders with objects that die at the end of the frame, with running
// objects, and from inside the holders' own callbacks while they run
// (movement, frame and last-frame events, widget and control listeners,
// skeleton listeners, the reader's completion callback), which also remove,
// release or re-initialise their own sender and its parent. Then frames
// are stepped and every holder read back and driven. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz_repoint.js');

const random = fuzzRandom(0x5EED0B0E);
const pick = random.pick;
const SRC = __test.env('LV_TEST_SOURCE_DIR');
__test.openView(480, 320);
const size = (width, height) => ({ width, height });

ccs.ArmatureDataManager.getInstance().addArmatureFileInfo(SRC + '/js/studio/fixtures/walker.json');
const SKEL = SRC + '/js/spine/fixtures/hero.json', ATLAS = SRC + '/js/spine/fixtures/hero.atlas.json';
const classesOf = (ns) => Object.getOwnPropertyNames(ns).filter((n) => typeof ns[n] === 'function' && ns[n].prototype &&
  Object.getOwnPropertyNames(ns[n].prototype).length > 1);
const extNames = ['ScrollView', 'TableView', 'TableViewCell', 'Control', 'ControlButton', 'ControlSlider', 'ControlSwitch',
  'ControlStepper', 'ControlPotentiometer', 'ControlColourPicker', 'ControlHuePicker',
  'ControlSaturationBrightnessPicker'].filter((n) => typeof cc[n] === 'function');
const links = linkCalls([].concat(
  classCalls(ccs, classesOf(ccs), { props: [], skipStatic: () => true }),
  classCalls(ccui, classesOf(ccui), { props: [], skipStatic: () => true }),
  classCalls(cc, extNames, { props: [], skipStatic: () => true }),
  classCalls(sp, ['Skeleton', 'SkeletonAnimation'], { props: [], skipStatic: () => true }),
  classCalls(cc, ['BuilderAnimationManager'], { props: [], skipStatic: () => true })));
assert(links.length > 200, 'the setters and inits are found: ' + links.length);

// Objects nothing keeps: each dies with the frame's autorelease pool
// unless the link it was given to owns it.
const dyingKinds = [
  () => new cc.Node(), () => new cc.Sprite(), () => cc.LayerColor.create(), () => ccs.Bone.create('lost'),
  () => ccs.Armature.create('walker'), () => ccs.Armature.create(), () => ccs.Skin.create(),
  () => ccs.Timeline.create(), () => ccs.ActionTimeline.create(), () => ccs.PositionFrame.create(),
  () => ccs.EventFrame.create(), () => ccs.TextureFrame.create(), () => ccs.DecorativeDisplay.create(),
  () => ccs.ColliderDetector.create(), () => ccs.DisplayManager.create(ccs.Bone.create('x')),
  () => ccs.ArmatureAnimation.create(ccs.Armature.create()), () => cc.MoveBy.create(1, { x: 3, y: 4 }),
  () => cc.CallFunc.create(() => {}), () => ccui.Button.create(), () => ccui.Layout.create(),
  () => ccui.Text.create('t', 'Arial', 10), () => ccui.ImageView.create(), () => ccui.ScrollView.create(),
  () => ccui.LayoutParameter.create ? ccui.LinearLayoutParameter.create() : new cc.Node(),
  () => sp.SkeletonAnimation.create(SKEL, ATLAS), () => cc.ControlButton ? cc.ControlButton.create() : new cc.Node(),
];
const dying = () => { try { return pick(dyingKinds)(); } catch (e) { return null; } };

(async function () {
  const scene = await runningScene();
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let refused = 0;

  for (let round = 0; round < 8; ++round) {
    const holder = ccui.Layout.create();
    holder.setContentSize(size(200, 200));
    scene.addChild(holder);
    const holders = [holder];
    // A callback of a running holder: re-points links of the holders, then
    // removes, releases or re-initialises its sender or the sender's parent.
    const inside = function (sender) {
      try {
        refused += repoint(random, pick([links.slice(0, 60), links.slice(60, 120), links.slice(120)]),
                           holders, dying, running, hostile);
        const s = sender && sender.getParent ? sender : pick(holders);
        pick([() => s.removeFromParent(), () => s.getParent() && s.getParent().removeFromParent(),
              () => s.removeAllChildren(), () => s.init && s.init(), () => s.cleanup(), () => __test.gc(),
              () => s.release && random() < 0.2 && s.release()])();
      } catch (e) { /* gone or refused */ }
    };

    // Studio: a playing armature, its bones, tweens and displays, a running
    // timeline with frames of every kind.
    const walker = ccs.Armature.create('walker');
    holder.addChild(walker);
    const anim = walker.getAnimation();
    anim.setMovementEventCallFunc(function (a) { inside(a); });
    anim.setFrameEventCallFunc(function (b) { inside(b); });
    anim.playWithIndex(0);
    for (const name of ['body', 'arm', 'hand']) {
      const b = walker.getBone(name);
      holders.push(b, b.getTween(), b.getDisplayManager());
      const d = b.getDisplayManager().getDecorativeDisplayByIndex(0);
      if (d) {
        holders.push(d);
        const c = ccs.ColliderDetector.create(b);
        d.setColliderDetector(c);
        holders.push(c);
      }
    }
    holders.push(walker, anim);
    const skin = ccs.Skin.create();
    holder.addChild(skin);
    holders.push(skin);
    const node = new cc.Sprite();
    holder.addChild(node);
    const action = ccs.ActionTimeline.create();
    action.setDuration(8);
    for (const kinds of [[ccs.EventFrame, ccs.PositionFrame, ccs.EventFrame], [ccs.TextureFrame, ccs.RotationFrame, ccs.EventFrame]]) {
      const t = ccs.Timeline.create();
      kinds.forEach((Kind, i) => {
        const f = Kind.create();
        f.setFrameIndex(i * 2);
        if (f.setEvent) f.setEvent('e');
        t.addFrame(f);
        holders.push(f);
      });
      action.addTimeline(t);
      holders.push(t);
    }
    action.setFrameEventCallFunc(function (f) { inside(f.getNode()); });
    action.setLastFrameCallFunc(function () { inside(node); });
    node.runAction(action);
    action.gotoFrameAndPlay(0, true);
    holders.push(action, node);

    // ui: views and widgets with their listeners.
    const sv = ccui.ScrollView.create();
    sv.setContentSize(size(100, 100));
    sv.setInnerContainerSize(size(100, 300));
    holder.addChild(sv);
    sv.addEventListener(function (s) { inside(s); });
    const list = ccui.ListView.create();
    holder.addChild(list);
    list.addEventListener(function (s) { inside(s); });
    const button = ccui.Button.create();
    list.pushBackCustomItem(button);
    button.addClickEventListener(function (s) { inside(s); });
    button.addTouchEventListener(function (s) { inside(s); });
    const pages = ccui.PageView.create();
    pages.addPage(ccui.Layout.create());
    holder.addChild(pages);
    pages.addEventListener(function (s) { inside(s); });
    const check = ccui.CheckBox.create();
    holder.addChild(check);
    check.addEventListener(function (s) { inside(s); });
    holders.push(sv, list, button, pages, check, ccui.RichText.create(), ccui.Text.create('x', 'Arial', 9));
    sv.scrollToTop(0.05, true);
    pages.scrollToPage(0);

    // Extension: a control with targets, a scroll view.
    if (cc.ControlSlider) {
      const slider = cc.ControlSlider.create('a.png', 'b.png', 'c.png');
      if (slider) {
        holder.addChild(slider);
        slider.addTargetWithActionForControlEvents(slider, function (s) { inside(s); }, 1 << 8);
        holders.push(slider);
        slider.setValue(0.5);
      }
    }
    const esv = cc.ScrollView.create(size(50, 50));
    holder.addChild(esv);
    holders.push(esv);

    // Skeleton with listeners.
    const skel = sp.SkeletonAnimation.create(SKEL, ATLAS);
    if (skel) {
      holder.addChild(skel);
      skel.setStartListener(function () { inside(skel); });
      skel.setCompleteListener(function () { inside(skel); });
      skel.setEventListener(function () { inside(skel); });
      skel.setAnimation(0, 'walk', true);
      holders.push(skel);
    }

    // Scene reader: a document whose completion callback re-points.
    try {
      const root = cc._Reader.create().load(SRC + '/js/builder/fixtures/menu.json', new cc.Node());
      if (root) {
        holder.addChild(root);
        const manager = root.animationManager;
        if (manager) {
          manager.setCompletedAnimationCallback(root, function () { inside(root); });
          holders.push(manager);
        }
      }
    } catch (e) { /* the document has no manager here */ }

    const armBone = walker.getBone('arm');
    function running() { return pick([walker, armBone, node, action, sv, list, button, skin, holder, anim]); }
    victims = holders.filter((h) => h instanceof cc.Node);

    refused += repoint(random, links, holders, dying, running, hostile);
    await runFrames(3);
    readBack(holders);
    refused += repoint(random, links, holders, dying, running, hostile);
    __test.gc();
    await runFrames(3);
    readBack(holders);
    __test.gc();
    try { holder.removeFromParent(); } catch (e) { /* gone */ }
    await runFrames(1);
  }
  assert(refused > 0, 'some calls were refused cleanly');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
