var cc = cc || {};
cc.log = function () { console.log(Array.prototype.join.call(arguments, ' ')); };
