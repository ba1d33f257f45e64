// Shader program, cache and program-state cases shared by the headless test
// and the one with a GL context (`withGL` tells which runs them).
function runShaderCases(withGL) {
  const V = 'attribute vec4 a_position;\nattribute vec2 a_extra;\nuniform vec4 u_tint;\nvarying vec4 v_c;\n' +
            'void main() { gl_Position = CC_MVPMatrix * a_position + vec4(a_extra, 0.0, 0.0); v_c = u_tint; }\n';
  const F = 'varying vec4 v_c;\nuniform float u_gain;\nvoid main() { gl_FragColor = v_c * u_gain; }\n';
  const GP = 'js_cocos2dx_GLProgram_';

  // A program keeps its sources whatever GL says; links only with a context.
  const p = new cc.GLProgram();
  assertEq(p.initWithString(V, F), true);
  p.addAttribute('a_extra', 5);
  const info = __draw.program(p);
  assertEq([info.vertexSource, info.fragmentSource], [V, F]);
  assertEq(info.bound, { a_extra: 5 });
  assertEq(p.link(), withGL);
  if (withGL) {
    assertEq(p.getAttribLocation('a_extra'), 5, 'bound before linking');
    assertEq(p.getAttribLocation('a_position'), 0, 'the engine attribute place');
    const tint = p.getUniformLocation('u_tint');
    assert(tint >= 0 && p.getUniformLocationForName('u_gain') >= 0 && tint !== p.getUniformLocationForName('u_gain'));
    assertEq(__draw.program(p).uniforms.u_tint, tint);
    assertEq(p.getUniformLocation('u_missing'), -1);
    assert(p.getProgram() > 0);
    p.use();
    p.setUniformLocationWith4f(tint, 1, 0.5, 0.25, 1);
    assertEq(__draw.values(p, tint).floats, [1, 0.5, 0.25, 1]);
  } else {
    assert(/no GL context/.test(__draw.program(p).programLog));
    assertEq(p.getAttribLocation('a_extra'), 5, 'the bound place without GL');
    assertEq(p.getUniformLocation('u_tint'), -1);
    assertEq(p.getProgram(), 0);
  }
  // Uniform values by location, kept as given.
  const setters = [
    ['setUniformLocationI32', [3, 7], 'ints', [7]],
    ['setUniformLocationWith2i', [3, 1, 2], 'ints', [1, 2]],
    ['setUniformLocationWith3i', [3, 1, 2, 3], 'ints', [1, 2, 3]],
    ['setUniformLocationWith4i', [3, -1, 2, 3, 4], 'ints', [-1, 2, 3, 4]],
    ['setUniformLocationWith1f', [4, 0.5], 'floats', [0.5]],
    ['setUniformLocationWith2f', [4, 0.5, 1], 'floats', [0.5, 1]],
    ['setUniformLocationWith3f', [4, 0.5, 1, 2], 'floats', [0.5, 1, 2]],
    ['setUniformLocationWith4f', [4, 0.5, 1, 2, 3], 'floats', [0.5, 1, 2, 3]],
  ];
  for (const [name, args, kind, values] of setters) {
    assertEq(p[name].apply(p, args), undefined);
    assertEq(__draw.values(p, args[0])[kind], values, name);
  }
  assertThrows(() => p.setUniformLocationI32('x', 1), GP + 'setUniformLocationWith1i : Error processing arguments');
  assertThrows(() => p.addAttribute('a'), GP + 'bindAttribLocation : wrong number of arguments: 1, was expecting 2');
  assertThrows(() => p.setUniformsForBuiltins(new Array(15).fill(0)), GP + 'setUniformsForBuiltins : wrong number of arguments');
  assertEq(p.setUniformsForBuiltins(), undefined);
  assertEq(p.setUniformsForBuiltins([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]), undefined);
  assertEq(p.updateUniforms(), undefined);
  assertEq(p.getUniform('u_tint'), null, 'no script class for a uniform');
  assertEq(p.getVertexAttrib('a_position'), null);

  // Compile and link errors: logs say why, the init or link answers false.
  const broken = new cc.GLProgram();
  const compiled = broken.initWithString('void main() { gl_Position = nonsense; }', F);
  assertEq(compiled, !withGL);
  if (withGL) {
    assert(broken.getVertexShaderLog().length > 0, 'vertex log: ' + broken.getVertexShaderLog());
    assertEq(broken.getFragmentShaderLog().replace(/\s/g, ''), '');
    assertEq(broken.link(), false);
    const badFrag = new cc.GLProgram();
    assertEq(badFrag.initWithString(V, 'void main() { gl_FragColor = 1; }'), false);
    assert(badFrag.getFragmentShaderLog().length > 0);
    // Compiles, but cannot link: a varying the fragment reads and nobody writes.
    const unlinked = new cc.GLProgram();
    assertEq(unlinked.initWithString('void main() { gl_Position = vec4(0.0); }',
                                     'varying vec4 v_never;\nvoid main() { gl_FragColor = v_never * vec4(1.0); }'), true);
    const linked = unlinked.link();
    if (!linked) assert(__draw.program(unlinked).programLog.length > 0, 'link log');
  } else {
    assertEq(broken.getVertexShaderLog(), '');
    assertEq(broken.link(), false);
  }
  const made = cc.GLProgram.createWithByteArrays(V, F);
  assert(made instanceof cc.GLProgram);
  assertEq(__draw.program(made).linked, withGL);
  assertThrows(() => cc.GLProgram.createWithByteArrays(V), GP + 'createWithByteArrays : wrong number of arguments');
  __test.writeFile('s.vsh', V);
  __test.writeFile('s.fsh', F);
  assertEq(new cc.GLProgram().init('s.vsh', 's.fsh'), true);
  assertEq(new cc.GLProgram().init('s.vsh', 'none.fsh'), false);
  assertEq(__draw.program(cc.GLProgram.createWithFilenames('s.vsh', 's.fsh')).vertexSource, V);
  p.reset();
  assertEq(p.getProgram(), 0);
  assertEq(__draw.values(p, 4).floats, []);

  // --- the cache: programs by key, default programs
  const cache = cc.ShaderCache.getInstance();
  assert(cache === cc.ShaderCache.getInstance());
  assertThrows(() => cc.ShaderCache.getInstance(1), 'js_cocos2dx_GLProgramCache_getInstance : wrong number of arguments');
  const def = cache.getProgram('ShaderPositionColor');
  assert(def instanceof cc.GLProgram, 'default programs are there');
  assertEq(__draw.program(def).linked, withGL);
  assertEq(cache.getProgram('mine'), null);
  cache.addProgram(made, 'mine');
  assert(cache.getProgram('mine') === made);
  cache.addProgram(p, 'mine');
  assert(cache.getProgram('mine') === p, 'replaced under the same key');
  assertThrows(() => cache.addProgram(5, 'k'), 'js_cocos2dx_GLProgramCache_addGLProgram : Error processing arguments');
  assertThrows(() => cache.addProgram({}, 'k'), 'Invalid Native Object');
  assertThrows(() => cache.addProgram(new cc.Node(), 'k'), 'js_cocos2dx_GLProgramCache_addGLProgram : Error processing arguments');
  cache.reloadDefaultShaders();
  assert(cache.getProgram('ShaderPositionColor') === def, 'reloaded in place');
  const ownCache = new cc.ShaderCache();
  assert(ownCache !== cache && ownCache.getProgram('ShaderPositionColor') === null);
  ownCache.loadDefaultShaders();
  assert(ownCache.getProgram('ShaderPositionColor') instanceof cc.GLProgram);

  // --- program states: every uniform given is kept
  const state = cc.GLProgramState.create(made);
  assert(state instanceof cc.GLProgramState && state.getGLProgram() === made);
  const start = state.getUniformCount();
  assertEq(start, withGL ? 2 : 0, 'the program\'s own uniforms');
  state.setUniformFloat(3, 0.5);
  state.setUniformFloat('u_gain', 2);
  state.setUniformFloat('7', 0.25);
  state.setUniformInt('u_count', 4);
  state.setUniformVec2('u_v2', { x: 1, y: 2 });
  state.setUniformVec3(9, { x: 1, y: 2, z: 3 });
  state.setUniformMat4('u_m', [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1]);
  const u = __draw.uniforms(state);
  const find = (pred) => u.filter(pred)[0];
  assertEq(find((x) => x.location === 3 && !x.name).floats, [0.5]);
  assertEq(find((x) => x.location === 7 && !x.name).floats, [0.25], 'a numeric string is a location');
  assertEq(find((x) => x.name === 'u_gain').floats, [2]);
  assertEq([find((x) => x.name === 'u_count').kind, find((x) => x.name === 'u_count').int], ['int', 4]);
  assertEq(find((x) => x.name === 'u_v2').floats, [1, 2]);
  assertEq(find((x) => x.location === 9).floats, [1, 2, 3]);
  assertEq(find((x) => x.name === 'u_m').floats[12], 5);
  assertEq(state.getUniformCount(), start + 6 + (withGL ? 0 : 1));
  assertThrows(() => state.setUniformMat4('u_m', new Array(15).fill(0)),
               'js_cocos2dx_GLProgramState_setUniformMat4 : wrong number of arguments');
  assertThrows(() => state.setUniformFloat('x'), 'js_cocos2dx_GLProgramState_setUniformFloat : wrong number of arguments');
  // Textures: the number first is a name; an unpaired texture stops at once.
  const tex = new cc.Texture2D();
  state.setUniformTexture(2, tex);
  assertEq(find.call(null, () => false), undefined);
  assertEq(__draw.uniforms(state).filter((x) => x.name === '2')[0].kind, 'texture');
  state.setUniformTexture('u_tex', 11);
  assertEq(__draw.uniforms(state).filter((x) => x.name === 'u_tex')[0].texture, 11);
  assertThrows(() => state.setUniformTexture('u_tex', {}), 'Invalid Native Object');
  assertThrows(() => state.setUniformTexture('u_tex', 'abc'), 'js_cocos2dx_GLProgramState_setUniformTexture : wrong number of arguments');
  // Callbacks: this is the state, the program and null (no uniform class).
  let cb = null;
  state.setUniformCallback('u_cb', function (prog, uni) { cb = [this, prog, uni]; });
  assertEq(state.setUniformCallback('u_none', 5), undefined);
  state.applyUniforms();
  assert(cb && cb[0] === state && cb[1] === made && cb[2] === null, 'uniform callback');
  let attribSeen = null;
  state.setVertexAttribCallback('a_position', function (a) { attribSeen = [this, a]; });
  state.applyAttributes();
  assert(attribSeen[0] === state && attribSeen[1] === null);
  if (withGL) assertEq(state.getVertexAttribsFlags() & 1, 1, 'a_position at place 0');
  assertThrows(() => state.applyAttributes(1, 2),
               'js_cocos2dx_GLProgramState_applyAttributes : wrong number of arguments: 2, was expecting 0');
  assertThrows(() => state.setVertexAttribPointer('a', 1, 2, 3, 4, 5),
               'js_cocos2dx_GLProgramState_setVertexAttribPointer : Error processing arguments');
  assertThrows(() => state.setVertexAttribPointer('a'),
               'js_cocos2dx_GLProgramState_setVertexAttribPointer : wrong number of arguments: 1, was expecting 6');
  state.apply([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
  // A callback that throws is reported and the apply goes on.
  state.setUniformCallback(1, function () { throw new Error('in uniform'); });
  state.applyUniforms();
  assert(__test.takeReportedErrors().some((e) => /in uniform/.test(e)));
  assert(cc.GLProgramState.getOrCreateWithGLProgram(made) === cc.GLProgramState.getOrCreateWithGLProgram(made));
  assert(cc.GLProgramState.getOrCreateWithGLProgramName('ShaderPositionColor').getGLProgram() === def);
  assertEq(cc.GLProgramState.getOrCreateWithGLProgramName('nothing'), null);
  assertThrows(() => cc.GLProgramState.create(null), 'js_cocos2dx_GLProgramState_create : Error processing arguments');
}
