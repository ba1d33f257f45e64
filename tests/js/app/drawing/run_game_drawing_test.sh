#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# a game that draws as game code does: a cc.GLNode drawing a mesh with a
# colour array, then a second mesh with a program without colours while that
# array stays enabled; a draw node under ShaderPositionColor (its dot and its
# segment's ends round); and a render texture drawing itself, at the window's
# centre, with a colour layer, a label and a draw node as children. A
# screenshot of the window shows each, and SIGTERM ends the program with
# status 0.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
NAME=GameDrawingWindow
fail() {
  echo "FAIL: $*"
  [ -f "$WORK/program.log" ] && tail -20 "$WORK/program.log" | sed 's/^/  log: /'
  [ -n "$pid" ] && kill -KILL $pid 2>/dev/null
  exit 1
}
source "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick
enter_fresh_work
small_game game "$NAME" 640 480
cat >game/main.js <<'JS'
var director = cc.Director.getInstance();
director.setClearColor({ r: 0, g: 0, b: 0, a: 255 });
var scene = new cc.Scene();
function colour(r, g, b) { return { r: r, g: g, b: b, a: 255 }; }
// The GL names used (the game has no WebGL layer over `gl`).
var GL = { VERTEX_SHADER: 0x8B31, FRAGMENT_SHADER: 0x8B30, ARRAY_BUFFER: 0x8892, STATIC_DRAW: 0x88E4, FLOAT: 0x1406,
           TRIANGLES: 4, COLOR_BUFFER_BIT: 0x4000 };

// Two meshes in clip space (the window's top right corner, whatever its
// size): the first red from its colour array, the second, right of it, blue
// from a program that has no colour attribute.
function program(vertex, fragment) {
  function shader(type, source) {
    var s = gl._createShader(type);
    gl._shaderSource(s, source);
    gl._compileShader(s);
    return s;
  }
  var p = gl._createProgram();
  gl._attachShader(p, shader(GL.VERTEX_SHADER, vertex));
  gl._attachShader(p, shader(GL.FRAGMENT_SHADER, fragment));
  gl._bindAttribLocation(p, 0, 'a_position');
  gl._bindAttribLocation(p, 1, 'a_color');
  gl._linkProgram(p);
  return p;
}
var meshes = new cc.GLNode();
meshes.init = function () {
  this.coloured = program('attribute vec2 a_position;\nattribute vec4 a_color;\nvarying vec4 v;\n' +
                          'void main() { v = a_color; gl_Position = vec4(a_position, 0.0, 1.0); }\n',
                          'varying vec4 v;\nvoid main() { gl_FragColor = v; }\n');
  this.plain = program('attribute vec2 a_position;\nvoid main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n',
                       'void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n');
  function buffer(values) {
    var b = gl._createBuffer();
    gl._bindBuffer(GL.ARRAY_BUFFER, b);
    gl.bufferData(GL.ARRAY_BUFFER, new Float32Array(values), GL.STATIC_DRAW);
    return b;
  }
  this.first = buffer([0.5, 0.5, 0.75, 0.5, 0.75, 1, 0.5, 0.5, 0.75, 1, 0.5, 1]);
  this.colours = buffer([1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1]);
  this.second = buffer([0.75, 0.5, 1, 0.5, 1, 1, 0.75, 0.5, 1, 1, 0.75, 1,
                        0.75, 0.5, 1, 0.5, 1, 1, 0.75, 0.5, 1, 1, 0.75, 1]);
};
meshes.draw = function () {
  try {
    gl._useProgram(this.coloured);
    gl._bindBuffer(GL.ARRAY_BUFFER, this.first);
    gl.vertexAttribPointer(0, 2, GL.FLOAT, 0, 0, 0);
    gl.enableVertexAttribArray(0);
    gl._bindBuffer(GL.ARRAY_BUFFER, this.colours);
    gl.vertexAttribPointer(1, 4, GL.FLOAT, 0, 0, 0);
    gl.enableVertexAttribArray(1);
    gl.drawArrays(GL.TRIANGLES, 0, 6);
    gl._useProgram(this.plain);
    gl._bindBuffer(GL.ARRAY_BUFFER, this.second);
    gl.vertexAttribPointer(0, 2, GL.FLOAT, 0, 0, 0);
    gl.drawArrays(GL.TRIANGLES, 0, 12);
  } catch (e) {
    if (!this.told) cc.log('mesh refused: ' + e.message);
    this.told = true;
  }
  gl._bindBuffer(GL.ARRAY_BUFFER, 0);
};
meshes.init();
scene.addChild(meshes);

// A draw node under the game's program.
var shapes = new cc.DrawNode();
shapes.drawDot({ x: 420, y: 60 }, 40, colour(0, 255, 0));
shapes.drawSegment({ x: 500, y: 60 }, { x: 580, y: 60 }, 20, colour(255, 255, 0));
shapes.setShaderProgram(cc.ShaderCache.getInstance().getProgram('ShaderPositionColor'));
scene.addChild(shapes);

// A render texture drawing itself at the window's centre.
var rt = cc.RenderTexture.create(200, 160);
rt.setPosition(320, 320);
rt.setAutoDraw(true);
rt.setClearColor({ r: 0, g: 0, b: 128, a: 255 });
rt.setClearFlags(GL.COLOR_BUFFER_BIT);
var layer = cc.LayerColor.create(colour(255, 0, 0), 40, 40);
layer.setPosition(-90, -70);
rt.addChild(layer);
var label = cc.LabelTTF.create('MMM', 'Arial', 28);
label.setPosition(0, 40);
rt.addChild(label);
var dot = new cc.DrawNode();
dot.drawDot({ x: 60, y: -40 }, 15, colour(0, 255, 0));
rt.addChild(dot);
scene.addChild(rt);

var frames = 0;
scene.update = function () {
  if (++frames === 3) {
    var s = label.getContentSize();
    lv._createDirectory('marks/drawn_' + Math.round(s.width) + 'x' + Math.round(s.height));
  }
};
scene.scheduleUpdate();
director.runWithScene(scene);
JS

(exec stdbuf -oL -eL "$BIN" game) >program.log 2>&1 &
pid=$!
wait_for_mark $pid game 'drawn_*' 60 || fail "no third frame within 60 s"
mark=$(compgen -G 'game/marks/drawn_*' | head -1)
find_game_window
sleep 1
import -window "$window" -depth 8 screenshot.ppm || fail "no screenshot"
sigterm_ends 30
grep "mesh refused" program.log && fail "a mesh was refused"
PYTHONPATH="$HERE/.." python3 - screenshot.ppm "${mark##*drawn_}" <<'PY' || fail "the window does not show the drawing"
import sys
from window_shot import Shot, near
shot = Shot(sys.argv[1])
label_w, label_h = (int(v) for v in sys.argv[2].split('x'))
RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)
BLACK, CLEAR = (0, 0, 0), (0, 0, 128)
w, h = shot.w, shot.h
rows = [
    ('the first mesh', w * 13 // 16, h * 7 // 8, RED), ('the second mesh', w * 15 // 16, h * 7 // 8, BLUE),
    ('the second mesh\'s corner', w - 3, h * 3 // 4 + 3, BLUE),
    ('the dot', 420, 60, GREEN), ('inside its round', 446, 86, GREEN), ('its square\'s corner', 457, 97, BLACK),
    ('the segment', 540, 60, YELLOW), ('its round end', 598, 60, YELLOW), ('its end\'s square corner', 598, 78, BLACK),
    ('the render texture\'s clear colour', 225, 395, CLEAR), ('beside it', 200, 320, BLACK),
    ('its layer', 250, 270, RED), ('its layer\'s corner', 231, 251, RED), ('its dot', 380, 280, GREEN),
]
bad = [f'{label} at ({x}, {y}) is {shot.pixel(x, y)}, expected {want}'
       for label, x, y, want in rows if not near(shot.pixel(x, y), want)]
# The label (white letters) centred on (320, 360).
x0, x1 = 320 - label_w // 2, 320 + label_w // 2
y0, y1 = 360 - label_h // 2, 360 + label_h // 2
letters = sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(shot.pixel(x, y)) > 500)
if letters < 60: bad.append(f'the label shows {letters} white pixels in its box')
for line in bad: print(line)
sys.exit(1 if bad else 0)
PY
echo "PASS: the meshes, the round shapes and the render texture's children show ($(grep "^window \"$NAME\"" program.log))"
