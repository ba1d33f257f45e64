// An engine error thrown as a C++ exception ends its native with a catchable
// script error; it never unwinds through the script engine (which would abort
// the program), neither from a direct call nor from a callback the frame runs.
const rows = [
    // [call, expected result or null, expected message or null]
    [() => __throwing.outOfRange(1), 2, null],
    [() => __throwing.outOfRange(7), null, /^probe_throwsOutOfRange : engine error: /],
    [() => __throwing.outOfRange({ valueOf() { return 99; } }), null, /engine error/],
    [() => __throwing.somethingElse(1), null, /^probe_throwsSomethingElse : engine error: unknown exception$/],
];
for (const [call, expected, message] of rows) {
    if (message) assertThrows(call, message);
    else assertEq(call(), expected);
}

(async () => {
    const node = new cc.Node();
    const scene = new cc.Scene();
    scene.addChild(node);
    cc.Director.getInstance().runWithScene(scene);
    let caught = 0;
    let after = 0;
    node.scheduleOnce(() => {
        try {
            __throwing.outOfRange(5);
        } catch (e) {
            caught++;
        }
        after++;
    }, 0);
    node.runAction(cc.Sequence.create(cc.DelayTime.create(0), cc.CallFunc.create(() => {
        try {
            __throwing.somethingElse(0);
        } catch (e) {
            caught++;
        }
        after++;
    })));
    await waitUntil(() => after === 2, 120);
    assertEq(caught, 2, 'both callbacks caught the engine error');
    await runFrames(3);
})();
