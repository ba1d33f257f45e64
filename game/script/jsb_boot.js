// Boot script of the sample game: the few helpers every later script uses.
// It runs before the entry script, in the same global object.

var cc = cc || {};

// --- the game's log lines
// cc.log writes to the engine's log through console.log (standard error),
// so the developer sees the game's lines; the host's global `log` writes
// nothing.
cc.log = cc.log || function () {
    var text = Array.prototype.join.call(arguments, ' ');
    if (typeof console !== 'undefined' && console.log) console.log(text); else log(text);
};
// --- end of the game's log lines

cc.game = {
    // Seconds of game time, advanced by the scheduled update.
    time: 0,
    frames: 0,
    // Where the game keeps its saves (relative to the working directory).
    saveDir: 'saves'
};

