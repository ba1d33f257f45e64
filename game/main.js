// The sample game: a scene of a few nodes that move every frame, a key and a
// touch handler, and the R key (or a click in the top-left corner) that
// restarts the game from scratch. Parts of the engine the bindings do not
// offer yet are skipped; the game still boots, saves its state and runs.

var game = cc.game;
game.launches = (game.launches || 0) + 1;
cc.log('sample game: launch on ' + __getOS() + ', engine ' + __getVersion());

// --- the save file, through the program's own `lv` functions
lv._createDirectory(game.saveDir);
lv._writeToFile({ started: String(new Date()), os: __getOS(), launches: game.launches },
                game.saveDir + '/state.plist');

// The game's clear colour: a dark teal.
var CLEAR = { r: 0, g: 80, b: 96, a: 255 };

function restart() {
    cc.log('sample game: restart');
    __restartVM();
}

function buildScene() {
    var director = cc.director || (cc.Director && cc.Director.getInstance && cc.Director.getInstance());
    if (!director || !cc.Scene || !cc.Node) {
        cc.log('sample game: no scene bindings yet; running without a scene');
        return null;
    }
    if (director.setClearColor) director.setClearColor(CLEAR);
    var size = director.getWinSize ? director.getWinSize() : { width: 960, height: 640 };

    var scene = new cc.Scene();
    var movers = [];
    for (var i = 0; i < 5; i++) {
        var node = new cc.Node();
        node.setPosition(size.width * (i + 1) / 6, size.height / 2);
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
        if (game.frames % 300 === 0) cc.log('sample game: ' + game.frames + ' frames, ' + game.time.toFixed(1) + ' s');
    };
    if (scene.scheduleUpdate) scene.scheduleUpdate();

    if (cc.EventListener && cc.eventManager) {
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

    if (director.runScene) director.runScene(scene);
    else if (director.runWithScene) director.runWithScene(scene);
    return scene;
}

game.scene = buildScene();
cc.log('sample game: ready');
