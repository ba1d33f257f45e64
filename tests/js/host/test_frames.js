// Promise reactions run from the director's frame loop, and frame waits
// resume in order.
(async () => {
  let order = [];
  Promise.resolve().then(() => order.push('job'));
  await runFrames(1);
  assertEq(order, ['job'], 'a promise job ran within a frame');
  const start = cc.director ? 0 : 0;
  const seen = [];
  const a = runFrames(3).then(() => seen.push(3));
  const b = runFrames(1).then(() => seen.push(1));
  await Promise.all([a, b]);
  assertEq(seen, [1, 3]);
  await waitUntil(() => true, 0);
})();
