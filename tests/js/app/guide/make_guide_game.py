#!/usr/bin/env python3
"""Makes a game the README's way (its minimal boot script and entry script,
as the README writes them) that runs every js block of docs/guide.md as
written, one every half second, then ends itself. A block that talks to a
peer reaches the test servers; it runs once more against a path or port
that fails, so its error branch runs too.

usage: make_guide_game.py ROOT PORTS_JSON GAME_DIR"""
import json
import os
import re
import shutil
import sys

root, ports_file, game = sys.argv[1:4]
readme = open(os.path.join(root, 'README.md'), encoding='utf-8').read()
guide = open(os.path.join(root, 'docs', 'guide.md'), encoding='utf-8').read()
ports = json.load(open(ports_file))
http = 'http://127.0.0.1:%d' % ports['http']
ws = 'ws://127.0.0.1:%d' % ports['ws']
refused = 'ws://127.0.0.1:%d' % ports['refused']

boot = re.search(r"^\s*echo '([^']*)' > mygame/script/jsb_boot\.js$", readme, re.M)
main = re.search(r"^\s*cat > mygame/main\.js <<'JS'\n(.*?)^\s*JS$", readme, re.M | re.S)
if not boot or not main:
    sys.exit('the README\'s minimal game is not found')
indent = re.match(r'\s*', main.group(1)).group(0)
main_js = ''.join(line[len(indent):] if line.startswith(indent) else line
                  for line in main.group(1).splitlines(True))

shutil.rmtree(game, ignore_errors=True)
os.makedirs(os.path.join(game, 'script'))
os.makedirs(os.path.join(game, 'guide'))
shutil.copytree(os.path.join(root, 'tests', 'js', 'docs', 'fixtures', 'res'), os.path.join(game, 'res'))
# The fixtures that name the guide's server name the test's HTTP peer.
for folder, _, names in os.walk(os.path.join(game, 'res')):
    for name in names:
        if name.endswith('.manifest'):
            path = os.path.join(folder, name)
            text = open(path, encoding='utf-8').read()
            open(path, 'w', encoding='utf-8').write(text.replace('http://localhost:8000', http))
open(os.path.join(game, 'script', 'jsb_boot.js'), 'w').write(boot.group(1) + '\n')

files = []
def block(name, line, code):
    # Blank lines keep the guide's line numbers in the program's reports.
    path = 'guide/%s.js' % name
    with open(os.path.join(game, path), 'w', encoding='utf-8') as f:
        f.write('\n' * (line - 1) + '(function () {' + code + '\n})();\n')
    files.append(path)

for m in re.finditer(r'^```([^\n]*)\n(.*?)^```\s*$', guide, re.M | re.S):
    if m.group(1).strip() != 'js':
        continue
    line = guide.count('\n', 0, m.start()) + 2
    code = m.group(2)
    net = code.replace('http://localhost:8000', http).replace('ws://localhost:8001', ws)
    block('block_%d' % line, line, net)
    if 'http://localhost:8000/' in code:
        block('block_%d_missing' % line, line, re.sub(r"http://localhost:8000/[^'\"]*", http + '/no-such-file', code))
    if 'ws://localhost:8001' in code:
        block('block_%d_refused' % line, line, code.replace('ws://localhost:8001', refused))

harness = '''
// --- the guide's blocks, each as a game's first scene, one every half second
(function () {
    var director = cc.Director.getInstance();
    var runWithScene = cc.Director.prototype.runWithScene;
    cc.Director.prototype.runWithScene = function (scene) {
        return this.getRunningScene() ? this.replaceScene(scene) : runWithScene.call(this, scene);
    };
    var files = %s;
    var next = 0;
    var ticker = new cc.Node();
    ticker.retain();
    director.getScheduler().scheduleCallbackForTarget(ticker, function () {
        if (next < files.length) {
            console.log('guide game: ' + files[next]);
            require(files[next++]);
        } else if (next++ === files.length + 6) {
            console.log('guide game: every block ran');
            director.end();
        }
    }, 0.5);
})();
''' % json.dumps(files)
open(os.path.join(game, 'main.js'), 'w', encoding='utf-8').write(main_js + harness)
print('%d blocks' % len(files))
