// The sample game: a scene of a few nodes that move every frame, a key and a
// touch handler, and the R key (or a click in the top-left corner) that
// restarts the game from scratch. Every second the game writes its state to
// saves/state.plist. Parts of the engine the bindings do not offer yet are
// skipped; the game still boots, saves its state and runs.

var game = cc.game;
game.launches = (game.launches || 0) + 1;
cc.log('sample game: launch on ' + __getOS() + ', engine ' + __getVersion());

// --- the save file, through the program's own `lv` functions
var started = String(new Date());
function saveState() {
    lv._writeToFile({ started: started, os: __getOS(), frames: game.frames, seconds: game.time },
                    game.saveDir + '/state.plist');
}
lv._createDirectory(game.saveDir);
saveState();

// The game's clear colour: a dark teal.
var CLEAR = { r: 0, g: 80, b: 96, a: 255 };

function restart() {
    cc.log('sample game: restart');
    __restartVM();
}

function buildScene() {
    var director = cc.director || (cc.Director && cc.Director.getInstance && cc.Director.getInstance());
    var run = director && (director.runScene || director.runWithScene);
    if (!director || !run || !cc.Scene || !cc.Node) {
        cc.log('sample game: no scene bindings yet; running without a scene');
        return null;
    }
    if (director.setClearColor) director.setClearColor(CLEAR);
    var size = director.getWinSize ? director.getWinSize() : { width: 960, height: 640 };

    var scene = new cc.Scene();
    var movers = [];
    for (var i = 0; i < 5; i++) {
        var node = new cc.Node();
        node.setPositionX(size.width * (i + 1) / 6);
        node.setPositionY(size.height / 2);
        node.speed = 40 + 20 * i;
        scene.addChild(node);
        movers.push(node);
    }

    // Every frame: move the nodes up and down and count the time.
    scene.update = function (dt) {
        game.time += dt;
        game.frames++;
        for (var i = 0; i < movers.length; i++) {
            var n = movers[i];
            var y = n.getPositionY() + n.speed * dt;
            if (y > size.height || y < 0) { n.speed = -n.speed; y = Math.max(0, Math.min(size.height, y)); }
            n.setPositionY(y);
        }
        if (game.frames % 60 === 0) saveState();
    };
    if (scene.scheduleUpdate) scene.scheduleUpdate();

    if (cc.registerTargetedDelegate) {
        // A click or touch reverses the movers; one in the top-left corner
        // restarts the game.
        cc.registerTargetedDelegate(0, true, {
            onTouchBegan: function (touch) {
                var p = touch.getLocation();
                if (p.x < 100 && p.y > size.height - 100) {
                    restart();
                    return true;
                }
                for (var i = 0; i < movers.length; i++) movers[i].speed = -movers[i].speed;
                return true;
            }
        });
    } else if (cc.EventListener && cc.EventListener.create && cc.eventManager) {
        // R restarts; any other key nudges the nodes.
        cc.eventManager.addListener(cc.EventListener.create({
            event: cc.EventListener.KEYBOARD,
            onKeyPressed: function (key) {
                if (cc.KEY && key === cc.KEY.r) return restart();
                for (var i = 0; i < movers.length; i++) movers[i].speed = -movers[i].speed;
            }
        }), scene);
        // A touch in the top-left corner restarts too.
        cc.eventManager.addListener(cc.EventListener.create({
            event: cc.EventListener.TOUCH_ONE_BY_ONE,
            onTouchBegan: function (touch) {
                var p = touch.getLocation();
                if (p.x < 100 && p.y > size.height - 100) restart();
                return true;
            }
        }), scene);
    }

    run.call(director, scene);
    return scene;
}

game.scene = buildScene();
cc.log('sample game: ready');
