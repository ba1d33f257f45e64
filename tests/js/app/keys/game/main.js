// Every key press and release the keyboard listener gets, one line each
// ("keys: down 13", "keys: up 13").
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var keyboard = cc.EventListenerKeyboard.create();
keyboard._onKeyPressed = function (code) { cc.log('keys: down ' + code); };
keyboard._onKeyReleased = function (code) { cc.log('keys: up ' + code); };
director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keyboard, scene);
director.runWithScene(scene);
cc.log('keys: ready');
