// Saves asked for as the game ends (save_on_exit.sh checks the files once
// the process has ended): nothing waits for them here, the process ends at
// once, and the exit waits until they are written.
const rt = cc.RenderTexture.create(4096, 2048);
rt.setClearColor({ r: 0, g: 128, b: 255, a: 255 });
for (let i = 0; i < 3; i++) assertEq(rt.saveToFile('last' + i + '.png', 1, true, () => {}), true);
