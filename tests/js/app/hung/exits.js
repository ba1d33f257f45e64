// The exit handlers of the teardown games (run_hung_teardown_test.sh), in a
// file of their own so that a report of a stop among them names it. Each
// saves to the game's local storage, which the test reads after the exit.
function saveKeys() {
  cc.Node.prototype.onExit.call(this);
  for (var i = 0; i < 3000; i++) sys.localStorage.setItem('key' + i, 'value ' + i);
  sys.localStorage.setItem('exit', 'saved at frame ' + frames);
}

// Saves the one key "exit".
function saveExit() {
  cc.Node.prototype.onExit.call(this);
  sys.localStorage.setItem('exit', 'saved at frame ' + frames);
}

// Takes 300 ms, then saves its key "slowN".
function slowSaver(n) {
  return function () {
    cc.Node.prototype.onExit.call(this);
    var until = Date.now() + 300;
    while (Date.now() < until) {}
    sys.localStorage.setItem('slow' + n, 'done');
  };
}

// One line: in compiled code the engine places a loop at its function's line.
function neverReturns() { cc.Node.prototype.onExit.call(this); for (;;) {} }

// Runs two billion instant actions in one step: the engine's loop, not
// script, is what would never end.
function startsEndlessRepeat() {
  cc.Node.prototype.onExit.call(this);
  var repeat = cc.Repeat.create(cc.Place.create({ x: 1, y: 2 }), 2147483647);
  repeat.startWithTarget(this);
  repeat.step(1 / 60);
}
