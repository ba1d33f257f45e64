// Before the two-process contention run: a key both processes read throughout.
sys.localStorage.setItem('shared', 'seed \u2713');
