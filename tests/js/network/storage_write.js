// First process of the persistence check (see tests/network.cmake).
sys.localStorage.setItem('process', 'first \u2713');
sys.localStorage.setItem('quote\'s', 'a "b" \'c\'');
