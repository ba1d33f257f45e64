// A shape given another body keeps that body alive for as long as the shape
// lives: the body left only to the shape is not collected from under it.
const V = (x, y) => ({x, y});

{
  const name = "setBody";
  const shape = new cp.CircleShape(new cp.Body(1, 1), 1, V(0, 0));
  (function () { shape.setBody(new cp.Body(2, 2)); })();
  __test.gc();
  __test.gc();
  // new bodies may take the memory of a wrongly freed one
  const others = [];
  for (let i = 0; i < 50; i++) others.push(new cp.Body(3, 3));
  const body = shape.getBody();
  assert(body instanceof cp.Body, name + ": the shape still has its body");
  assertEq(body.getMass(), 2, name + ": the body given last");
  const space = new cp.Space();
  space.addBody(body);
  space.addShape(shape);
  space.step(1 / 60);
  space.removeShape(shape);
  space.removeBody(body);
}

// The body given first is no longer held by the shape: it goes once dropped.
{
  const shape = new cp.CircleShape(new cp.Body(1, 1), 1, V(0, 0));
  const kept = new cp.Body(4, 4);
  shape.setBody(kept);
  __test.gc();
  assertEq(shape.getBody().getMass(), 4);
}
