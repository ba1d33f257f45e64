// The sample game: a scene of a few balls that move every frame over a row
// of balls drawn by a batch node, a touch delegate and a keyboard listener
// (a click or a key reverses the balls; a click in the top-left corner or
// the R key restarts the game from scratch); a title and a menu of labels
// that starts and stops a dancer's sequence of eased moves and pushes a
// second scene, whose own menu pops it again; a ccui panel in the bottom-right corner with
// a nine-sliced button and a slider that log what they are told. A walker (an
// armature of a few bones with sprite displays) walks to and fro along the
// ground, turning at the edges. Every second the game writes its state to
// saves/state.plist.

var game = cc.game;
cc.log('sample game: launch on ' + __getOS() + ', engine ' + __getVersion());

// --- the save file, through the program's own `lv` functions
var started = String(new Date());
function saveState() {
    lv._writeToFile({ started: started, os: __getOS(), frames: game.frames, seconds: game.time },
                    game.saveDir + '/state.plist');
}
lv._createDirectory(game.saveDir);
saveState();

// The game's clear colour: a dark teal; the colours of what it draws.
var CLEAR = { r: 0, g: 80, b: 96, a: 255 };
var GROUND = { r: 240, g: 200, b: 60 };
var MOVER_COLORS = [{ r: 255, g: 80, b: 80 }, { r: 80, g: 255, b: 80 }, { r: 120, g: 120, b: 255 },
                    { r: 255, g: 255, b: 255 }, { r: 255, g: 140, b: 0 }];
var PANEL = { r: 24, g: 24, b: 48, a: 255 };
var KEY_R = 82;  // key codes are the web's keyCode values

function restart() {
    cc.log('sample game: restart');
    __restartVM();
}

function buildScene() {
    var director = cc.Director.getInstance();
    director.setClearColor(CLEAR);
    var size = director.getWinSize();

    var scene = new cc.Scene();
    // A row of balls along the bottom, drawn by one batch node.
    var ground = cc.SpriteBatchNode.create('res/ball.png');
    for (var g = 0; g < 8; g++) {
        var stone = cc.Sprite.createWithTexture(ground.getTexture());
        stone.setPosition(size.width * (g + 0.5) / 8, 40);
        stone.setColor(GROUND);
        ground.addChild(stone);
    }
    scene.addChild(ground);
    // The movers: tinted balls.
    var movers = [];
    for (var i = 0; i < 5; i++) {
        var node = cc.Sprite.create('res/ball.png');
        node.setColor(MOVER_COLORS[i]);
        node.setPosition(size.width * (i + 1) / 6, size.height / 2);
        node.speed = 40 + 20 * i;
        scene.addChild(node);
        movers.push(node);
    }
    function reverseMovers() {
        for (var i = 0; i < movers.length; i++) movers[i].speed = -movers[i].speed;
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
        stepWalker(game.walker, dt, size);
        if (game.frames % 60 === 0) saveState();
    };
    scene.scheduleUpdate();

    // A click or touch reverses the movers; one in the top-left corner
    // restarts the game.
    cc.registerTargetedDelegate(0, true, {
        onTouchBegan: function (touch) {
            var p = touch.getLocation();
            if (p.x < 100 && p.y > size.height - 100) {
                restart();
                return true;
            }
            reverseMovers();
            cc.log('sample game: movers reversed at ' + Math.round(p.x) + ',' + Math.round(p.y));
            return true;
        }
    });
    // R restarts the game; any other key reverses the movers. While the name
    // field has the keyboard, the keys spell the name.
    var keys = cc.EventListenerKeyboard.create();
    keys._onKeyPressed = function (keyCode) {
        if (game.typing) return;
        if (keyCode === KEY_R) restart();
        else reverseMovers();
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);

    game.walker = buildWalker(scene);
    buildMenu(director, scene, size);
    addShow(scene, size);
    buildUiPanel(scene, size);

    director.runWithScene(scene);
    return scene;
}

// A 300-pixel title behind everything in the top right corner, and an
// explosion of the preset kind in the top left that goes off every two
// seconds (slowed a little, so that it stays in its corner).
function addShow(scene, size) {
    var title = cc.Label.createWithSystemFont('Lv', 'Arial', 300);
    title.setAnchorPoint(1, 1);
    title.setPosition(size.width - 10, size.height + 40);
    title.setColor({ r: 90, g: 170, b: 190 });
    scene.addChild(title, -1);
    var boom = cc.ParticleExplosion.create();
    boom.setPosition(size.width * 0.2, size.height * 0.82);
    boom.setSpeed(50);
    boom.setSpeedVar(20);
    scene.addChild(boom, 5);
    boom.schedule(function () { boom.resetSystem(); }, 2);
}

// The walker: its bones move through the "walk" movement's key frames while
// the script carries it across; at an edge it plays "turn", then faces the
// other way and walks back. Its legs' "step" frame events are counted.
var WALKER_SCALE = 1.2, WALKER_MARGIN = 80, WALKER_SPEED = 70;
var MOVEMENT_COMPLETE = 1;
function buildWalker(scene) {
    ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('res/walker.json');
    var walker = ccs.Armature.create('walker');
    var animation = walker.getAnimation();
    walker.setPosition(WALKER_MARGIN, 130);
    walker.setScale(WALKER_SCALE);
    walker.heading = 1;
    walker.turning = false;
    game.steps = 0;
    animation.setFrameEventCallFunc(function (bone, event) {
        if (event === 'step') game.steps++;
    });
    animation.setMovementEventCallFunc(function (armature, type, id) {
        if (id !== 'turn' || type !== MOVEMENT_COMPLETE) return;
        walker.heading = -walker.heading;
        walker.setScaleX(WALKER_SCALE * walker.heading);
        walker.turning = false;
        animation.play('walk');
    });
    animation.play('walk');
    scene.addChild(walker);
    return walker;
}

function stepWalker(walker, dt, size) {
    if (walker.turning) return;
    var x = walker.getPositionX() + walker.heading * WALKER_SPEED * dt;
    var edge = walker.heading > 0 ? size.width - WALKER_MARGIN : WALKER_MARGIN;
    if ((x - edge) * walker.heading >= 0) {
        x = edge;
        walker.turning = true;
        walker.getAnimation().play('turn');
    }
    walker.setPositionX(x);
}

// A menu item showing a label in the game's font.
function labelItem(text, onClick) {
    var item = new cc.MenuItemLabel();
    item.initWithLabel(cc.Label.createWithSystemFont(text, 'Arial', 28), onClick);
    return item;
}

// The title, the dancer and the menu of the first scene.
function buildMenu(director, scene, size) {
    var title = cc.Label.createWithSystemFont('Lumiverk', 'Arial', 48);
    title.setPosition(size.width / 2, size.height - 60);
    title.setTextColor({ r: 255, g: 230, b: 120, a: 255 });
    title.enableShadow();
    scene.addChild(title);

    var status = cc.Label.createWithSystemFont('Press Start', 'Arial', 20);
    status.setPosition(size.width / 2, size.height - 110);
    scene.addChild(status);

    // --- the dancer: a tinted ball with a shadow, so that its moves are seen
    var dancer = cc.Sprite.create('res/ball.png');
    dancer.setColor({ r: 255, g: 120, b: 200 });
    dancer.setScale(1.5);
    var shadow = cc.Sprite.create('res/ball.png');
    shadow.setColor({ r: 0, g: 0, b: 0 });
    shadow.setOpacity(90);
    shadow.setPosition(dancer.getContentSize().width / 2 + 4, dancer.getContentSize().height / 2 - 4);
    dancer.addChild(shadow, -1);
    dancer.setPosition(size.width / 2 - 120, size.height / 4);
    scene.addChild(dancer);
    // --- end of the dancer
    var rounds = 0;

    // Out along a sine-eased curve, back with a bounce, then count the round.
    function dance() {
        var out = cc.BezierBy.create(1.2, [{ x: 80, y: 120 }, { x: 200, y: 120 }, { x: 240, y: 0 }]).easing({ tag: 8 });
        var back = cc.BezierBy.create(1.2, [{ x: -40, y: -80 }, { x: -200, y: -80 }, { x: -240, y: 0 }]).easing({ tag: 13 });
        var counted = cc.CallFunc.create(function () { status.setString('Round ' + (++rounds)); });
        return cc.Sequence.create([out, back, counted]).repeatForever();
    }

    // A panel behind the menu in the middle of the window.
    var panel = cc.LayerColor.create(PANEL, 260, 200);
    panel.setPosition(size.width / 2 - 130, size.height / 2 - 100);
    scene.addChild(panel);

    var menu = new cc.Menu();
    menu.initWithArray([
        labelItem('Start', function () {
            dancer.stopAllActions();
            dancer.runAction(dance());
            status.setString('Dancing');
        }),
        labelItem('Stop', function () {
            dancer.stopAllActions();
            status.setString('Stopped after ' + rounds + ' rounds');
        }),
        labelItem('Next scene', function () { pushSecondScene(director, size); })
    ]);
    menu.alignItemsVerticallyWithPadding(12);
    scene.addChild(menu);
    game.menu = menu;
}

// A clipping ccui panel: a nine-sliced button and a slider over a solid
// background, each logging its events.
function buildUiPanel(scene, size) {
    var panel = ccui.Layout.create();
    panel.setContentSize({ width: 240, height: 120 });
    panel.setPosition(size.width - 250, 80);
    panel.setBackGroundColorType(1);  // solid
    panel.setBackGroundColor(PANEL);
    panel.setClippingType(1);  // scissor
    panel.setClippingEnabled(true);
    scene.addChild(panel);

    var button = ccui.Button.create('res/ball.png');
    button.setScale9Enabled(true);
    button.setCapInsets({ x: 12, y: 12, width: 8, height: 8 });
    button.setContentSize({ width: 200, height: 44 });
    button.setPosition(120, 84);
    button.setTitleText('ccui button');
    button.setTitleFontSize(20);
    button.setTitleColor({ r: 0, g: 0, b: 0 });
    button.addClickEventListener(function () {
        cc.log('sample game: ui button clicked');
        cc.AudioEngine.getInstance().playEffect('res/click.wav');
    });
    panel.addChild(button);

    var slider = ccui.Slider.create();
    slider.loadBarTexture('res/ball.png');
    slider.loadProgressBarTexture('res/ball.png');
    // --- the slider's knob, the part the player drags
    slider.loadSlidBallTextures('res/ball.png', 'res/ball.png', '');
    // --- end of the slider's knob
    slider.setScale9Enabled(true);
    slider.setContentSize({ width: 200, height: 16 });
    slider.setPosition(120, 30);
    slider.addEventListener(function (sender) { cc.log('sample game: ui slider at ' + sender.getPercent() + '%'); });
    panel.addChild(slider);
    game.uiPanel = panel;
    buildNameField(scene, size);
}

// A name field above the panel: a click attaches it to the keyboard, typed
// text shows in it (Backspace deletes, Enter or a click elsewhere ends). It
// is centred over the panel and takes at most NAME_LENGTH characters, so that
// the widest name still fits the panel's width.
var NAME_LENGTH = 10;
function buildNameField(scene, size) {
    var field = ccui.TextField.create('Type your name', 'Arial', 24);
    field.setMaxLengthEnabled(true);
    field.setMaxLength(NAME_LENGTH);
    field.setPosition(size.width - 130, 230);
    field.setTouchSize({ width: 240, height: 40 });
    field.setTouchAreaEnabled(true);
    field.addEventListener(function (sender, type) {
        if (type === 0 || type === 1) game.typing = type === 0;
        if (type === 2 || type === 3) cc.log('sample game: name "' + sender.getString() + '"');
    });
    scene.addChild(field);
    game.nameField = field;
}

// A gradient scene with one item that returns to the first scene.
function pushSecondScene(director, size) {
    var second = new cc.Scene();
    second.addChild(cc.LayerGradient.create({ r: 0, g: 40, b: 80, a: 255 }, { r: 0, g: 120, b: 96, a: 255 }));
    var note = cc.Label.createWithSystemFont('The second scene', 'Arial', 32);
    note.setPosition(size.width / 2, size.height / 2 + 80);
    second.addChild(note);
    var menu = new cc.Menu();
    menu.initWithArray([labelItem('Back', function () { director.popScene(); })]);
    second.addChild(menu);
    director.pushScene(second);
}

game.scene = buildScene();
cc.log('sample game: ready');

// --- a skeleton character and a label with an outline: a waving hero (the
// skeleton files in res/hero) on the left above the ground, named by an
// outlined label over its head.
function addHero(scene) {
    var hero = sp.SkeletonAnimation.create('res/hero/hero.json', 'res/hero/hero.atlas.json', 2);
    hero.setPosition(150, 150);
    hero.setAnimation(0, 'wave', true);
    scene.addChild(hero);
    var name = cc.Label.createWithSystemFont('Hero', 'Arial', 30);
    name.setPosition(150, 320);
    name.setTextColor({ r: 255, g: 240, b: 160, a: 255 });
    name.enableOutline({ r: 120, g: 30, b: 20, a: 255 }, 3);
    scene.addChild(name);
    return hero;
}
game.hero = addHero(game.scene);
