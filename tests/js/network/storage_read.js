// Second process of the persistence check: reads what the first one wrote.
assertEq(sys.localStorage.getItem('process'), 'first \u2713');
assertEq(sys.localStorage.getItem('quote\'s'), 'a "b" \'c\'');
