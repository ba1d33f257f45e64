// Three text inputs, one above the other: a ccui.TextField (top), a
// ccui.EditBox (middle) and a cc.TextFieldTTF (bottom, attached by a click
// on it through the game's own touch listener). Whenever what they hold or
// which one is attached changes, one line tells it all as JSON; keys that
// reach the keyboard listener are counted, and the fields' attach and detach
// events listed in order. Each frame is told ("typing: frame N"): the
// clipboard owners of the paste tests pace themselves by the game's frames.
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var W = 640, H = 480;

var field = ccui.TextField.create('text field', 'Arial', 24);
field.setPosition(W / 2, 400);
field.setTouchSize({ width: 300, height: 50 });
field.setTouchAreaEnabled(true);
scene.addChild(field);

var box = ccui.EditBox.create({ width: 300, height: 50 }, 'res/none.png');
box.setPosition(W / 2, 240);
box.setFontSize(24);
scene.addChild(box);

var ttf = cc.TextFieldTTF.create('ttf', 'Arial', 24);
ttf.setPosition(W / 2, 80);
scene.addChild(ttf);

var dispatcher = director.getEventDispatcher();
var touch = cc.EventListenerTouchOneByOne.create();
touch.onTouchBegan = function (t) {
    var p = t.getLocation();
    if (Math.abs(p.x - W / 2) < 150 && Math.abs(p.y - 80) < 25) ttf.attachWithIME(); else ttf.detachWithIME();
    return true;
};
dispatcher.addEventListenerWithSceneGraphPriority(touch, scene);

var events = [];
field.addEventListener(function (sender, type) { if (type < 2) events.push(type === 0 ? 'field+' : 'field-'); });
box.setDelegate({
    editBoxEditingDidBegin: function () { events.push('box+'); },
    editBoxEditingDidEnd: function () { events.push('box-'); },
    editBoxReturn: function () { events.push('box return'); }
});
var keys = 0;
var keyboard = cc.EventListenerKeyboard.create();
// F5 launches the game again (__restartVM).
keyboard._onKeyPressed = function (code) {
    keys++;
    if (code === 116) __restartVM();
};
dispatcher.addEventListenerWithSceneGraphPriority(keyboard, scene);

// A long text is shown by its length and its end.
function shown(text) {
    return typeof text === 'string' && text.length > 100 ? '[' + text.length + ' characters ending ' + text.slice(-8) + ']' : text;
}
var last = '';
var frames = 0;
scene.update = function () {
    cc.log('typing: frame ' + ++frames);
    var state = JSON.stringify({
        field: shown(field.getString()), box: shown(box.getString()), ttf: shown(ttf.getString()),
        events: events.join(' '), keys: keys
    });
    if (state !== last) { last = state; cc.log('typing: ' + state); }
};
scene.scheduleUpdate();
director.runWithScene(scene);
cc.log('typing: ready');
