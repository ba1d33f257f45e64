// The script debugger of a development start-up. The host runs this file in
// a global of its own that holds the engine's Debugger; every piece of text a
// debugger client sends reaches processInput, and _bufferWrite answers.
//
// Protocol: one command per line; every answer and event is one line of JSON.
//   scripts                 the loaded script files
//   break FILE:LINE         set a breakpoint (FILE may be the end of a path)
//   clear FILE:LINE | all   remove one breakpoint or all of them
//   breakpoints             the breakpoints set
//   continue                resume a paused game
//   step                    run to the next line (in this function or its caller)
//   backtrace               the paused frames, innermost first
//   eval EXPR               evaluate in the paused frame (else in the game's global)
//   help                    this list
// Events: {"event":"connected"}, {"event":"paused",...}, {"event":"resumed"}.

var dbg = null;
var gameGlobal = null;
var breakpoints = [];   // {file, line, installed: [{script, handler}]}
var pausedFrame = null;
var inputBuffer = '';

function send(obj) {
    _bufferWrite(JSON.stringify(obj) + '\n');
}

function fileMatches(url, file) {
    if (!url) return false;
    if (url === file) return true;
    return url.length > file.length && url.slice(-file.length) === file && url.charAt(url.length - file.length - 1) === '/';
}

function lineOf(frame) {
    try {
        return frame.script.getOffsetLocation(frame.offset).lineNumber;
    } catch (e) {
        return 0;
    }
}

function describeFrame(frame) {
    var name = frame.callee ? (frame.callee.name || '(anonymous)') : '(' + frame.type + ')';
    return { file: frame.script ? frame.script.url : null, line: lineOf(frame), function: name };
}

function describeValue(v) {
    if (v === undefined) return { type: 'undefined', value: 'undefined' };
    if (v === null) return { type: 'null', value: 'null' };
    if (typeof v !== 'object') return { type: typeof v, value: String(v) };
    // A Debugger.Object: the referent stays in the game's compartment.
    if (v.callable) return { type: 'function', value: 'function ' + (v.name || '') };
    return { type: 'object', value: '[object ' + v.class + ']' };
}

function installOn(bp, scripts) {
    scripts.forEach(function (script) {
        var offsets = script.getLineOffsets(bp.line);
        offsets.forEach(function (offset) {
            var handler = { hit: onBreakpoint };
            script.setBreakpoint(offset, handler);
            bp.installed.push({ script: script, handler: handler });
        });
    });
}

function install(bp) {
    var urls = {};
    dbg.findScripts().forEach(function (s) {
        if (fileMatches(s.url, bp.file)) urls[s.url] = true;
    });
    Object.keys(urls).forEach(function (url) {
        installOn(bp, dbg.findScripts({ url: url, line: bp.line }));
    });
}

function uninstall(bp) {
    bp.installed.forEach(function (i) {
        i.script.clearBreakpoint(i.handler);
    });
    bp.installed = [];
}

function pause(frame, reason) {
    if (pausedFrame) return undefined;  // already paused: nested hits run on
    pausedFrame = frame;
    var where = describeFrame(frame);
    send({ event: 'paused', reason: reason, file: where.file, line: where.line, function: where.function });
    _enterNestedEventLoop();
    pausedFrame = null;
    send({ event: 'resumed' });
    return undefined;
}

function onBreakpoint(frame) {
    return pause(frame, 'breakpoint');
}

function stepFrom(frame) {
    var startLine = lineOf(frame);
    var stepping = function () {
        var line = lineOf(this);
        if (line === startLine) return undefined;
        clearStep(this);
        return pause(this, 'step');
    };
    frame.onStep = stepping;
    frame.onPop = function () {
        clearStep(this);
        var older = this.older;
        if (older && older.script) {
            older.onStep = function () {
                clearStep(this);
                return pause(this, 'step');
            };
        }
        return undefined;
    };
}

function clearStep(frame) {
    frame.onStep = undefined;
    frame.onPop = undefined;
}

function parseLocation(text) {
    var at = text.lastIndexOf(':');
    if (at <= 0) return null;
    var line = parseInt(text.slice(at + 1), 10);
    if (!(line > 0)) return null;
    return { file: text.slice(0, at), line: line };
}

function evaluate(expr) {
    var completion = pausedFrame ? pausedFrame.eval(expr) : dbg.gameGlobal.executeInGlobal(expr);
    if (!completion) return { error: 'terminated' };
    if ('throw' in completion) {
        var thrown = completion['throw'];
        var text = (thrown && typeof thrown === 'object')
            ? (function () {
                var m = thrown.getOwnPropertyDescriptor('message');
                return m && typeof m.value === 'string' ? m.value : '[object ' + thrown.class + ']';
            })()
            : String(thrown);
        return { error: text };
    }
    return describeValue(completion['return']);
}

function runCommand(line) {
    var space = line.indexOf(' ');
    var word = space < 0 ? line : line.slice(0, space);
    var rest = space < 0 ? '' : line.slice(space + 1).trim();
    switch (word) {
    case '':
        return;
    case 'help':
        send({ cmd: 'help', commands: ['scripts', 'break FILE:LINE', 'clear FILE:LINE|all', 'breakpoints',
                                       'continue', 'step', 'backtrace', 'eval EXPR'] });
        return;
    case 'scripts':
        var seen = {};
        dbg.findScripts().forEach(function (s) { if (s.url) seen[s.url] = true; });
        send({ cmd: 'scripts', scripts: Object.keys(seen).sort() });
        return;
    case 'break':
        var loc = parseLocation(rest);
        if (!loc) { send({ cmd: 'break', error: 'expected FILE:LINE' }); return; }
        var bp = { file: loc.file, line: loc.line, installed: [] };
        install(bp);
        breakpoints.push(bp);
        send({ cmd: 'break', file: bp.file, line: bp.line, pending: bp.installed.length === 0 });
        return;
    case 'clear':
        var kept = [];
        var target = rest === 'all' ? null : parseLocation(rest);
        if (rest !== 'all' && !target) { send({ cmd: 'clear', error: 'expected FILE:LINE or all' }); return; }
        var removed = 0;
        breakpoints.forEach(function (b) {
            if (!target || (b.file === target.file && b.line === target.line)) {
                uninstall(b);
                removed++;
            } else {
                kept.push(b);
            }
        });
        breakpoints = kept;
        send({ cmd: 'clear', removed: removed });
        return;
    case 'breakpoints':
        send({ cmd: 'breakpoints', breakpoints: breakpoints.map(function (b) {
            return { file: b.file, line: b.line, pending: b.installed.length === 0 };
        }) });
        return;
    case 'continue':
    case 'c':
        if (!pausedFrame) { send({ cmd: 'continue', error: 'not paused' }); return; }
        send({ cmd: 'continue' });
        _exitNestedEventLoop();
        return;
    case 'step':
    case 's':
        if (!pausedFrame) { send({ cmd: 'step', error: 'not paused' }); return; }
        stepFrom(pausedFrame);
        send({ cmd: 'step' });
        _exitNestedEventLoop();
        return;
    case 'backtrace':
    case 'bt':
        if (!pausedFrame) { send({ cmd: 'backtrace', error: 'not paused' }); return; }
        var frames = [];
        for (var f = pausedFrame; f; f = f.older) frames.push(describeFrame(f));
        send({ cmd: 'backtrace', frames: frames });
        return;
    case 'eval':
    case 'p':
        var result = evaluate(rest);
        result.cmd = 'eval';
        send(result);
        return;
    default:
        send({ cmd: word, error: 'unknown command (try help)' });
    }
}

function _prepareDebugger(global) {
    gameGlobal = global;
    dbg = new Debugger();
    dbg.gameGlobal = dbg.addDebuggee(global);
    // Breakpoints set before their file was loaded are placed when it is.
    dbg.onNewScript = function (script) {
        breakpoints.forEach(function (bp) {
            if (fileMatches(script.url, bp.file)) installOn(bp, dbg.findScripts({ url: script.url, line: bp.line }));
        });
    };
}

function processInput(str) {
    if (str === 'connected' && inputBuffer === '') {
        inputBuffer = '';
        send({ event: 'connected' });
        if (pausedFrame) {
            var where = describeFrame(pausedFrame);
            send({ event: 'paused', reason: 'breakpoint', file: where.file, line: where.line, function: where.function });
        }
        return;
    }
    inputBuffer += str;
    var nl;
    while ((nl = inputBuffer.indexOf('\n')) >= 0) {
        var line = inputBuffer.slice(0, nl).replace(/\r$/, '').trim();
        inputBuffer = inputBuffer.slice(nl + 1);
        try {
            runCommand(line);
        } catch (e) {
            send({ cmd: line.split(' ')[0], error: String(e) });
        }
    }
}
