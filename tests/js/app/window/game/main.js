// Entry script of the window test's game. The first launch restarts the VM
// once; the relaunch (a fresh global object) leaves a mark of its own. Each
// launch leaves a script root behind: the program still ends normally.
__jsc__.addGCRootObject({ launch: typeof bootRan });
if (typeof bootRan === 'undefined' || !bootRan) {
    lv._createDirectory('marks/main_without_boot');
} else if (!lv._writeToFile({}, 'marks/launch1/probe.plist')) {
    lv._createDirectory('marks/launch1');
    this.fromFirstLaunch = true;
    __restartVM();
} else if (typeof fromFirstLaunch === 'undefined') {
    console.log('writable path: ' + cc.FileUtils.getInstance().getWritablePath());
    lv._createDirectory('marks/launch2');
}
