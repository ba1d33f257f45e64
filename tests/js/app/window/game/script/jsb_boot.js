// Boot script of the window test's game: runs first, with every module
// registered (lv is the last one).
var bootRan = typeof lv === 'object' && typeof cc === 'object';
lv._createDirectory('marks/boot');
