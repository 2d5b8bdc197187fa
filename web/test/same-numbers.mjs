// The desktop build's and the browser build's tables of the game's random draws and float maths
// (tools/numbers-table) must agree line for line: a seeded run plays the same on both only then.
// Usage: node web/test/same-numbers.mjs DESKTOP_PROGRAM BROWSER_PROGRAM.js
import {spawnSync} from 'node:child_process';

const [desktopProgram, browserProgram] = process.argv.slice(2);
function table(command, args) {
  const run = spawnSync(command, args, {encoding: 'utf8', maxBuffer: 64 << 20});
  if (run.status !== 0) {
    console.log(`FAIL ${command} ${args.join(' ')} stopped with ${run.status}: ${run.stderr}`);
    process.exit(1);
  }
  return run.stdout.split('\n');
}
const desktop = table(desktopProgram, []);
// Emscripten's output for node fetches nothing; node's own fetch would stand in the way.
const browser = table(process.execPath, ['--no-experimental-fetch', browserProgram]);
const differing = desktop.map((line, i) => [line, browser[i]]).filter(([a, b]) => a !== b);
if (desktop.length !== browser.length || differing.length > 0) {
  console.log(`FAIL the browser build's numbers differ from the desktop's in ${differing.length} ` +
              `of ${desktop.length} lines, first:`);
  for (const [a, b] of differing.slice(0, 5)) console.log(`  desktop ${a}\n  browser ${b}`);
  process.exit(1);
}
console.log(`ok   the browser build draws and computes the same ${desktop.length - 1} numbers as the desktop`);
