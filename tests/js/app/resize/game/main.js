// A game for the window tests: three markers placed in its visible area, each
// something a click should reach: a red square (a touch listener on the
// scene tells whether a touch falls in it, as a click-to-walk game does), a
// green ccui button and a blue menu item. Every pointer press is logged with
// the locations the game gets ("resize: launch N mouse ..."), and each hit.
// Beside them a cc.TableView of 500 rows (magenta and cyan, 20 high) in a
// yellow frame 6 wider on each side, scrolled to half a row: what it draws
// must stay inside its view. Every wheel click is logged with its location
// and scroll ("resize: launch N wheel ..."), and one over the table scrolls
// it by a row ("resize: launch N table scrolled").
// The test drives it through the file `command` in its folder, read every
// frame: {"seq": n, "hostile": true, "frame": [w, h], "zoom": z, "design":
// [w, h, policy], "restart": true}, made in that order; after each new
// command it logs the view's state and the markers' centres ("resize: launch
// N state n {...}"). `hostile` makes a few hundred calls that set the frame,
// the zoom and the design size to sizes no window takes (none, negative,
// huge, not numbers), with arguments whose conversion makes such calls
// itself.
var director = cc.Director.getInstance();
var fu = cc.FileUtils.getInstance();
var folder = fu.fullPathForFilename('main.js').replace(/main\.js$/, '');
var launch = 1;
while (fu.isDirectoryExist(folder + 'launch-' + launch)) launch++;
lv._createDirectory(folder + 'launch-' + launch);
function say(text) { cc.log('resize: launch ' + launch + ' ' + text); }
function view() { return director.getOpenGLView(); }
function round2(v) { return Math.round(v * 100) / 100; }
function pt(p) { return round2(p.x) + ',' + round2(p.y); }

var scene = new cc.Scene();
var SIZE = { square: [24, 24], button: [64, 40], item: [64, 40] };

var square = cc.LayerColor.create({ r: 255, g: 0, b: 0, a: 255 }, SIZE.square[0], SIZE.square[1]);
square.ignoreAnchorPointForPosition(false);
square.setAnchorPoint(0.5, 0.5);
scene.addChild(square);

var button = ccui.Button.create('res/green.png');
button.setScale9Enabled(true);
button.setContentSize({ width: SIZE.button[0], height: SIZE.button[1] });
button.addClickEventListener(function () { say('hit button'); });
scene.addChild(button);

var itemImage = cc.LayerColor.create({ r: 0, g: 0, b: 255, a: 255 }, SIZE.item[0], SIZE.item[1]);
var itemPressed = cc.LayerColor.create({ r: 0, g: 0, b: 255, a: 255 }, SIZE.item[0], SIZE.item[1]);
var item = cc.MenuItemSprite.create(itemImage, itemPressed, function () { say('hit menu'); });
var menu = new cc.Menu();
menu.initWithArray([item]);
menu.setPosition(0, 0);
scene.addChild(menu);

var ROW = 20, TABLE = { width: 100, height: 80 }, FRAME = 6;
var frame = cc.LayerColor.create({ r: 255, g: 255, b: 0, a: 255 }, TABLE.width + 2 * FRAME, TABLE.height + 2 * FRAME);
scene.addChild(frame);
var rows = {
    numberOfCellsInTableView: function () { return 500; },
    cellSizeForTable: function () { return { width: TABLE.width, height: ROW }; },
    tableCellAtIndex: function (table, idx) {
        var cell = table.dequeueCell();
        if (!cell) {
            cell = new cc.TableViewCell();
            cell.addChild(cc.LayerColor.create({ r: 255, g: 0, b: 255, a: 255 }, TABLE.width, ROW), 0, 1);
        }
        cell.getChildByTag(1).setColor(idx % 2 ? { r: 0, g: 255, b: 255 } : { r: 255, g: 0, b: 255 });
        return cell;
    }
};
var table = cc.TableView.create(rows, TABLE);
table.setVerticalFillOrder(cc.TABLEVIEW_FILL_TOPDOWN);
table.reloadData();
table.setContentOffset({ x: 0, y: table.minContainerOffset().y + ROW / 2 });
scene.addChild(table);

// The markers at fixed shares of the visible area (which a policy and the
// window's size move), placed again every frame; the table by its corner.
function centres() {
    var o = director.getVisibleOrigin(), s = director.getVisibleSize();
    return {
        square: { x: o.x + s.width * 0.22, y: o.y + s.height * 0.3 },
        button: { x: o.x + s.width * 0.5, y: o.y + s.height * 0.6 },
        item: { x: o.x + s.width * 0.78, y: o.y + s.height * 0.8 },
        table: { x: o.x + s.width * 0.64 + TABLE.width / 2, y: o.y + s.height * 0.08 + TABLE.height / 2 }
    };
}
function place() {
    var c = centres();
    square.setPosition(c.square.x, c.square.y);
    button.setPosition(c.button.x, c.button.y);
    item.setPosition(c.item.x, c.item.y);
    table.setPosition(c.table.x - TABLE.width / 2, c.table.y - TABLE.height / 2);
    frame.setPosition(c.table.x - TABLE.width / 2 - FRAME, c.table.y - TABLE.height / 2 - FRAME);
    return c;
}
place();

var touches = cc.EventListenerTouchOneByOne.create();
touches.onTouchBegan = function (touch) {
    var at = touch.getLocation();
    say('touch ' + pt(at) + ' view ' + pt(touch.getLocationInView()));
    var p = square.convertToNodeSpace(at), s = square.getContentSize();
    if (p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height) say('hit square');
    return true;
};
director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, scene);
var mouse = cc.EventListenerMouse.create();
var presses = 0;
mouse.onMouseDown = function (event) {
    presses++;
    say('mouse ' + presses + ' ' + pt(event.getLocation()) + ' view ' + pt(event.getLocationInView()));
};
var wheels = 0;
mouse.onMouseScroll = function (event) {
    wheels++;
    var at = event.getLocation();
    say('wheel ' + wheels + ' ' + pt(at) + ' scroll ' + event.getScrollY());
    // The list under the pointer scrolls, a row a click.
    var p = table.convertToNodeSpace(at);
    if (p.x >= 0 && p.y >= 0 && p.x < TABLE.width && p.y < TABLE.height) {
        var o = table.getContentOffset();
        table.setContentOffset({ x: o.x, y: o.y + event.getScrollY() * ROW });
        say('table scrolled');
    }
};
director.getEventDispatcher().addEventListenerWithFixedPriority(mouse, -1);

function state(seq) {
    var v = view(), c = place();
    var policy = v.getResolutionPolicy();
    return JSON.stringify({
        seq: seq, frame: v.getFrameSize(), zoom: v.getFrameZoomFactor(), design: v.getDesignResolutionSize(),
        policy: policy, win: director.getWinSize(), square: c.square, button: c.button, item: c.item,
        table: c.table, sizes: SIZE
    });
}

function hostileCalls() {
    var v = view();
    var values = [0, -1, 1e-30, 1e30, NaN, Infinity, -Infinity, 0.5, 3, 9000, 12345.678, 2147483648];
    var seed = 7;
    function pick(n) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed % n; }
    function plain() { return values[pick(values.length)]; }
    function any() {
        if (pick(4)) return plain();
        return { valueOf: function () {
            v.setFrameSize(plain(), plain());
            v.setFrameZoomFactor(plain());
            v.setDesignResolutionSize(plain(), plain(), pick(7) - 1);
            return plain();
        } };
    }
    for (var i = 0; i < 300; i++) {
        var call = pick(3);
        if (call === 0) v.setFrameSize(any(), any());
        else if (call === 1) v.setFrameZoomFactor(any());
        else v.setDesignResolutionSize(any(), any(), pick(7) - 1);
    }
}

function readCommand() {
    var text = fu.getStringFromFile(folder + 'command');
    try { return text ? JSON.parse(text) : null; } catch (e) { return null; }
}
// A restart's command was handled by the launch before.
var first = readCommand();
var handled = first ? first.seq : 0;

// Each frame size the game sees is told once.
var frameSeen = '';
scene.update = function () {
    place();
    var f = view().getFrameSize(), seen = f.width + 'x' + f.height;
    if (seen !== frameSeen) { frameSeen = seen; say('frame ' + seen); }
    var c = readCommand();
    if (!c || c.seq <= handled) return;
    handled = c.seq;
    if (c.restart) { __restartVM(); return; }
    if (c.hostile) hostileCalls();
    if (c.frame) view().setFrameSize(c.frame[0], c.frame[1]);
    if (c.zoom) view().setFrameZoomFactor(c.zoom);
    if (c.design) view().setDesignResolutionSize(c.design[0], c.design[1], c.design[2]);
    say('state ' + c.seq + ' ' + state(c.seq));
};
scene.scheduleUpdate();
director.runWithScene(scene);
say('ready ' + state(handled));
