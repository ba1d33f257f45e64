// Prints the runner's address space before any transfer (many_transfers.sh
// sets its limit from it).
require('network/net_util.js');
console.log('idle address space: ' + procStatus('VmSize') + ' KiB');
