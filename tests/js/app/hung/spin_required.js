// Required by the looping game's 'require' row: never returns.
spinInRequire();
