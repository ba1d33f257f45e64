// A game that draws the same picture at every launch: a cc.LayerColor
// square, a cc.LabelTTF, a sprite from a file, a particle system whose
// particles all sit on one spot, and a ccui panel with a text on it. Once
// drawn it says so; when the test has taken its screenshot (the file go-N
// appears in the game folder) it restarts the VM. Launch N is the one that
// finds go-1 .. go-(N-1); odd launches start their scene with
// runWithScene, even ones with replaceScene. Before it restarts, each launch
// leaves the engine's caches as a careless game would: the default programs
// replaced, recompiled or drawn through other programs, programs, sprite
// frames, animations and armature animation data under its own names, a cached file's texture
// overwritten with text. The next launch must find none of it.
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

var OWN = {
    program: 'restartDraw.red',
    frame: 'restartDraw.frame',
    animation: 'restartDraw.walk',
    armatureAnimation: 'restartDraw.dance',
};
var shaders = cc.ShaderCache.getInstance();
var found = [
    ['program', shaders.getProgram(OWN.program)],
    ['sprite frame', cc.SpriteFrameCache.getInstance().getSpriteFrame(OWN.frame)],
    ['animation', cc.AnimationCache.getInstance().getAnimation(OWN.animation)],
    ['armature animation', ccs.ArmatureDataManager.getInstance().getAnimationData(OWN.armatureAnimation)],
].filter(function (f) { return f[1] !== null; });
found.forEach(function (f) { cc.log('restart draw: launch ' + launch + ' found the last launch\'s ' + f[0]); });

var VERTEX = 'attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n' +
    'varying vec2 v_texCoord;\nvoid main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_texCoord = a_texCoord;\n}\n';
function solid(r, g, b) {
    return 'varying vec2 v_texCoord;\nvoid main() {\n  gl_FragColor = vec4(' + [r, g, b].join(', ') + ', 1.0);\n}\n';
}

function spoilCaches() {
    var red = cc.GLProgram.createWithByteArrays(VERTEX, solid('1.0', '0.0', '0.0'));
    // The shared state of the default textured program draws with another one...
    cc.GLProgramState.getOrCreateWithGLProgramName('ShaderPositionTextureColor')
        .setGLProgram(cc.GLProgram.createWithByteArrays(VERTEX, solid('1.0', '1.0', '0.0')));
    // ...then the key holds another program, the untextured default is
    // recompiled in place, and a program of the game's own is added.
    shaders.addProgram(red, 'ShaderPositionTextureColor');
    var colour = shaders.getProgram('ShaderPositionColor');
    colour.initWithString(VERTEX, solid('1.0', '0.0', '1.0'));
    colour.link();
    colour.updateUniforms();
    shaders.addProgram(red, OWN.program);
    var ball = director.getTextureCache().addImage('res/ball.png');
    cc.SpriteFrameCache.getInstance().addSpriteFrame(cc.SpriteFrame.create('res/ball.png', { x: 0, y: 0, width: 8, height: 8 }), OWN.frame);
    var frame = cc.SpriteFrameCache.getInstance().getSpriteFrame(OWN.frame);
    cc.AnimationCache.getInstance().addAnimation(cc.Animation.createWithSpriteFrames([frame], 0.1, 1), OWN.animation);
    ccs.ArmatureDataManager.getInstance().addAnimationData(OWN.armatureAnimation, ccs.AnimationData.create());
    ball.initWithString('X', 'Arial', 4);
}

var frames = 0, restarting = false;
scene.update = function () {
    frames++;
    if (frames === 30) cc.log('restart draw: launch ' + launch + ' drawn');
    if (frames > 30 && !restarting && fu.isFileExist(folder + 'go-' + launch)) {
        restarting = true;
        spoilCaches();
        __restartVM();
    }
};
scene.scheduleUpdate();
if (launch % 2) director.runWithScene(scene);
else director.replaceScene(scene);
cc.log('restart draw: launch ' + launch + ' built');
