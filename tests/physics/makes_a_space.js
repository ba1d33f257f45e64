// A game that makes a physics space and a collision handler.
const space = new cp.Space();
space.addCollisionHandler(1, 2, null, null, null, null);
space.step(1 / 60);
