// A game that draws the same picture at every launch: a cc.LayerColor
// square, a cc.LabelTTF, a sprite from a file, a particle system whose
// particles all sit on one spot, and a ccui panel with a text on it. Once
// drawn it says so; when the test has taken its screenshot (the file go-N
// appears in the game folder) it restarts the VM. Launch N is the one that
// finds go-1 .. go-(N-1); odd launches start their scene with
// runWithScene, even ones with replaceScene.
var fu = cc.FileUtils.getInstance();
var folder = fu.fullPathForFilename('main.js').replace(/main\.js$/, '');
var launch = 1;
while (fu.isFileExist(folder + 'go-' + launch)) launch++;

var director = cc.Director.getInstance();
var scene = new cc.Scene();

var square = cc.LayerColor.create({ r: 255, g: 0, b: 0, a: 255 }, 80, 80);
square.setPosition(20, 20);
scene.addChild(square);

var label = cc.LabelTTF.create('Restart', 'Arial', 32);
label.setPosition(200, 180);
scene.addChild(label);

var sprite = cc.Sprite.create('res/ball.png');
sprite.setPosition(160, 60);
scene.addChild(sprite);

var green = { r: 0, g: 255, b: 0, a: 255 }, none = { r: 0, g: 0, b: 0, a: 0 };
var particles = cc.ParticleSystem.createWithTotalParticles(10);
particles.setTexture(director.getTextureCache().addImage('res/ball.png'));
particles.setDuration(-1);
particles.setLife(1000);
particles.setLifeVar(0);
particles.setEmissionRate(100);
particles.setStartSize(30);
particles.setStartSizeVar(0);
particles.setEndSize(30);
particles.setEndSizeVar(0);
particles.setSpeed(0);
particles.setSpeedVar(0);
particles.setPosVar({ x: 0, y: 0 });
particles.setStartColor(green);
particles.setStartColorVar(none);
particles.setEndColor(green);
particles.setEndColorVar(none);
particles.setPosition(260, 60);
scene.addChild(particles);

var panel = ccui.Layout.create();
panel.setBackGroundColorType(1);  // solid
panel.setBackGroundColor({ r: 0, g: 0, b: 255 });
panel.setContentSize({ width: 100, height: 60 });
panel.setPosition(320, 150);
var text = ccui.Text.create('UI', 'Arial', 24);
text.setPosition(50, 30);
panel.addChild(text);
scene.addChild(panel);

var frames = 0, restarting = false;
scene.update = function () {
    frames++;
    if (frames === 30) cc.log('restart draw: launch ' + launch + ' drawn');
    if (frames > 30 && !restarting && fu.isFileExist(folder + 'go-' + launch)) {
        restarting = true;
        __restartVM();
    }
};
scene.scheduleUpdate();
if (launch % 2) director.runWithScene(scene);
else director.replaceScene(scene);
cc.log('restart draw: launch ' + launch + ' built');
