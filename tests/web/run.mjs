#!/usr/bin/env node
// Plays the browser build of Element Run in headless Chromium as a phone and checks what a
// player would see: the bot wins level 1, the HUD sits in its anchored places in portrait and
// landscape, the record survives a reload, a touch presses the restart key, the first frames
// match the desktop build's, failures show one message box, the first download is small and
// compressed with a progress bar, the page plays offline and takes a rebuild whole, the first
// tap unlocks sound and vibration, a second finger steers, the phone's keyboard reaches the
// game's field, and the frame rate of a busy level is printed.
//
//   node tests/web/run.mjs --build build/web --desktop build/release/element-run [--only NAME] [--keep-screens DIR]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { PAGE_FILES, packagePage } from '../../scripts/web/package.mjs';
import { serveFolder } from '../../scripts/web/server.mjs';
import { Browser, sleep } from './browser.mjs';
import { bottomLeftPoint, checkHud, compareFrames, distinctColours, hudCentre, runnerColumn } from './image.mjs';
import { decodePng, encodePng } from './png.mjs';
import { throttledProxy } from './throttle.mjs';

const PAGE = 'element-run.html';
const PHONE = { width: 390, height: 844, scale: 2 };
const PHONE_LANDSCAPE = { width: 844, height: 390, scale: 2, landscape: true };
const MATCH_VIEW = { width: 450, height: 800, scale: 1 };
const MATCH_FRAMES = 60;
const MATCH_DT = '0.0166667';
// A pixel differs when one of its channels is off by more than this: SwiftShader and llvmpipe
// round colours and blend slightly differently everywhere, and that alone stays below it.
const MATCH_CHANNEL_THRESHOLD = 16;
// Share of differing pixels allowed. SwiftShader and llvmpipe cover a few edge pixels
// differently (track lines, panel borders); measured at 0.065% of the 450x800 frame (233 pixels,
// the same on every run), so the limit sits a little above that. A missing or moved object,
// a wrong colour or a flipped frame differs in far more.
const MATCH_LIMIT = 0.002;
// A drawn scene has thousands of colours; a blank, cleared or one-colour frame a handful.
const MIN_DISTINCT_COLOURS = 500;
const RUN_TIMEOUT_MS = 12 * 60_000;
const PAGE_DIR = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..', 'app', 'web');
// The phone's link of the download case: 1.6 Mbit/s with 150 ms for each request.
const PHONE_LINK = { bitsPerSecond: 1.6e6, latencyMs: 150 };
// The whole first download, compressed.
const MAX_FIRST_DOWNLOAD = 1_000_000;
const COMPRESSIBLE = /\.(html|js|wasm|data|webmanifest)$/;
// The QA console in canvas units from the bottom-left corner (content/scenes/main.json): the
// toggle's centre, the level field's and the LOAD key's.
const QA_TOGGLE = { x: 44, y: 36 };
const QA_FIELD = { x: 128, y: 128 };
const QA_LOAD = { x: 326, y: 128 };

const CASES = [
  { name: 'win', needs: [], title: 'a phone page with ?bot=good&levels=1&seed=1 wins level 1', run: caseWin },
  { name: 'hud-portrait', needs: ['win'], title: 'a mid-level screenshot is a picture with the HUD in its places', run: caseHudPortrait },
  { name: 'reload', needs: ['win'], title: 'a reload in the same profile starts at the stored level 2', run: caseReload },
  { name: 'touch', needs: ['reload'], title: 'a touch on the restart key reloads level 2', run: caseTouch },
  { name: 'landscape', needs: ['reload'], title: 'turning the phone resizes the canvas and the HUD follows', run: caseLandscape },
  { name: 'frame-match', needs: [], title: 'frame 60 matches the desktop build\'s frame 60', run: caseFrameMatch, desktop: true },
  { name: 'error', needs: [], title: 'a content error is shown on the page, its long line wrapped', run: caseError },
  { name: 'server', needs: [], title: 'the server sends the compressed copy a request accepts and nothing outside the build', run: caseServer },
  { name: 'legacy', needs: [], title: 'the page option scene=legacy plays the earlier prototype from the data file', run: caseLegacy },
  { name: 'missing-file', needs: [], title: 'a missing .data or .wasm shows the message box, not "Loading…"', run: caseMissingFile },
  { name: 'download', needs: [], title: 'the first visit over a phone\'s link: compressed, at most 1 MB, a progress bar', run: caseDownload },
  { name: 'offline', needs: [], title: 'after one visit a reload with the network off plays level 1', run: caseOffline },
  { name: 'update', needs: ['offline'], title: 'after a rebuild the next visit runs the new files only', run: caseUpdate },
  { name: 'first-touch', needs: [], title: 'the first tap unlocks sound and every vibration of the first run is accepted', run: caseFirstTouch },
  { name: 'second-finger', needs: ['first-touch'], title: 'a second finger takes over the steering when the first lifts', run: caseSecondFinger },
  { name: 'qa-keyboard', needs: [], title: 'a tap on the QA console\'s field focuses the page\'s text input, which types into it', run: caseQaKeyboard },
  { name: 'fps', needs: [], title: 'frames per second of level 3 (printed, not checked)', run: caseFps },
];

function usage(message) {
  if (message) console.error(`web test: ${message}`);
  console.error('usage: node tests/web/run.mjs --build DIR --desktop PATH [--only NAME[,NAME]] [--keep-screens DIR]');
  console.error(`cases: ${CASES.map((c) => c.name).join(', ')}`);
  process.exit(2);
}

function parseArgs(argv) {
  const options = { build: null, desktop: null, only: null, keepScreens: null };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) usage(`${flag} needs a value`);
      return argv[++i];
    };
    if (flag === '--build') options.build = value();
    else if (flag === '--desktop') options.desktop = value();
    else if (flag === '--only') options.only = value().split(',').filter(Boolean);
    else if (flag === '--keep-screens') options.keepScreens = value();
    else if (flag === '--help' || flag === '-h') usage();
    else usage(`unknown argument ${flag}`);
  }
  if (!options.build) usage('--build is required');
  for (const name of options.only ?? []) if (!CASES.some((c) => c.name === name)) usage(`no case named ${name}`);
  return options;
}

// The named cases and every case they need, in the order of CASES.
function selectCases(only) {
  if (!only) return CASES;
  const wanted = new Set();
  const add = (name) => {
    if (wanted.has(name)) return;
    wanted.add(name);
    for (const need of CASES.find((c) => c.name === name).needs) add(need);
  };
  only.forEach(add);
  return CASES.filter((c) => wanted.has(c.name));
}

function canvasSize(page) {
  return page.evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    if (!canvas) return null;
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
             viewWidth: innerWidth, viewHeight: innerHeight, pixelRatio: devicePixelRatio };
  })()`);
}

const describeSize = (s) => (s ? `${s.width}x${s.height} (shown at ${s.cssWidth}x${s.cssHeight} CSS px in a `
  + `${s.viewWidth}x${s.viewHeight} viewport at pixel ratio ${s.pixelRatio})` : 'missing (no #canvas)');

async function waitForFirstFrames(page, timeoutMs) {
  await page.waitFor('the game to draw its first frames', timeoutMs, async () => (await page.frameCount()) > 0);
}

// Loads the page as a phone and checks the canvas covers it at full resolution.
async function openAsPhone(page, query, view = PHONE) {
  await page.emulatePhone(view);
  await page.navigate(`${page.origin}/${PAGE}?${query}`);
  await waitForFirstFrames(page, 90_000);
  const size = await canvasSize(page);
  const want = { width: view.width * view.scale, height: view.height * view.scale };
  if (!size || size.width !== want.width || size.height !== want.height) {
    throw new Error(`the canvas is ${describeSize(size)}, not ${want.width}x${want.height} for a ${view.width}x${view.height} view at pixel ratio ${view.scale}`);
  }
}

// Checks a screenshot is a drawn frame with the HUD in its places; returns the report lines.
function checkScreen(ctx, name, png, log) {
  const image = decodePng(png, name);
  ctx.save(`${name}.png`, png);
  const colours = distinctColours(image);
  log(`${name}: ${image.width}x${image.height}, ${colours} distinct colours`);
  if (colours < MIN_DISTINCT_COLOURS) {
    throw new Error(`${name} looks blank: ${colours} distinct colours, fewer than ${MIN_DISTINCT_COLOURS}`);
  }
  const { report, failures } = checkHud(image);
  report.forEach((line) => log(`  ${line}`));
  if (failures.length) {
    const calibration = ctx.desktopHudCheck ? ` (on the desktop frame: ${ctx.desktopHudCheck})` : '';
    throw new Error(`${name}: HUD not where it belongs: ${failures.join(', ')}${calibration}`);
  }
  return image;
}

async function caseWin(ctx, log) {
  const page = await ctx.newPage();
  ctx.state.phone = page;
  // The phone's vibration motor, as the page sees it: every pulse asked for is kept.
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: 'window.elementRunPulses = []; navigator.vibrate = (ms) => { window.elementRunPulses.push(ms); return true; };',
  });
  const started = Date.now();
  await openAsPhone(page, 'bot=good&levels=1&seed=1&log-level=info');
  log(`loaded as a phone in ${((Date.now() - started) / 1000).toFixed(1)} s, canvas ${PHONE.width * 2}x${PHONE.height * 2}`);
  await page.waitForLine(/GameC\.StartRun\(\)/, 60_000);
  // Mid-level: the run has been going for a while, well before the finish.
  const runStarted = Date.now();
  await page.waitFor('12 s into the run', 20_000, () => {
    if (page.findLine(/^level \d+ (won|lost)/) >= 0) throw new Error('level 1 ended within 12 s of the start');
    return Date.now() - runStarted >= 12_000;
  });
  ctx.state.midLevel = await page.screenshot();
  log(`mid-level screenshot at frame ${await page.frameCount()}`);
  const end = await page.waitForLine(/^level 1 (won|lost)/, Math.max(10_000, 240_000 - (Date.now() - started)));
  log(`${end.text} (${((Date.now() - started) / 1000).toFixed(1)} s after opening the page)`);
  if (!/ won/.test(end.text)) throw new Error(`the bot did not win level 1: ${end.text}`);
  // The game's haptic taps (pickups, the finale) reach navigator.vibrate.
  const pulses = await page.evaluate('window.elementRunPulses');
  log(`vibration pulses during the level: ${pulses.length} (${[...new Set(pulses)].join(', ')} ms)`);
  if (pulses.length === 0) throw new Error('no haptic tap reached navigator.vibrate during the level');
  // The stored level moves on when the next level starts loading, after the win screen: the bot
  // goes on to it, then stops. The copy to IndexedDB follows the write within moments.
  await page.waitForLine(/GameC\.OnLevelStartLoading\(2\)/, 30_000, end.index);
  await sleep(1000);
}

async function caseHudPortrait(ctx, log) {
  await ctx.calibrateHud(log);
  checkScreen(ctx, 'portrait-mid-level', ctx.state.midLevel, log);
}

async function caseReload(ctx, log) {
  const page = ctx.state.phone;
  await page.navigate(`${page.origin}/${PAGE}?log-level=info`);
  const loaded = await page.waitForLine(/GameC\.OnLevelLoaded\(\d+\)/, 90_000);
  log(loaded.text);
  if (!/OnLevelLoaded\(2\)/.test(loaded.text)) {
    const databases = await page.evaluate('indexedDB.databases().then((list) => list.map((d) => d.name))');
    throw new Error(`the reload loaded ${loaded.text.match(/OnLevelLoaded\(\d+\)/)[0]}, not level 2: the stored level `
      + `was not kept (IndexedDB databases of the page: ${JSON.stringify(databases)})`);
  }
}

async function caseTouch(ctx, log) {
  const page = ctx.state.phone;
  await page.waitForFrames(10, 30_000);
  await tapToPlay(page, log);
  const { x, y } = hudCentre('restart key', PHONE.width, PHONE.height, PHONE.scale);
  const from = page.lines.length;
  await page.tap(x, y);
  log(`touched (${x.toFixed(1)}, ${y.toFixed(1)}) CSS px`);
  const again = await page.waitForLine(/GameC\.OnLevelStartLoading\(\d+\)/, 20_000, from)
    .catch((error) => {
      throw new Error(`the restart key did not reload the level after a touch at its centre (${error.message})`);
    });
  if (!/\(2\)/.test(again.text)) throw new Error(`the touch started loading another level: ${again.text}`);
  log(again.text);
  await page.waitForLine(/GameC\.OnLevelLoaded\(2\)/, 30_000, again.index);
  // A touch is the gesture a phone's browser needs before it plays sound: the sound starts.
  let audio = '';
  for (let tries = 0; tries < 20 && audio !== 'running'; ++tries) {
    audio = await page.evaluate('Module.SDL2?.audioContext?.state ?? "no audio context"');
    if (audio !== 'running') await new Promise((resolve) => setTimeout(resolve, 100));
  }
  log(`audio after the touch: ${audio}`);
  if (audio !== 'running') throw new Error(`the sound did not start after a touch (audio context ${audio})`);
}

async function caseLandscape(ctx, log) {
  const page = ctx.state.phone;
  await ctx.calibrateHud(log);
  await page.waitForFrames(5, 30_000);
  checkScreen(ctx, 'portrait-level-2', await page.screenshot(), log);

  await page.emulatePhone(PHONE_LANDSCAPE);
  const want = { width: PHONE_LANDSCAPE.width * 2, height: PHONE_LANDSCAPE.height * 2 };
  let last = null;
  await page.waitFor(`the canvas to become ${want.width}x${want.height}`, 10_000, async () => {
    last = await canvasSize(page);
    return last && last.width === want.width && last.height === want.height;
  }).catch((error) => {
    throw new Error(`after turning to landscape the canvas is ${describeSize(last)}, not ${want.width}x${want.height} (${error.message})`);
  });
  log(`canvas ${describeSize(last)}`);
  // A few frames at the new size so the HUD is laid out again before the screenshot.
  await page.waitForFrames(5, 30_000);
  const image = checkScreen(ctx, 'landscape-level-2', await page.screenshot(), log);
  if (image.width !== want.width || image.height !== want.height) {
    throw new Error(`the landscape screenshot is ${image.width}x${image.height}, not ${want.width}x${want.height}`);
  }
}

async function caseFrameMatch(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  await openAsPhone(page, `frames=${MATCH_FRAMES}&fixed-dt=${MATCH_DT}&screenshot=1`, MATCH_VIEW);
  await page.waitForLine(/^screenshot written \/screenshot\.png/, 120_000);
  const webPng = await page.readFile('/screenshot.png');
  ctx.save('match-web.png', webPng);
  const web = decodePng(webPng, 'the page\'s /screenshot.png');
  const desktop = await ctx.desktopFrame();
  const result = compareFrames(web, desktop, MATCH_CHANNEL_THRESHOLD);
  ctx.save('match-diff.png', encodePng(result.diff));
  log(`${result.differing} of ${web.width * web.height} pixels differ by more than ${MATCH_CHANNEL_THRESHOLD} `
    + `in a channel: ${(100 * result.share).toFixed(3)}% (limit ${(100 * MATCH_LIMIT).toFixed(3)}%)`);
  if (result.share > MATCH_LIMIT) {
    const flipped = compareFrames(web, desktop, MATCH_CHANNEL_THRESHOLD, { flipB: true });
    const hint = flipped.share <= MATCH_LIMIT ? '; it matches the desktop frame upside down' : '';
    throw new Error(`frame ${MATCH_FRAMES} differs from the desktop's in ${(100 * result.share).toFixed(3)}% of its pixels, `
      + `more than ${(100 * MATCH_LIMIT).toFixed(3)}%${hint} (see match-web.png, match-desktop.png, match-diff.png)`);
  }
}

// Waits for the page's message box; checks it is the only thing shown and that it fits the
// screen's width (long lines wrapped, the rest scrolls). Returns its text.
async function shownMessage(page, what) {
  let shown = null;
  for (let tries = 0; tries < 300 && !shown; ++tries) {
    shown = await page.visibleError();
    if (!shown) await sleep(100);
  }
  if (!shown) throw new Error(`no message on the page for ${what}`);
  const box = await page.evaluate(`(() => {
    const box = document.getElementById('error');
    const rect = box.getBoundingClientRect();
    const status = document.getElementById('status');
    return { left: rect.left, right: rect.right, bottom: rect.bottom, scrollWidth: box.scrollWidth, clientWidth: box.clientWidth,
             viewWidth: innerWidth, viewHeight: innerHeight, statusShown: getComputedStyle(status).display !== 'none' };
  })()`);
  if (box.statusShown) throw new Error(`"Loading…" is still shown beside the message for ${what}`);
  if (box.scrollWidth > box.clientWidth || box.left < 0 || box.right > box.viewWidth || box.bottom > box.viewHeight) {
    throw new Error(`the message box for ${what} does not fit the ${box.viewWidth}x${box.viewHeight} screen: ${JSON.stringify(box)}`);
  }
  return shown;
}

async function caseError(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  await page.emulatePhone(PHONE);
  const longName = `no-such-scene-${'x'.repeat(240)}`;
  await page.navigate(`${page.origin}/${PAGE}?scene=${longName}`);
  const shown = await shownMessage(page, 'a scene that does not exist');
  log(shown.split('\n').join(' | ').slice(0, 200));
  if (!shown.includes(`content error: scenes/${longName}.json`)) {
    throw new Error(`the page's message does not name the content error: ${shown}`);
  }
  ctx.save('error-box.png', await page.screenshot());
}

// One GET of the test's server without a browser: status, headers and body length.
function get(origin, requestPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(`${origin}${requestPath}`, { headers }, (response) => {
      let length = 0;
      response.on('data', (chunk) => { length += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, length }));
    }).on('error', reject);
  });
}

async function caseServer(ctx, log) {
  const wasm = fs.statSync(path.join(ctx.build, 'element-run.wasm')).size;
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', length: fs.statSync(path.join(ctx.build, 'element-run.wasm.br')).size },
    { accept: 'gzip', encoding: 'gzip', length: fs.statSync(path.join(ctx.build, 'element-run.wasm.gz')).size },
    { accept: 'br;q=0, gzip;q=0', encoding: undefined, length: wasm },
    { accept: undefined, encoding: undefined, length: wasm },
  ];
  for (const { accept, encoding, length } of cases) {
    const reply = await get(ctx.origin, '/element-run.wasm', accept ? { 'Accept-Encoding': accept } : {});
    log(`Accept-Encoding ${accept ?? '(none)'}: ${reply.status} ${reply.headers['content-encoding'] ?? 'identity'} ${reply.length} bytes`);
    if (reply.status !== 200 || reply.headers['content-encoding'] !== encoding || reply.length !== length
      || Number(reply.headers['content-length']) !== length || reply.headers['content-type'] !== 'application/wasm') {
      throw new Error(`Accept-Encoding ${accept}: got ${reply.status} ${JSON.stringify(reply.headers)} with ${reply.length} bytes`);
    }
  }
  // Links that lead out of the served folder: neither a file nor a compressed copy is sent.
  const folder = copyPage(ctx.build);
  const secret = path.join(os.tmpdir(), `er-web-outside-${process.pid}.txt`);
  fs.writeFileSync(secret, 'not for the browser\n');
  fs.symlinkSync(secret, path.join(folder, 'outside.txt'));
  fs.rmSync(path.join(folder, 'manifest.webmanifest.br'));
  fs.symlinkSync(secret, path.join(folder, 'manifest.webmanifest.br'));
  const server = await serveFolder(folder);
  try {
    for (const request of ['/outside.txt', '/%6futside.txt', '/../outside.txt', `/..%2f..%2f${path.basename(secret)}`]) {
      const reply = await get(server.origin, request);
      if (reply.status !== 404) throw new Error(`${request} was answered with ${reply.status}, not refused`);
    }
    const manifest = await get(server.origin, '/manifest.webmanifest', { 'Accept-Encoding': 'br, gzip' });
    if (manifest.status !== 200 || manifest.headers['content-encoding'] !== 'gzip') {
      throw new Error(`a .br copy linked out of the folder was not passed over: ${manifest.status} ${manifest.headers['content-encoding']}`);
    }
  } finally {
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(secret, { force: true });
  }
  log('links out of the folder are refused, its files and their compressed copies alike');
}

async function caseLegacy(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  await openAsPhone(page, 'scene=legacy');
  await page.waitForFrames(20, 30_000);
  log(`scene=legacy drew ${await page.frameCount()} frames`);
}

// A copy of the build's page files in a folder of its own, to serve and change.
function copyPage(build, leaveOut = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'er-web-page-'));
  for (const name of fs.readdirSync(build)) {
    const base = name.replace(/\.(br|gz)$/, '');
    if ((PAGE_FILES.includes(base) || base === 'sw.js') && !leaveOut.includes(base)) {
      fs.copyFileSync(path.join(build, name), path.join(folder, name));
    }
  }
  return folder;
}

async function caseMissingFile(ctx, log) {
  for (const missing of ['element-run.data', 'element-run.wasm']) {
    const folder = copyPage(ctx.build, [missing]);
    const server = await serveFolder(folder);
    try {
      const page = await ctx.newPage(await ctx.browser.newContext());
      await page.emulatePhone(PHONE);
      await page.navigate(`${server.origin}/${PAGE}`);
      const shown = await shownMessage(page, `a missing ${missing}`);
      log(`without ${missing}: ${shown.split('\n').join(' | ')}`);
      if (!shown.includes(missing)) throw new Error(`the message does not name ${missing}: ${shown}`);
      if (missing === 'element-run.data') ctx.save('missing-data.png', await page.screenshot());
    } finally {
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }
}

async function caseDownload(ctx, log) {
  const link = await throttledProxy(ctx.origin, PHONE_LINK);
  ctx.cleanups.push(() => link.close());
  const page = await ctx.newPage(await ctx.browser.newContext());
  await page.emulatePhone(PHONE);
  ctx.served.length = 0;
  const started = Date.now();
  await page.navigate(`${link.origin}/${PAGE}?log-level=info`);
  // The progress bar from the first look until the first frame.
  const samples = [];
  let saved = false;
  await page.waitFor('the first frame over the phone\'s link', 120_000, async () => {
    // Over the slow link the page's own markup may not have arrived yet: no look to take then.
    const look = await page.evaluate(`document.getElementById('bar-fill') === null ? null
      : ({ shown: getComputedStyle(document.getElementById('status')).display !== 'none',
        width: parseFloat(document.getElementById('bar-fill').style.width) || 0,
        text: document.getElementById('status-text').textContent })`);
    const frames = await page.frameCount();
    if (frames > 0) return true;
    if (look === null) return false;
    samples.push(look);
    if (!saved && look.width >= 30) {
      saved = true;
      ctx.save('progress.png', await page.screenshot());
    }
    return false;
  });
  const seconds = (Date.now() - started) / 1000;
  const hidden = samples.filter((s) => !s.shown).length;
  const moving = samples.filter((s) => s.width > 0 && s.width < 100).length;
  log(`first frame after ${seconds.toFixed(1)} s at ${PHONE_LINK.bitsPerSecond / 1e6} Mbit/s, ${PHONE_LINK.latencyMs} ms; `
    + `progress bar in ${samples.length} looks: ${[...new Set(samples.map((s) => `${Math.round(s.width)}% ${s.text}`))].join(', ')}`);
  ctx.figures.push(`first frame at 1.6 Mbit/s ${seconds.toFixed(1)} s`);
  if (hidden > 0) throw new Error(`the progress bar was gone in ${hidden} of ${samples.length} looks before the first frame`);
  if (moving === 0) throw new Error('the progress bar never showed a part of the download');

  let total = 0;
  const plain = [];
  for (const { path: served, status, encoding, bytes } of ctx.served) {
    log(`  ${status} ${served} ${encoding ?? 'identity'} ${bytes} bytes`);
    total += bytes;
    if (status === 200 && COMPRESSIBLE.test(served) && !encoding) plain.push(served);
  }
  log(`transferred ${total} bytes in ${ctx.served.length} responses`);
  ctx.figures.push(`first download ${(total / 1e6).toFixed(2)} MB`);
  if (plain.length) throw new Error(`sent without Content-Encoding: ${plain.join(', ')}`);
  if (!ctx.served.some((r) => r.path.endsWith('.wasm') && r.encoding)) throw new Error('no compressed element-run.wasm was sent');
  if (total > MAX_FIRST_DOWNLOAD) throw new Error(`the first download is ${total} bytes, more than ${MAX_FIRST_DOWNLOAD}`);
}

async function caseOffline(ctx, log) {
  const folder = copyPage(ctx.build);
  ctx.cleanups.push(() => fs.rmSync(folder, { recursive: true, force: true }));
  let server = await serveFolder(folder);
  ctx.cleanups.push(() => server.close());
  const page = await ctx.newPage(await ctx.browser.newContext());
  const url = `${server.origin}/${PAGE}?bot=good&log-level=info`;
  await page.emulatePhone(PHONE);
  await page.navigate(url);
  await waitForFirstFrames(page, 90_000);
  const stored = await page.evaluate('caches.keys()');
  log(`first visit stored ${JSON.stringify(stored)}`);
  await server.close();
  await page.navigate(url);
  await page.waitForLine(/GameC\.OnLevelLoaded\(1\)/, 60_000);
  await page.waitForLine(/GameC\.StartRun\(\)/, 30_000);
  await page.waitForFrames(60, 30_000);
  log(`with the server stopped the reload plays level 1 (frame ${await page.frameCount()})`);
  ctx.state.offline = {
    page, folder, url, port: server.port,
    restart: async () => {
      server = await serveFolder(folder, { port: ctx.state.offline.port });
    },
  };
}

async function caseUpdate(ctx, log) {
  const { page, folder, url, restart } = ctx.state.offline;
  // A rebuild that changes one file: the game's script gains a mark the page can show.
  fs.appendFileSync(path.join(folder, 'element-run.js'), '\nwindow.elementRunBuildMark = "rebuilt";\n');
  const { version, files } = await packagePage(PAGE_DIR, folder);
  await restart();
  await page.navigate(url);
  await page.waitFor('the rebuilt page to start', 60_000, async () => (await page.evaluate('window.elementRunBuildMark ?? null')) === 'rebuilt'
    && (await page.frameCount()) > 0);
  const stored = await page.evaluate(`(async () => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const files = {};
    for (const name of ${JSON.stringify(PAGE_FILES)}) {
      const response = await fetch(name);
      files[name] = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    }
    return { caches: await caches.keys(), files };
  })()`);
  log(`after the rebuild: caches ${JSON.stringify(stored.caches)}, build ${version}`);
  if (JSON.stringify(stored.caches) !== JSON.stringify([`element-run-${version}`])) {
    throw new Error(`the caches are ${JSON.stringify(stored.caches)}, not only the new build's element-run-${version}`);
  }
  const stale = PAGE_FILES.filter((name) => stored.files[name] !== files[name].sha256);
  if (stale.length) throw new Error(`the page got old files after the rebuild: ${stale.join(', ')}`);
}

// The first screen's tap, on a touch screen: it is shown over the drawn game and goes with
// the tap, which reaches nothing of the game.
async function tapToPlay(page, log) {
  await page.waitFor('"TAP TO PLAY"', 10_000, () => page.evaluate('!document.getElementById("tap").hidden'));
  const from = page.lines.length;
  await page.tap(PHONE.width / 2, PHONE.height * 0.6);
  await page.waitFor('"TAP TO PLAY" to go', 5_000, () => page.evaluate('document.getElementById("tap").hidden'));
  await page.waitForFrames(5, 10_000);
  if (page.findLine(/GameC\.StartRun\(\)/, from) >= 0) throw new Error('the tap on "TAP TO PLAY" started the run');
  log('"TAP TO PLAY" was shown and went with a tap that did not reach the game');
}

async function audioState(page) {
  return page.evaluate('Module.SDL2?.audioContext?.state ?? "no audio context"');
}

async function caseFirstTouch(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  // A phone's rule for sound, which headless Chromium does not keep: an audio context starts
  // suspended, and only a gesture of the user's lets it resume. And the browser's own
  // vibration, which does refuse a page nobody touched, with what it answered to each call.
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `window.AudioContext = class extends window.AudioContext {
        constructor(...args) {
          super(...args);
          if (!navigator.userActivation.hasBeenActive) super.suspend();
        }
        resume() {
          return navigator.userActivation.isActive ? super.resume() : Promise.resolve();
        }
      };
      window.elementRunPulses = [];
      const vibrate = navigator.vibrate.bind(navigator);
      navigator.vibrate = (ms) => { const accepted = vibrate(ms); window.elementRunPulses.push({ ms, accepted }); return accepted; };`,
  });
  await openAsPhone(page, 'log-level=info');
  await page.waitForLine(/GameC\.OnLevelLoaded\(1\)/, 30_000);
  ctx.save('tap-to-play.png', await page.screenshot());
  const before = await audioState(page);
  log(`audio before the first tap: ${before}`);
  if (before !== 'suspended') throw new Error(`the audio context is ${before} before any gesture, not suspended: the page rule did not hold`);
  await tapToPlay(page, log);
  let audio = await audioState(page);
  for (let tries = 0; tries < 20 && audio !== 'running'; ++tries) {
    await sleep(100);
    audio = await audioState(page);
  }
  log(`audio after the first tap: ${audio}`);
  if (audio !== 'running') throw new Error(`the first tap did not start the sound (audio context ${audio})`);

  // The level's hold-and-drag: the run starts with the finger down and goes on while it stays.
  const from = page.lines.length;
  const finger = { x: PHONE.width / 2, y: PHONE.height * 0.7, id: 1 };
  await page.touch([finger]);
  await page.touch([{ ...finger, x: finger.x + 4 }]);
  await page.waitForLine(/GameC\.StartRun\(\)/, 10_000, from);
  await page.waitFor('a vibration during the run', 20_000, async () => (await page.evaluate('window.elementRunPulses.length')) > 0);
  // The finger steers: the runner follows it to the right (and the look for the runner works).
  const moved = await steer(page, { ...finger, x: finger.x + 4 }, [], 100);
  log(`the first finger moved right: the runner from x ${moved.before.x.toFixed(0)} to ${moved.after.x.toFixed(0)}`);
  if (!(moved.after.x - moved.before.x > 20)) throw new Error('the runner did not follow the finger');
  ctx.state.firstTouch = { page, finger: moved.finger };
  const pulses = await page.evaluate('window.elementRunPulses');
  const refused = pulses.filter((p) => !p.accepted).length;
  log(`vibration calls in the first run: ${pulses.length}, refused ${refused}`);
  if (refused) throw new Error(`${refused} of ${pulses.length} vibration calls of the first run were refused`);
}

// Where the runner is on the screen now (see runnerColumn), in screen pixels.
async function runnerOnScreen(page, what) {
  const found = runnerColumn(decodePng(await page.screenshot(), what));
  if (!(found.count > 200)) throw new Error(`the runner's status plate is not on the screen in ${what}`);
  return found;
}

// Moves `finger` right by `by` CSS px in steps (the other fingers stay down) and finds the
// runner on the screen before and after.
async function steer(page, finger, others, by) {
  const before = await runnerOnScreen(page, 'the frame before the move');
  let moved = finger;
  for (let step = 1; step <= 10; ++step) {
    moved = { ...finger, x: finger.x + (by * step) / 10 };
    await page.touch([...others, moved]);
    await sleep(50);
  }
  await sleep(400);
  const after = await runnerOnScreen(page, 'the frame after the move');
  return { before, after, finger: moved };
}

// The first finger is still down where it steered to. A second one touches far left of it and
// stays still while the first lifts: the runner stays where it is (a takeover measured from the
// first finger would throw it 100 CSS px to the left), and then follows the second finger.
async function caseSecondFinger(ctx, log) {
  const { page, finger } = ctx.state.firstTouch;
  const second = { x: finger.x - 100, y: PHONE.height * 0.8, id: 2 };
  await page.touch([finger, second]);
  await sleep(300);
  const held = await runnerOnScreen(page, 'the frame with both fingers down');
  await page.touch([second]);
  await sleep(300);
  const lifted = await runnerOnScreen(page, 'the frame after the first finger lifted');
  log(`the first finger lifted, the second held still: the runner from x ${held.x.toFixed(0)} to ${lifted.x.toFixed(0)}`);
  if (Math.abs(lifted.x - held.x) > 20) throw new Error('the runner jumped when the first finger lifted');
  // Back to the left with the second finger alone.
  const moved = await steer(page, second, [], -120);
  await page.touch([]);
  log(`the second finger moved left after the first lifted: the runner from x ${moved.before.x.toFixed(0)} to ${moved.after.x.toFixed(0)}`);
  if (!(moved.before.x - moved.after.x > 20)) throw new Error('the runner did not follow the second finger after the first lifted');
}

async function caseQaKeyboard(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  await openAsPhone(page, 'log-level=info&qa=1');
  await page.waitForLine(/GameC\.OnLevelLoaded\(1\)/, 30_000);
  await tapToPlay(page, log);
  const at = (p) => bottomLeftPoint(p.x, p.y, PHONE.width, PHONE.height, PHONE.scale);
  const focused = () => page.evaluate('document.activeElement?.id ?? null');
  await page.tap(at(QA_TOGGLE).x, at(QA_TOGGLE).y);
  await page.waitForFrames(3, 10_000);
  await page.tap(at(QA_FIELD).x, at(QA_FIELD).y);
  await page.waitFor('the page\'s text input to take the focus', 5_000, async () => (await focused()) === 'text-input')
    .catch((error) => { throw new Error(`a tap on the QA field did not focus the page's text input (${error.message})`); });
  log('the QA field\'s tap focused the page\'s text input (a phone shows its keyboard)');
  // What a phone's keyboard sends: text inserted into the focused input, then an erase.
  await page.send('Input.insertText', { text: '35' });
  await page.waitForFrames(2, 5_000);
  await page.evaluate(`(() => {
    const input = document.getElementById('text-input');
    input.value = '';
    input.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  })()`);
  await page.waitForFrames(2, 5_000);
  const from = page.lines.length;
  await page.tap(at(QA_LOAD).x, at(QA_LOAD).y);
  const loading = await page.waitForLine(/GameC\.OnLevelStartLoading\(\d+\)/, 10_000, from)
    .catch((error) => { throw new Error(`LOAD after typing "35" and an erase loaded nothing (${error.message})`); });
  log(loading.text);
  if (!/\(3\)/.test(loading.text)) throw new Error(`typing "35" and an erase loaded another level: ${loading.text}`);
  await page.waitFor('the page\'s text input to let the focus go', 5_000, async () => (await focused()) !== 'text-input');
}

async function caseFps(ctx, log) {
  const page = await ctx.newPage(await ctx.browser.newContext());
  await openAsPhone(page, 'level=scenes/level3.json&bot=good');
  await sleep(2000);
  const sample = () => page.evaluate(
    '({ frames: Module._er_frame_count(), time: performance.now(), scale: Module._er_render_scale(), draws: Module._er_draw_calls() })');
  const first = await sample();
  await sleep(10_000);
  const last = await sample();
  const seconds = (last.time - first.time) / 1000;
  const fps = (last.frames - first.frames) / seconds;
  ctx.figures.push(`level 3 fps ${fps.toFixed(1)}`);
  log(`level 3 at ${PHONE.width}x${PHONE.height} CSS px, pixel ratio ${PHONE.scale}: ${fps.toFixed(1)} frames/s `
    + `over ${seconds.toFixed(1)} s (${last.frames - first.frames} frames), render scale ${first.scale} then ${last.scale}, `
    + `${last.draws} draw calls a frame`);
}

// The desktop build's screenshot of the same frame, taken once, under a virtual X display.
async function takeDesktopFrame(desktop, folder) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'er-web-desktop-'));
  const out = path.join(dataDir, 'desktop.png');
  const game = [desktop, '--frames', String(MATCH_FRAMES), '--fixed-dt', MATCH_DT,
    '--window', `${MATCH_VIEW.width}x${MATCH_VIEW.height}`, '--data-dir', dataDir, '--screenshot', out];
  const command = process.env.DISPLAY ? game : ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24', ...game];
  try {
    await promisify(execFile)(command[0], command.slice(1), { timeout: 120_000 });
    const png = fs.readFileSync(out);
    fs.writeFileSync(path.join(folder, 'match-desktop.png'), png);
    return decodePng(png, 'the desktop screenshot');
  } catch (error) {
    throw new Error(`the desktop build did not give its screenshot (${command.join(' ')}): ${error.message}`);
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const startedAt = Date.now();
  const selected = selectCases(options.only);
  if (!fs.existsSync(path.join(options.build, PAGE))) {
    console.error(`web test: ${path.join(options.build, PAGE)} does not exist; build it first (./web.sh)`);
    process.exit(1);
  }
  const needsDesktop = selected.some((c) => c.desktop) || selected.some((c) => c.name.startsWith('hud') || c.name === 'landscape');
  if (needsDesktop && !options.desktop) usage('--desktop is required for the frame match and the HUD calibration');

  const screens = options.keepScreens ?? fs.mkdtempSync(path.join(os.tmpdir(), 'er-web-screens-'));
  fs.mkdirSync(screens, { recursive: true });
  const served = [];
  const server = await serveFolder(options.build, { onServed: (response) => served.push(response) });
  const browser = await Browser.launch(process.env.CHROMIUM || 'chromium');
  console.log(`web test: ${browser.product}, ${options.build} served at ${server.origin}`);

  let current = null;
  const pages = [];
  const contexts = [];
  let desktopFrame = null;
  const ctx = {
    browser,
    build: options.build,
    origin: server.origin,
    served,
    cleanups: [],
    state: {},
    figures: [],
    desktopHudCheck: null,
    save: (name, png) => fs.writeFileSync(path.join(screens, name), png),
    // Each case that opens a page is done with the earlier ones; they are closed so that
    // they draw no frames beside it (that would lower the frame rate measured).
    async newPage(context) {
      for (const earlier of pages.splice(0)) await earlier.close();
      for (const id of contexts.splice(0)) await browser.send('Target.disposeBrowserContext', { browserContextId: id }).catch(() => {});
      if (context) contexts.push(context);
      const page = await browser.newPage(context);
      page.origin = server.origin;
      pages.push(page);
      current = page;
      return page;
    },
    desktopFrame() {
      desktopFrame ??= takeDesktopFrame(options.desktop, screens);
      return desktopFrame;
    },
    // The HUD check must hold on the desktop frame, or it is the check that is out of date.
    async calibrateHud(log) {
      if (ctx.desktopHudCheck) return;
      const { report, failures } = checkHud(await ctx.desktopFrame());
      ctx.desktopHudCheck = failures.length ? `fails for ${failures.join(', ')}` : 'holds';
      if (failures.length) {
        report.forEach((line) => log(`  desktop: ${line}`));
        throw new Error(`the HUD check does not hold on the desktop frame either (${failures.join(', ')}): `
          + 'the HUD layout in tests/web/image.mjs no longer matches content/scenes/main.json');
      }
    },
  };
  if (needsDesktop) ctx.desktopFrame().catch(() => {});

  const watchdog = setTimeout(() => {
    console.error(`web test: gave up after ${RUN_TIMEOUT_MS / 60_000} minutes`);
    browser.child.kill('SIGKILL');
    process.exit(1);
  }, RUN_TIMEOUT_MS);

  const outcome = new Map();
  for (const testCase of selected) {
    const failedNeed = testCase.needs.find((need) => outcome.get(need) !== 'passed');
    if (failedNeed) {
      outcome.set(testCase.name, 'skipped');
      console.log(`SKIP ${testCase.name}: needs ${failedNeed}, which did not pass`);
      continue;
    }
    const caseStarted = Date.now();
    const lines = [];
    const log = (line) => {
      lines.push(line);
      console.log(`     ${line}`);
    };
    console.log(`---- ${testCase.name}: ${testCase.title}`);
    try {
      await testCase.run(ctx, log);
      outcome.set(testCase.name, 'passed');
      console.log(`PASS ${testCase.name} (${((Date.now() - caseStarted) / 1000).toFixed(1)} s)`);
    } catch (error) {
      outcome.set(testCase.name, 'failed');
      console.log(`FAIL ${testCase.name} (${((Date.now() - caseStarted) / 1000).toFixed(1)} s): ${error.message}`);
      if (current) console.log(`     console of the page (last lines):\n${current.tail(30)}`);
      if (browser.exited) console.log(`     browser stderr:\n${browser.stderrTail.map((l) => `    ${l}`).join('\n')}`);
    }
    if (browser.exited) break;
  }

  clearTimeout(watchdog);
  await browser.close();
  await server.close();
  for (const cleanup of ctx.cleanups.reverse()) await cleanup();
  const count = (what) => [...outcome.values()].filter((v) => v === what).length;
  const failed = selected.length - count('passed') - count('skipped');
  const seconds = ((Date.now() - startedAt) / 1000).toFixed(0);
  if (failed === 0 && count('skipped') === 0 && !options.keepScreens) fs.rmSync(screens, { recursive: true, force: true });
  else console.log(`web test: screenshots in ${screens}`);
  if (ctx.figures.length) console.log(`web test: ${ctx.figures.join(', ')}`);
  console.log(`web test: ran in ${seconds} s`);
  const skipped = count('skipped') ? `, ${count('skipped')} skipped` : '';
  console.log(`web: ${count('passed')} passed, ${failed} failed${skipped}`);
  process.exit(failed || count('skipped') ? 1 : 0);
}

main().catch((error) => {
  console.error(`web test: ${error.stack ?? error.message}`);
  process.exit(1);
});
