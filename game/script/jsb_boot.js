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
    saveDir: 'saves',
    has: function (path) {
        var obj = this.__global;
        var parts = path.split('.');
        for (var i = 0; i < parts.length; i++) {
            if (obj === undefined || obj === null) return false;
            obj = obj[parts[i]];
        }
        return obj !== undefined && obj !== null;
    },
    __global: this
};

// A plain-object class helper: ctor/methods in, constructor out.
cc.game.defineClass = function (Base, methods) {
    var Klass = function () {
        if (Base) Base.apply(this, arguments);
        if (methods.ctor) methods.ctor.apply(this, arguments);
    };
    Klass.prototype = Object.create(Base ? Base.prototype : Object.prototype);
    Klass.prototype.constructor = Klass;
    for (var k in methods) if (k !== 'ctor') Klass.prototype[k] = methods[k];
    return Klass;
};
