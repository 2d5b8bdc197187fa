// The game in a real browser at a phone's size: Debian's Chromium, headless, driven by
// playwright-core with touch. Serves build/web/page with web/serve.py, then checks that the
// menu draws, that a tap on PLAY starts the run, that a press-drag-release throws a stick (the
// HUD's stick counter goes down), that the run buzzes the phone through navigator.vibrate, that
// the built-in player wins the first level, that its progress is still there after a reload,
// and that a run the desktop build recorded replays in the page to the same digest.
// Usage: node web/test/browser-test.mjs   (KORVANDEL_NODE_MODULES: where playwright-core is,
// KORVANDEL_DESKTOP_GAME: the desktop build's game)
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const require = createRequire(path.join(process.env.KORVANDEL_NODE_MODULES, 'x.js'));
const {chromium} = require('playwright-core');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const port = 18000 + (process.pid % 1000);
const address = `http://127.0.0.1:${port}/index.html`;

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
}

// Colour statistics of a screenshot, read back through a 2D canvas of the page itself.
async function pictureFacts(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7)
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    const band = (top, bottom) => {
      let r = 0, g = 0, b = 0, n = 0;
      for (let y = Math.floor(top * image.height); y < bottom * image.height; y += 5)
        for (let x = 0; x < image.width; x += 5) {
          const i = 4 * (y * image.width + x);
          r += pixels[i]; g += pixels[i + 1]; b += pixels[i + 2]; ++n;
        }
      return {r: r / n, g: g / n, b: b / n};
    };
    const greenButton = (() => {
      let green = 0, n = 0;
      for (let y = Math.floor(0.80 * image.height); y < 0.86 * image.height; y += 4)
        for (let x = Math.floor(0.3 * image.width); x < 0.7 * image.width; x += 4) {
          const i = 4 * (y * image.width + x);
          if (pixels[i + 1] > 140 && pixels[i] < 80 && pixels[i + 2] < 130) ++green;
          ++n;
        }
      return green / n;
    })();
    // The sticks left: the number in the lower left (its light pixels, as a mask to compare)
    // and the red bars beside it, which are there only while the HUD is.
    const counter = [];
    for (let y = Math.floor(0.89 * image.height); y < 0.95 * image.height; y += 2)
      for (let x = 0; x < 0.11 * image.width; x += 2) {
        const i = 4 * (y * image.width + x);
        counter.push(pixels[i] > 200 && pixels[i + 1] > 190 && pixels[i + 2] > 180 ? 1 : 0);
      }
    let bars = 0;
    for (let x = 0, y = Math.floor(0.94 * image.height), inBar = false; x < 0.7 * image.width; ++x) {
      const i = 4 * (y * image.width + x);
      const red = pixels[i] > 180 && pixels[i + 1] < 110 && pixels[i + 2] < 110;
      if (red && !inBar) ++bars;
      inBar = red;
    }
    return {width: image.width, colours: colours.size, sky: band(0.05, 0.2), road: band(0.6, 0.7),
            greenButton, counter: counter.join(''), bars};
  }, png);
}

// Waits for the page to draw `count` more frames, so a slow machine waits longer and a fast one
// no longer than it must.
function frames(page, count) {
  return page.evaluate((left) => new Promise((done) => {
    const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Long enough for the slowest machine to get there; only a game that never gets there waits it out.
const kPatience = 15 * 60 * 1000;

function waitForLine(lines, pattern, milliseconds, from = 0) {
  return new Promise((resolve) => {
    const started = Date.now();
    const look = () => {
      const line = lines.slice(from).find((text) => pattern.test(text));
      if (line || Date.now() - started > milliseconds) return resolve(line);
      setTimeout(look, 100);
    };
    look();
  });
}

async function openGame(context, query, lines) {
  const page = await context.newPage();
  // Every vibration the game asks of the phone, in milliseconds, passed on to the browser's own.
  await page.addInitScript(() => {
    window.korvandelVibrations = [];
    const vibrate = navigator.vibrate.bind(navigator);
    navigator.vibrate = (pattern) => {
      window.korvandelVibrations.push(pattern);
      return vibrate(pattern);
    };
  });
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('PAGE ERROR ' + error.message));
  const opened = Date.now();
  await page.goto(address + query);
  // The first frame is drawn once the loading bar has gone and the page has had one frame.
  await page.waitForFunction(() => window.korvandelStarted !== undefined, null, {timeout: kPatience});
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return {page, firstFrame: (Date.now() - opened) / 1000};
}

const server = spawn('python3', [path.join(root, 'web', 'serve.py'), String(port)],
                     {stdio: ['ignore', 'pipe', 'inherit']});
await new Promise((ready) => server.stdout.once('data', ready));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required',
         ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
                 isMobile: true};

  // A player's first visit: the menu, PLAY, one throw.
  {
    const context = await browser.newContext(phone);
    const lines = [];
    const {page, firstFrame} = await openGame(context, '?log-level=info', lines);
    console.log(`first frame ${firstFrame.toFixed(2)} s after the page was asked for`);
    await frames(page, 60);
    const menu = await pictureFacts(page);
    check(menu.width === 1170, `the page draws at the phone's device pixels (${menu.width} wide)`);
    check(menu.colours > 300, `the menu draws a picture of many colours (${menu.colours})`);
    check(menu.sky.b > menu.sky.r + 30, 'blue sky at the top of the menu');
    check(Math.abs(menu.road.r - menu.road.b) < 30 && menu.road.r > 50 && menu.road.r < 160,
          'grey road below it');
    check(menu.greenButton > 0.5, 'the green PLAY button');
    await page.touchscreen.tap(195, 0.83 * 844);
    await frames(page, 60);
    const playing = await pictureFacts(page);
    check(playing.greenButton < 0.1, 'a tap on PLAY starts the run: the menu is gone');
    // A press, a short drag and a release, a frame apart: the character stands up, throws, and
    // the stick counter goes down by one while the HUD stays (a character shot while standing
    // would end the run instead). Frames are slow here, so the drag is kept to a few of them.
    check(playing.bars > 0, `the HUD shows the sticks left (${playing.bars} bars)`);
    const touch = await context.newCDPSession(page);
    const point = (x, y) => [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(195, 500)});
    for (let step = 1; step <= 4; ++step) {
      await frames(page, 1);
      await touch.send('Input.dispatchTouchEvent',
                       {type: 'touchMove', touchPoints: point(195 - 5 * step, 500 - 20 * step)});
    }
    await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    let thrown = false;
    for (let look = 0; look < 40 && !thrown; ++look) {
      await frames(page, 3);
      const now = await pictureFacts(page);
      thrown = now.bars > 0 && now.counter !== playing.counter;
    }
    check(thrown, 'a press-drag-release throws a stick: the stick counter changes and the HUD stays');
    // The game's knocks buzz the phone through the browser's own navigator.vibrate: a light
    // impact (25 ms) for a stick's explosion or an enemy's shot, a soft one when the player dies.
    const buzzed = await page.waitForFunction(() => window.korvandelVibrations.length > 0, null,
                                              {timeout: 60 * 1000}).then(() => true, () => false);
    check(buzzed, 'the run buzzes the phone through navigator.vibrate ' +
                      `(${JSON.stringify(await page.evaluate(() => window.korvandelVibrations))} ms)`);
    check(!lines.some((line) => /Haptic is not supported/.test(line)),
          'the page plays the game\'s haptics through navigator.vibrate');
    check(!lines.some((line) => line.startsWith('PAGE ERROR')), 'no script error on the page');
    await context.close();
  }

  // The built-in player wins level 1 in the page, frames as fast as the page makes them; a reload
  // finds the win's reward saved.
  {
    const context = await browser.newContext(phone);
    const lines = [];
    const {page} = await openGame(context, '?autoplay=careful&seed=3&seconds=20&log-level=info', lines);
    const started = Date.now();
    const won = await waitForLine(lines, /^AUTOPLAY -> level 1_1: .* won, ([\d.]+) s of game time/, kPatience);
    check(won !== undefined, `the built-in player wins level 1_1 in the page (${won})`);
    if (won) {
      const gameSeconds = Number(/won, ([\d.]+) s/.exec(won)[1]);
      console.log(`game seconds per wall second: ${(gameSeconds / ((Date.now() - started) / 1000)).toFixed(2)}`);
    }
    const stateLines = [];
    const reloaded = await context.newPage();
    reloaded.on('console', (message) => stateLines.push(message.text()));
    await page.close();
    await reloaded.goto(address + '?print-state');
    await waitForLine(stateLines, /^}$/, kPatience);
    const state = stateLines.join('\n');
    console.log(state.slice(0, 600));
    const money = /"MONEY_SAVEKEY":\s*([\d.]+)/.exec(state);
    check(money !== null && Number(money[1]) > 0,
          `after a reload the saved state holds the won level's reward (${money && money[1]})`);
    await context.close();
  }

  // A run the desktop build recorded plays back in the page to the same digest: both builds
  // draw the same random numbers and compute the same float maths, and Bullet's own maths have
  // not yet parted over this run (they do over longer ones: each C library has its own sinf).
  {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'korvandel-web-'));
    const file = path.join(root, 'build', 'web', 'page', 'desktop-run.krec');
    const run = spawnSync(process.env.KORVANDEL_DESKTOP_GAME,
                          ['--headless', '--autoplay', 'careful', '--seed', '3', '--seconds', '20',
                           '--data-dir', data, '--record', file], {encoding: 'utf8'});
    fs.rmSync(data, {recursive: true, force: true});
    const desktop = /DIGEST -> (\w+)/.exec(run.stdout + run.stderr);
    const context = await browser.newContext(phone);
    const lines = [];
    await openGame(context, '?replay=desktop-run.krec', lines);
    const replayed = await waitForLine(lines, /^DIGEST -> /, kPatience);
    check(desktop !== null && replayed === `DIGEST -> ${desktop[1]}`,
          `a desktop recording replays in the page to the same digest (${desktop && desktop[1]}, ` +
              `${replayed})`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.log(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
console.log('all browser checks passed');
