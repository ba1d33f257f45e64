// Every ease maps time through its named curve: each ease wraps a straight
// move of 100 along x (a Bezier whose control points lie evenly on the line,
// so the move's own progress is linear) and is set to a table of times; the
// node's x over 100 is the eased progress. Then one ease runs frame by frame
// and reaches its end on the frame its duration ends.
const P = (x, y) => ({ x: x, y: y });
const line = () => cc.BezierBy.create(1, [P(100 / 3, 0), P(200 / 3, 0), P(100, 0)]);
const TIMES = [0, 0.1, 0.25, 0.5, 0.75, 0.9, 1];

// Expected eased progress at TIMES.
const CURVES = [
  ['EaseSineIn', [0.00000, 0.01231, 0.07612, 0.29289, 0.61732, 0.84357, 1.00000]],
  ['EaseSineOut', [0.00000, 0.15643, 0.38268, 0.70711, 0.92388, 0.98769, 1.00000]],
  ['EaseSineInOut', [0.00000, 0.02447, 0.14645, 0.50000, 0.85355, 0.97553, 1.00000]],
  ['EaseQuadraticActionIn', [0.00000, 0.01000, 0.06250, 0.25000, 0.56250, 0.81000, 1.00000]],
  ['EaseQuadraticActionOut', [0.00000, 0.19000, 0.43750, 0.75000, 0.93750, 0.99000, 1.00000]],
  ['EaseQuadraticActionInOut', [0.00000, 0.02000, 0.12500, 0.50000, 0.87500, 0.98000, 1.00000]],
  ['EaseCubicActionIn', [0.00000, 0.00100, 0.01562, 0.12500, 0.42188, 0.72900, 1.00000]],
  ['EaseCubicActionOut', [0.00000, 0.27100, 0.57812, 0.87500, 0.98438, 0.99900, 1.00000]],
  ['EaseCubicActionInOut', [0.00000, 0.00400, 0.06250, 0.50000, 0.93750, 0.99600, 1.00000]],
  ['EaseQuarticActionIn', [0.00000, 0.00010, 0.00391, 0.06250, 0.31641, 0.65610, 1.00000]],
  ['EaseQuarticActionOut', [0.00000, 0.34390, 0.68359, 0.93750, 0.99609, 0.99990, 1.00000]],
  ['EaseQuarticActionInOut', [0.00000, 0.00080, 0.03125, 0.50000, 0.96875, 0.99920, 1.00000]],
  ['EaseQuinticActionIn', [0.00000, 0.00001, 0.00098, 0.03125, 0.23730, 0.59049, 1.00000]],
  ['EaseQuinticActionOut', [0.00000, 0.40951, 0.76270, 0.96875, 0.99902, 0.99999, 1.00000]],
  ['EaseQuinticActionInOut', [0.00000, 0.00016, 0.01562, 0.50000, 0.98438, 0.99984, 1.00000]],
  ['EaseCircleActionIn', [0.00000, 0.00501, 0.03175, 0.13397, 0.33856, 0.56411, 1.00000]],
  ['EaseCircleActionOut', [0.00000, 0.43589, 0.66144, 0.86603, 0.96825, 0.99499, 1.00000]],
  ['EaseCircleActionInOut', [0.00000, 0.01010, 0.06699, 0.50000, 0.93301, 0.98990, 1.00000]],
  ['EaseExponentialIn', [0.00000, 0.00095, 0.00452, 0.03025, 0.17578, 0.49900, 1.00000]],
  ['EaseExponentialOut', [0.00000, 0.50000, 0.82322, 0.96875, 0.99448, 0.99805, 1.00000]],
  ['EaseExponentialInOut', [0.00000, 0.00195, 0.01562, 0.50000, 0.98438, 0.99805, 1.00000]],
  ['EaseBackIn', [0.00000, -0.01431, -0.06414, -0.08770, 0.18259, 0.59117, 1.00000]],
  ['EaseBackOut', [0.00000, 0.40883, 0.81741, 1.08770, 1.06414, 1.01431, 1.00000]],
  ['EaseBackInOut', [0.00000, -0.03752, -0.09968, 0.50000, 1.09968, 1.03752, 1.00000]],
  ['EaseBounceIn', [0.00000, 0.01188, 0.02734, 0.23438, 0.52734, 0.92438, 1.00000]],
  ['EaseBounceOut', [0.00000, 0.07563, 0.47266, 0.76562, 0.97266, 0.98812, 1.00000]],
  ['EaseBounceInOut', [0.00000, 0.03000, 0.11719, 0.50000, 0.88281, 0.97000, 1.00000]],
  ['EaseElasticIn', [0.00000, 0.00195, -0.00552, -0.01563, 0.08839, -0.25000, 1.00000]],
  ['EaseElasticOut', [0.00000, 1.25000, 0.91161, 1.01562, 1.00552, 0.99805, 1.00000]],
  ['EaseElasticInOut', [0.00000, -0.00098, -0.00781, 0.50000, 1.00781, 1.00098, 1.00000]],
];

// Eases with parameters, made by a function of the inner action.
const PARAMETRIC = [
  ['EaseIn rate 2', (a) => cc.EaseIn.create(a, 2), [0.00000, 0.01000, 0.06250, 0.25000, 0.56250, 0.81000, 1.00000]],
  ['EaseOut rate 2', (a) => cc.EaseOut.create(a, 2), [0.00000, 0.31623, 0.50000, 0.70711, 0.86603, 0.94868, 1.00000]],
  ['EaseInOut rate 3', (a) => cc.EaseInOut.create(a, 3), [0.00000, 0.00400, 0.06250, 0.50000, 0.93750, 0.99600, 1.00000]],
  ['EaseElasticOut period 0.5', (a) => cc.EaseElasticOut.create(a, 0.5),
   [0.00000, 0.84549, 1.17678, 0.96875, 1.00552, 0.99940, 1.00000]],
  ['EaseBezierAction 0, 0.8, 0.2, 1', (a) => { const e = cc.EaseBezierAction.create(a); e.setBezierParamer(0, 0.8, 0.2, 1); return e; },
   [0.00000, 0.20080, 0.38125, 0.50000, 0.61875, 0.79920, 1.00000]],
];

function curveOf(make) {
  const n = new cc.Node();
  const ease = make(line());
  ease.startWithTarget(n);
  return TIMES.map((t) => { ease.update(t); return n.getPosition().x / 100; });
}

function check(name, got, want) {
  for (let i = 0; i < TIMES.length; ++i) {
    assert(Math.abs(got[i] - want[i]) < 2e-4, name + ' at ' + TIMES[i] + ': ' + got[i] + ', expected ' + want[i]);
  }
}

for (const [name, want] of CURVES) {
  const C = cc[name];
  check(name, curveOf((a) => C.create(a)), want);
  // The class of what create makes is exactly the script class.
  const e = C.create(line());
  assert(e instanceof C && Object.getPrototypeOf(e) === C.prototype, name + ' class');
  assert(e.getInnerAction() instanceof cc.BezierBy, name + ' inner action');
  assertEq(e.getDuration(), 1, name + ' duration');
}
for (const [name, make, want] of PARAMETRIC) check(name, curveOf(make), want);

// Rates and periods read back; the elastic default period is 0.3.
{
  const e = cc.EaseIn.create(line(), 2.5);
  assertEq(e.getRate(), 2.5);
  e.setRate(4);
  assertEq(e.getRate(), 4);
  assertClose(cc.EaseElasticIn.create(line()).getPeriod(), 0.3, 1e-6);
  assertClose(cc.EaseElasticIn.create(line(), 0.45).getPeriod(), 0.45, 1e-6);
  const el = new cc.EaseElasticOut();
  assert(el.initWithAction(line()) === true);
  assertClose(el.getPeriod(), 0.3, 1e-6);
  assert(el.initWithAction(line(), 0.7) === true);
  assertClose(el.getPeriod(), 0.7, 1e-6);
  el.setPeriod(0.2);
  assertClose(el.getPeriod(), 0.2, 1e-6);
  const r = new cc.EaseOut();
  assert(r.initWithAction(line(), 3) === true);
  assertEq(r.getRate(), 3);
}

// Copies keep the curve; reverses mirror it (the reverse of an ease in is the
// ease out of the reversed inner action).
{
  check('clone of EaseCubicActionIn', curveOf((a) => cc.EaseCubicActionIn.create(a).clone()),
        CURVES.find((c) => c[0] === 'EaseCubicActionIn')[1]);
  const rev = cc.EaseSineIn.create(line()).reverse();
  assert(rev instanceof cc.EaseSineOut, 'the reverse of a sine in is a sine out');
  const n = new cc.Node();
  rev.startWithTarget(n);
  rev.update(0.5);
  assertClose(n.getPosition().x, -70.711, 1e-2);
  rev.update(1);
  assertClose(n.getPosition().x, -100, 1e-3);
  assert(cc.EaseBezierAction.create(line()).reverse() instanceof cc.EaseBezierAction);
  assert(cc.EaseInOut.create(line(), 2).clone() instanceof cc.EaseInOut);
  assertEq(cc.EaseInOut.create(line(), 2).clone().getRate(), 2);
}

// Errors and telling rows.
assertThrows(() => cc.EaseBounceIn.create(null), 'js_cocos2dx_EaseBounceIn_create : Error processing arguments');
assertThrows(() => cc.EaseSineOut.create(5), 'js_cocos2dx_EaseSineOut_create : Error processing arguments');
assertThrows(() => cc.EaseSineOut.create({}), /^Invalid Native Object$/);
assertThrows(() => cc.EaseSineOut.create(), 'js_cocos2dx_EaseSineOut_create : wrong number of arguments');
assertThrows(() => cc.EaseSineOut.create(line(), 1), /EaseSineOut_create : wrong number of arguments$/);
assertThrows(() => cc.EaseSineOut.create(new cc.Node()), 'js_cocos2dx_EaseSineOut_create : Error processing arguments');
assertThrows(() => cc.EaseIn.create(line()), /^js_cocos2dx_EaseIn_create : wrong number of arguments$/);
assertThrows(() => cc.EaseElasticOut.create(null), /^js_cocos2dx_EaseElasticOut_create : wrong number of arguments$/);
assertThrows(() => cc.EaseElasticOut.create(line(), { valueOf() { throw new Error('no'); } }), /no|wrong number/);
assertThrows(() => cc.EaseElasticOut.create({}, 1), /^Invalid Native Object$/);
assertThrows(() => cc.EaseElasticOut.create(line(), 1, 2), /^js_cocos2dx_EaseElasticOut_create : wrong number of arguments$/);
assertThrows(() => new cc.EaseElasticIn().initWithAction(line(), 1, 2),
             'js_cocos2dx_EaseElastic_initWithAction : wrong number of arguments: 3, was expecting 1');
assertThrows(() => new cc.EaseElasticIn().initWithAction(null),
             'js_cocos2dx_EaseElastic_initWithAction : Error processing arguments');
assertThrows(() => cc.EaseRateAction.prototype.getRate.call(new cc.EaseSineIn()),
             'js_cocos2dx_EaseRateAction_getRate : Invalid Native Object');
assertThrows(() => cc.EaseBezierAction.prototype.setBezierParamer.call(cc.EaseIn.create(line(), 2), 0, 1, 0, 1),
             'js_cocos2dx_EaseBezierAction_setBezierParamer : Invalid Native Object');
for (const C of [cc.EaseRateAction, cc.EaseElastic, cc.EaseBounce, cc.ActionEase]) {
  assertThrows(() => new C(), 'Constructor for the requested class is not available');
}

// An ease runs frame by frame: half-way at frame 31 of a second (1/60 s a
// frame, the first step at time 0), at its end on frame 61 and then removed.
(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const n = new cc.Node();
  host.addChild(n);
  n.runAction(cc.EaseQuadraticActionIn.create(line()));
  await runFrames(31);
  assertClose(n.getPosition().x, 25, 1e-2);
  await runFrames(29);
  assertEq(n.getNumberOfRunningActions(), 1, 'one frame before the end');
  await runFrames(1);
  assertClose(n.getPosition().x, 100, 1e-3);
  assertEq(n.getNumberOfRunningActions(), 0);
})();
