// A game for the restart tests; the file `mode` in its folder says what it
// does (every line it writes starts with "fresh: launch N"):
//   settings  launch 1 reads every setting a game can change on the director,
//             its scheduler and dispatcher, the view, the file utilities and
//             the other engine singletons (into a file of its folder),
//             changes them all (some from its scene's onExit, while the
//             restart tears it down) and restarts once the test has its
//             screenshot (the file go-1); launch 2 reads them again and
//             names each that differs, adds up 60 frames of dt, runs an
//             action and a promise job.
//   restart-onExit, end-onExit, restart-onExitTransitionDidStart,
//   end-onExitTransitionDidStart
//             launch 1 asks for a restart or an end of the program from a
//             node's handler while its own restart tears it down (the
//             transition cases restart in the middle of a transition, whose
//             in-scene then leaves); later launches only draw.
//   input     launch 1 restarts on the press of Q, launch 2 on a touch.
//   typing    every launch has a text field attached and names what it
//             holds; launch 1 restarts on the press of A.
//   mainloop  launches 1 to 3 ask for a restart and run a frame of their
//             own at once (from main.js, and from a promise job), each
//             saying when it goes on after that; launch 4 only draws.
//   leak      a sprite retained and never released.
// Every launch draws a red 100x100 square at (50, 50) on black, says
// "drawn" after 30 frames, and names the keys and touches it gets.
var fu = cc.FileUtils.getInstance();
var folder = fu.fullPathForFilename('main.js').replace(/main\.js$/, '');
var mode = fu.getStringFromFile(folder + 'mode').trim();
var launch = 1;
while (fu.isDirectoryExist(folder + 'launch-' + launch)) launch++;
lv._createDirectory(folder + 'launch-' + launch);
function say(text) { cc.log('fresh: launch ' + launch + ' ' + text); }

var director = cc.Director.getInstance();
var scene = new cc.Scene();
var square = cc.LayerColor.create({ r: 255, g: 0, b: 0, a: 255 }, 100, 100);
square.setPosition(50, 50);
scene.addChild(square);

var keyboard = cc.EventListenerKeyboard.create();
keyboard._onKeyPressed = function (code) {
    say('key down ' + code);
    if (mode === 'input' && launch === 1 && code === 81) __restartVM();
    if (mode === 'typing' && launch === 1 && code === 65) __restartVM();
};
keyboard._onKeyReleased = function (code) { say('key up ' + code); };
director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keyboard, scene);
var touches = cc.EventListenerTouchAllAtOnce.create();
touches.onTouchesBegan = function () {
    say('touches began');
    if (mode === 'input' && launch === 2) __restartVM();
};
touches.onTouchesEnded = function () { say('touches ended'); };
director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, scene);

// --- settings: (name, read, what the old game changes)
function view() { return director.getOpenGLView(); }
var audio = cc.AudioEngine.getInstance();
var configuration = cc.Configuration.getInstance();
var focusProbe = new ccui.Widget();
var SETTINGS = [
    ['scheduler time scale', function () { return director.getScheduler().getTimeScale(); },
        function () { director.getScheduler().setTimeScale(0.1); }],
    ['event dispatcher enabled', function () { return director.getEventDispatcher().isEnabled(); },
        function () { director.getEventDispatcher().setEnabled(false); }],
    ['design resolution', function () { return view().getDesignResolutionSize(); },
        function () { view().setDesignResolutionSize(320, 240, 0); }],
    ['resolution policy', function () { return view().getResolutionPolicy(); }, null],
    ['frame zoom', function () { return view().getFrameZoomFactor(); },
        function () { view().setFrameZoomFactor(0.5); }],
    ['frame size', function () { return view().getFrameSize(); },
        function () { view().setFrameSize(300, 200); }],
    ['view content scale', function () { return view().getContentScaleFactor(); },
        function () { view().setContentScaleFactor(3); }],
    ['view name', function () { return view().getViewName(); },
        function () { view().setViewName('Renamed by the old game'); }],
    ['scissor', function () { return [view().isScissorEnabled(), view().getScissorRect()]; },
        function () { view().setScissorInPoints(10, 10, 20, 20); }],
    ['viewport', function () { return view().getViewPortRect(); },
        function () { view().setViewPortInPoints(5, 5, 50, 50); }],
    ['scale', function () { return [view().getScaleX(), view().getScaleY()]; }, null],
    ['visible area', function () { return [director.getVisibleSize(), director.getVisibleOrigin()]; }, null],
    ['win size', function () { return [director.getWinSize(), director.getWinSizeInPixels()]; }, null],
    ['director content scale', function () { return director.getContentScaleFactor(); },
        function () { director.setContentScaleFactor(2); }],
    ['display stats', function () { return director.isDisplayStats(); },
        function () { director.setDisplayStats(true); }],
    ['animation interval', function () { return director.getAnimationInterval(); },
        function () { director.setAnimationInterval(1 / 20); }],
    ['paused', function () { return director.isPaused(); }, function () { director.pause(); }],
    ['notification node', function () { return director.getNotificationNode() === null; },
        function () { director.setNotificationNode(new cc.Node()); }],
    ['projection matrix', function () { return director.getMatrix(1); },
        function () { director.pushMatrix(1); director.loadIdentityMatrix(1); }],
    ['clear colour', null, function () { director.setClearColor({ r: 0, g: 0.5, b: 0, a: 1 }); }],
    ['a scheduler of its own', null, function () {
        var own = new cc.Scheduler();
        own.setTimeScale(0.25);
        director.setScheduler(own);
    }],
    ['a dispatcher of its own', null, function () {
        var own = new cc.EventDispatcher();
        own.setEnabled(false);
        director.setEventDispatcher(own);
    }],
    ['search paths', function () { return fu.getSearchPaths(); },
        function () { fu.addSearchPath('/nonexistent/old-game/', true); }],
    ['resolution order', function () { return fu.getSearchResolutionsOrder(); },
        function () { fu.setSearchResolutionsOrder(['hd']); }],
    ['pop-up notices', function () { return fu.isPopupNotify(); },
        function () { fu.setPopupNotify(false); }],
    ['writable path', function () { return fu.getWritablePath(); },
        function () { fu.setWritablePath('/nonexistent/old-game/'); }],
    ['configuration', function () { return [configuration.getValue('fresh.setting'), configuration.getValue('cocos2d.x.version')]; },
        function () { configuration.setValue('fresh.setting', 'old'); configuration.setValue('cocos2d.x.version', 'old'); }],
    ['texture pixel format', function () { return cc.Texture2D.getDefaultAlphaPixelFormat(); },
        function () { cc.Texture2D.setDefaultAlphaPixelFormat(4); }],
    ['menu item font', function () { return [cc.MenuItemFont.getFontName(), cc.MenuItemFont.getFontSize()]; },
        function () { cc.MenuItemFont.setFontName('Courier'); cc.MenuItemFont.setFontSize(9); }],
    ['sound volumes', function () { return [audio.getEffectsVolume(), audio.getMusicVolume()]; },
        function () { audio.setEffectsVolume(0.25); audio.setMusicVolume(0.25); }],
    ['focused widget', function () { return focusProbe.getCurrentFocusedWidget() === null; },
        function () { var w = new ccui.Widget(); w.retain(); w.setFocused(true); }],
    ['response size limit', function () { return XMLHttpRequest.maxResponseSize; },
        function () { XMLHttpRequest.maxResponseSize = 1000; }],
    // The engine's own updates (the actions') go with the game's.
    ['engine updates', null, function () { director.getScheduler().unscheduleAllCallbacksWithMinPriority(-2147483648); }],
];
// The window's GL context is kept across a restart; what the old game turned
// on in it is read in main.js and again after 30 frames.
var GL_CAPABILITIES = [['blending', 0x0BE2], ['scissor test', 0x0C11], ['stencil test', 0x0B90],
                       ['face culling', 0x0B44], ['depth test', 0x0B71], ['polygon offset', 0x8037]];
function readGL() {
    var readings = {};
    GL_CAPABILITIES.forEach(function (c) { readings['gl ' + c[0]] = JSON.stringify(gl.isEnabled(c[1])); });
    return readings;
}
GL_CAPABILITIES.forEach(function (c) {
    SETTINGS.push(['gl ' + c[0], function () { return gl.isEnabled(c[1]); }, function () { gl.enable(c[1]); }]);
});
function readAll() {
    var readings = {};
    SETTINGS.forEach(function (s) { if (s[1]) readings[s[0]] = JSON.stringify(s[1]()); });
    return readings;
}

function changeAll() {
    SETTINGS.forEach(function (s) { if (s[2]) s[2](); });
}

// The scene's own exit, run while the restart tears the old game down.
function changeOnExit() {
    director.getScheduler().setTimeScale(0);
    director.getEventDispatcher().setEnabled(false);
    view().setDesignResolutionSize(200, 100, 2);
    director.setContentScaleFactor(4);
    fu.setSearchResolutionsOrder(['sd']);
}

if (mode === 'settings' && launch === 1) {
    lv._writeToFile(readAll(), folder + 'first-readings.plist');
    var exiting = new cc.Node();
    exiting.onExit = function () { changeOnExit(); cc.Node.prototype.onExit.call(this); };
    scene.addChild(exiting);
}
if (mode === 'settings' && launch === 2) {
    var first = fu.getValueMapFromFile(folder + 'first-readings.plist');
    var now = readAll();
    var names = Object.keys(first);
    names.forEach(function (name) {
        if (now[name] !== first[name]) say('setting "' + name + '" is ' + now[name] + ', a first start gives ' + first[name]);
    });
    say('compared ' + names.length + ' settings');
    Promise.resolve().then(function () { say('a promise job ran'); });
    square.runAction(cc.Sequence.create(cc.DelayTime.create(0.05), cc.CallFunc.create(function () { say('an action ran'); })));
    var mover = new cc.Node();
    scene.addChild(mover);
    mover.runAction(cc.MoveBy.create(0.2, { x: 100, y: 0 }));
}
// After 30 frames: launch 1 keeps its readings, launch 2 names each that differs.
function compareGLAtFrame30() {
    if (launch === 1) {
        lv._writeToFile(readGL(), folder + 'frame-readings.plist');
        return;
    }
    var first = fu.getValueMapFromFile(folder + 'frame-readings.plist');
    var now = readGL();
    Object.keys(first).forEach(function (name) {
        if (now[name] !== first[name]) say('setting "' + name + '" after 30 frames is ' + now[name] + ', a first start gives ' + first[name]);
    });
    say('compared ' + Object.keys(first).length + ' GL settings after 30 frames');
}

// --- typing: a text field attached in every launch
var typed = null, typedShown = '';
if (mode === 'typing') {
    typed = cc.TextFieldTTF.create('', 'Arial', 24);
    typed.setPosition(320, 400);
    scene.addChild(typed);
}

// --- mainloop: a restart asked for, then a frame run by the script itself
if (mode === 'mainloop' && launch === 1) {
    __restartVM();
    director.mainLoop();
    say('goes on after __restartVM() and director.mainLoop() in main.js');
} else if (mode === 'mainloop' && launch === 2) {
    director.restart();
    director.mainLoop();
    say('goes on after director.restart() and director.mainLoop() in main.js');
} else if (mode === 'mainloop' && launch === 3) {
    // The job calls natives only (Reflect.apply, then mainLoop).
    var loop = Reflect.apply.bind(null, director.mainLoop, director, []);
    Promise.resolve().then(function () { __restartVM(); }).then(loop).then(function () {
        say('goes on after director.mainLoop() as a promise job');
    });
}

// --- teardown requests
var request = /^(restart|end)-(onExit|onExitTransitionDidStart)$/.exec(mode);
function ask() {
    say('asks for ' + (request[1] === 'restart' ? 'a restart' : 'the end') + ' from ' + request[2]);
    if (request[1] === 'restart') __restartVM();
    else director.end();
}
var inScene = null;
if (request && launch === 1) {
    var asking = new cc.Node();
    asking[request[2]] = function () {
        ask();
        cc.Node.prototype[request[2]].call(this);
    };
    if (request[2] === 'onExit') {
        scene.addChild(asking);
    } else {
        // The in-scene of a transition: it leaves, exit transition first,
        // when a restart cuts the transition short.
        inScene = new cc.Scene();
        inScene.retain();  // until the transition has it
        inScene.addChild(asking);
    }
}

// --- leak
if (mode === 'leak') {
    var kept = cc.Sprite.create('res/ball.png');
    kept.retain();
    kept.setPosition(300, 100);
    scene.addChild(kept);
}

var frames = 0, dtSum = 0, restarting = false;
scene.update = function (dt) {
    frames++;
    if (frames <= 60) dtSum += dt;
    if (frames === 30) say('drawn');
    if (frames === 30 && mode === 'settings') compareGLAtFrame30();
    if (frames === 60 && mode === 'settings' && launch === 2) say('a MoveBy of 100 ended at ' + mover.getPositionX());
    if (typed) {
        if (frames === 2) typed.attachWithIME();
        if (typed.getString() !== typedShown) {
            typedShown = typed.getString();
            say('field holds "' + typedShown + '"');
        }
    }
    if (frames === 60 && mode === 'settings') say('60 frames took ' + dtSum.toFixed(3) + ' s of dt');
    if (restarting) return;
    if (mode === 'settings' && launch === 1 && frames > 30 && fu.isFileExist(folder + 'go-1')) {
        restarting = true;
        changeAll();
        __restartVM();
    } else if (request && launch === 1 && frames === 40) {
        if (inScene) {
            director.replaceScene(cc.TransitionFade.create(10, inScene));
        } else {
            restarting = true;
            __restartVM();
        }
    } else if (request && launch === 1 && frames === 50) {
        restarting = true;
        __restartVM();
    }
};
scene.scheduleUpdate();
director.runWithScene(scene);
say('built (' + mode + ')');
