// What the GL tests share: the functions of `gl` in their order with their
// declared lengths, the number of script arguments each native takes, the
// GL constants the tests use, and small helpers over shaders and programs.
var GL_FUNCTIONS = [['getSupportedExtensions', 0], ['activeTexture', 1], ['_attachShader', 2],
  ['_bindAttribLocation', 3], ['_bindBuffer', 2], ['_bindFramebuffer', 2], ['_bindRenderbuffer', 2],
  ['_bindTexture', 2], ['blendColor', 4], ['blendEquation', 1], ['blendEquationSeparate', 2], ['blendFunc', 2],
  ['blendFuncSeparate', 4], ['bufferData', 4], ['bufferSubData', 4], ['checkFramebufferStatus', 1], ['clear', 1],
  ['clearColor', 4], ['clearDepthf', 1], ['clearStencil', 1], ['colorMask', 4], ['_compileShader', 1],
  ['compressedTexImage2D', 8], ['compressedTexSubImage2D', 9], ['copyTexImage2D', 8], ['copyTexSubImage2D', 8],
  ['_createProgram', 0], ['_createShader', 1], ['cullFace', 1], ['_deleteBuffer', 2], ['_deleteFramebuffer', 2],
  ['_deleteProgram', 1], ['_deleteRenderbuffer', 2], ['_deleteShader', 1], ['_deleteTexture', 2], ['depthFunc', 1],
  ['depthMask', 1], ['depthRangef', 2], ['detachShader', 2], ['disable', 1], ['disableVertexAttribArray', 1],
  ['drawArrays', 3], ['drawElements', 4], ['enable', 1], ['enableVertexAttribArray', 1], ['finish', 0],
  ['flush', 0], ['framebufferRenderbuffer', 4], ['framebufferTexture2D', 5], ['frontFace', 1],
  ['_createBuffer', 2], ['_createFramebuffer', 2], ['_createRenderbuffer', 2], ['_createTexture', 2],
  ['generateMipmap', 1], ['_getActiveAttrib', 7], ['_getActiveUniform', 7], ['_getAttachedShaders', 4],
  ['_getAttribLocation', 2], ['getError', 0], ['_getProgramInfoLog', 4], ['_getProgramParameter', 3],
  ['_getShaderInfoLog', 4], ['_getShaderSource', 4], ['_getShaderParameter', 3], ['getTexParameter', 3],
  ['_getUniformLocation', 2], ['_getUniform', 3], ['hint', 2], ['isBuffer', 1], ['isEnabled', 1],
  ['isFramebuffer', 1], ['isProgram', 1], ['isRenderbuffer', 1], ['isShader', 1], ['isTexture', 1],
  ['lineWidth', 1], ['_linkProgram', 1], ['pixelStorei', 2], ['polygonOffset', 2], ['readPixels', 7],
  ['releaseShaderCompiler', 0], ['renderbufferStorage', 4], ['sampleCoverage', 2], ['scissor', 4],
  ['_shaderSource', 4], ['stencilFunc', 3], ['stencilFuncSeparate', 4], ['stencilMask', 1],
  ['stencilMaskSeparate', 2], ['stencilOp', 3], ['stencilOpSeparate', 4], ['_texImage2D', 9], ['texParameterf', 3],
  ['texParameteri', 3], ['_texSubImage2D', 9], ['uniform1f', 2], ['uniform1fv', 3], ['uniform1i', 2],
  ['uniform1iv', 3], ['uniform2f', 3], ['uniform2fv', 3], ['uniform2i', 3], ['uniform2iv', 3], ['uniform3f', 4],
  ['uniform3fv', 3], ['uniform3i', 4], ['uniform3iv', 3], ['uniform4f', 5], ['uniform4fv', 3], ['uniform4i', 5],
  ['uniform4iv', 3], ['uniformMatrix2fv', 4], ['uniformMatrix3fv', 4], ['uniformMatrix4fv', 4], ['_useProgram', 1],
  ['_validateProgram', 1], ['vertexAttrib1f', 2], ['vertexAttrib1fv', 2], ['vertexAttrib2f', 3],
  ['vertexAttrib2fv', 2], ['vertexAttrib3f', 4], ['vertexAttrib3fv', 2], ['vertexAttrib4f', 5],
  ['vertexAttrib4fv', 2], ['vertexAttribPointer', 6], ['viewport', 4]];

// Script arguments taken, where they differ from the declared length.
var GL_ARGUMENTS = {
  bufferData: 3, bufferSubData: 3, uniformMatrix2fv: 3, uniformMatrix3fv: 3, uniformMatrix4fv: 3,
  getSupportedExtensions: 0, _createBuffer: 0, _createFramebuffer: 0, _createRenderbuffer: 0, _createTexture: 0,
  _deleteBuffer: 1, _deleteFramebuffer: 1, _deleteRenderbuffer: 1, _deleteTexture: 1, _getActiveAttrib: 2,
  _getActiveUniform: 2, _getAttachedShaders: 1, _getProgramInfoLog: 1, _getProgramParameter: 2,
  _getShaderInfoLog: 1, _getShaderSource: 1, _getShaderParameter: 2, getTexParameter: 2, _getUniform: 2,
  _shaderSource: 2,
};
function glArgumentCount(name, length) {
  return name in GL_ARGUMENTS ? GL_ARGUMENTS[name] : length;
}

var GLC = {
  DEPTH_BUFFER_BIT: 0x100, STENCIL_BUFFER_BIT: 0x400, COLOR_BUFFER_BIT: 0x4000,
  TRIANGLES: 4, BYTE: 0x1400, UNSIGNED_BYTE: 0x1401, SHORT: 0x1402, UNSIGNED_SHORT: 0x1403, INT: 0x1404,
  UNSIGNED_INT: 0x1405, FLOAT: 0x1406, UNSIGNED_SHORT_5_6_5: 0x8363, UNSIGNED_SHORT_4_4_4_4: 0x8033,
  ALPHA: 0x1906, RGB: 0x1907, RGBA: 0x1908, LUMINANCE: 0x1909, COMPRESSED_RGB_S3TC_DXT1: 0x83F0,
  ARRAY_BUFFER: 0x8892, ELEMENT_ARRAY_BUFFER: 0x8893, STATIC_DRAW: 0x88E4, DYNAMIC_DRAW: 0x88E8,
  BUFFER_SIZE: 0x8764, PIXEL_PACK_BUFFER: 0x88EB, PIXEL_UNPACK_BUFFER: 0x88EC,
  FRAGMENT_SHADER: 0x8B30, VERTEX_SHADER: 0x8B31, COMPILE_STATUS: 0x8B81, LINK_STATUS: 0x8B82,
  VALIDATE_STATUS: 0x8B83, ATTACHED_SHADERS: 0x8B85, ACTIVE_UNIFORMS: 0x8B86, ACTIVE_ATTRIBUTES: 0x8B89,
  SHADER_TYPE: 0x8B4F, DELETE_STATUS: 0x8B80,
  TEXTURE_2D: 0x0DE1, TEXTURE0: 0x84C0, TEXTURE_MAG_FILTER: 0x2800, TEXTURE_MIN_FILTER: 0x2801,
  TEXTURE_WRAP_S: 0x2802, NEAREST: 0x2600, LINEAR: 0x2601, CLAMP_TO_EDGE: 0x812F,
  FRAMEBUFFER: 0x8D40, RENDERBUFFER: 0x8D41, COLOR_ATTACHMENT0: 0x8CE0, DEPTH_ATTACHMENT: 0x8D00,
  FRAMEBUFFER_COMPLETE: 0x8CD5, DEPTH_COMPONENT16: 0x81A5, RGBA4: 0x8056,
  UNPACK_ALIGNMENT: 0x0CF5, PACK_ALIGNMENT: 0x0D05, UNPACK_ROW_LENGTH: 0x0CF2, PACK_ROW_LENGTH: 0x0D02,
  PACK_SKIP_ROWS: 0x0D03, UNPACK_SKIP_PIXELS: 0x0CF4,
  BLEND: 0x0BE2, DEPTH_TEST: 0x0B71, SCISSOR_TEST: 0x0C11, CULL_FACE: 0x0B44,
  NO_ERROR: 0, INVALID_ENUM: 0x500, INVALID_VALUE: 0x501, INVALID_OPERATION: 0x502,
  FLOAT_VEC2: 0x8B50, FLOAT_VEC3: 0x8B51, FLOAT_VEC4: 0x8B52, INT_VEC2: 0x8B53, INT_VEC3: 0x8B54,
  INT_VEC4: 0x8B55, FLOAT_MAT2: 0x8B5A, FLOAT_MAT3: 0x8B5B, FLOAT_MAT4: 0x8B5C, SAMPLER_2D: 0x8B5E,
};

// A compiled shader of the type, or an assertion naming its log.
function glShader(type, source) {
  var s = gl._createShader(type);
  gl._shaderSource(s, source);
  gl._compileShader(s);
  assertEq(gl._getShaderParameter(s, GLC.COMPILE_STATUS), 1, 'compiles: ' + gl._getShaderInfoLog(s));
  return s;
}

// A linked program of the two sources.
function glProgram(vertexSource, fragmentSource) {
  var p = gl._createProgram();
  gl._attachShader(p, glShader(GLC.VERTEX_SHADER, vertexSource));
  gl._attachShader(p, glShader(GLC.FRAGMENT_SHADER, fragmentSource));
  gl._linkProgram(p);
  assertEq(gl._getProgramParameter(p, GLC.LINK_STATUS), 1, 'links: ' + gl._getProgramInfoLog(p));
  return p;
}

// The call is refused before GL with the message (default "Error processing
// arguments") and leaves no GL error behind.
function glRefused(fn, message, what) {
  var text = message || 'Error processing arguments';
  assertThrows(fn, new RegExp('^' + text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$'), what);
  assertEq(gl.getError(), GLC.NO_ERROR, (what || 'refused call') + ' left a GL error');
}

// Drains GL's error flags.
function glClearErrors() {
  for (var i = 0; i < 16 && gl.getError() !== 0; ++i) {}
}
