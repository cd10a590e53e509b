// The web target's browser tests: the built site served on 127.0.0.1, Debian's chromium in
// headless mode with software WebGL, driven by puppeteer-core.
// Usage: node run.mjs SITE-DIR [name-filter]
// Environment: CHROMIUM (default /usr/bin/chromium), KESTOVA_NATIVE (the desktop executable,
// to compare error lines with).
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const filter = process.argv[3] || '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const native = process.env.KESTOVA_NATIVE || '';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The server picks a free port and says which.
function serve() {
  const server = spawn('python3', [join(here, '../../scripts/web/serve.py'), site, '0', '--quiet'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok, fail) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) ok({ server, base: m[0] });
    });
    server.on('exit', (code) => fail(new Error('server exited ' + code)));
  });
}

async function launch(userDataDir) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                // As a browser on a phone or desktop: no sound before the player's first gesture.
                '--autoplay-policy=user-gesture-required'];
  // Root (CI containers) cannot use chromium's sandbox; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir,
                            protocolTimeout: 240000 });
}

// A page whose console lines are kept, with waits on them and on the game's frame count.
const openPages = [];
async function open(browser, base, query, options = {}) {
  const page = await browser.newPage();
  openPages.push(page);
  if (options.phone) {
    await page.emulate({ userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
                         viewport: { width: 844, height: 390, deviceScaleFactor: options.dpr || 3,
                                     isMobile: true, hasTouch: true, isLandscape: true } });
  } else {
    await page.setViewport({ width: 960, height: 540 });
  }
  const game = { page, lines: [] };
  page.on('console', (m) => game.lines.push(m.text()));
  page.on('pageerror', (e) => game.lines.push('pageerror: ' + e.message));
  game.waitLine = async (re, ms = 60000) => {
    const end = Date.now() + ms;
    for (;;) {
      const hit = game.lines.find((l) => re.test(l));
      if (hit) return hit;
      if (Date.now() > end) throw new Error('no console line ' + re + '; last lines:\n  ' + game.lines.slice(-8).join('\n  '));
      await sleep(100);
    }
  };
  game.frames = () => page.evaluate(() => (window.Module && Module.kestovaFrames) || 0);
  game.waitFrames = async (n, ms = 90000) => {
    const end = Date.now() + ms;
    while ((await game.frames()) < n) {
      if (Date.now() > end) throw new Error('the game drew ' + (await game.frames()) + ' of ' + n + ' frames');
      await sleep(100);
    }
  };
  // Telemetry rows printed to the console: t,x,y,z,speed_kmh,velocity_angle,gear,rpm,steer,...
  game.telemetry = () => game.lines.filter((l) => /^-?[\d.]+(,-?[\d.e+-]+){10,}$/.test(l))
    .map((l) => { const v = l.split(',').map(Number); return { t: v[0], x: v[1], z: v[3], speed: v[4], steer: v[8] }; });
  game.waitSynced = () => page.waitForFunction(
    () => Module.kestovaSync && Module.kestovaSync.state === 0 && Module.kestovaSync.done > 0,
    { timeout: 60000, polling: 100 });
  await page.goto(base + (query ? '?' + query : ''));
  return game;
}

// Pixels of a screenshot, decoded by the page's own 2D canvas.
async function pixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, png);
}
const at = (img, x, y) => {
  const i = (Math.floor(y) * img.width + Math.floor(x)) * 4;
  return { r: img.data[i], g: img.data[i + 1], b: img.data[i + 2] };
};
const differs = (a, b) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b);

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Stored settings changed through the page's file system and synced: the next page load of
// this browser profile starts with them.
async function changeSettings(browser, base, change) {
  const game = await open(browser, base, 'headless=1&scene=ProvingGround&seed=7');
  await game.waitFrames(2);
  await game.waitSynced();
  await game.page.evaluate((change) => new Promise((ok, fail) => {
    const path = '/data/settings.json';
    const settings = JSON.parse(FS.readFile(path, { encoding: 'utf8' }));
    Object.assign(settings.int, change);
    FS.writeFile(path, JSON.stringify(settings));
    FS.syncfs(false, (err) => (err ? fail(err) : ok()));
  }), change);
  await game.page.close();
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('bad options show the game\'s one-line error on the page and in the console, and nothing starts', async (ctx) => {
  const cases = [
    // query, the native arguments with the same meaning (null: the page's own check)
    ['car=nope', ['--car', 'nope']],
    ['scene=nowhere', ['--scene', 'nowhere']],
    ['frames=abc', ['--frames', 'abc']],
    ['seed=-1', ['--seed', '-1']],
    ['autopilot=yes', null],
  ];
  for (const [query, args] of cases) {
    const game = await open(ctx.browser, ctx.base, query);
    const line = await game.waitLine(/^kestova: /, 30000);
    if (args && native) {
      const run = spawnSync(native, ['--headless', ...args], { encoding: 'utf8' });
      check(run.status !== 0, 'native run accepted ' + args.join(' '));
      check(run.stderr.trim().split('\n').pop() === line,
            `page says "${line}", desktop says "${run.stderr.trim()}"`);
    }
    const shown = await game.page.$eval('#error', (e) => (e.hidden ? '' : e.textContent));
    check(shown === line, `page shows "${shown}" for ${query}, console "${line}"`);
    await sleep(500);
    check((await game.frames()) === 0, query + ': the game ran frames');
    await game.page.close();
  }
});

test('the demo race runs to its summary line in the console', async (ctx) => {
  const game = await open(ctx.browser, ctx.base, 'demo=1&seed=7');
  const summary = await game.waitLine(/^Demo race on Test Track with .* finished in [\d.]+ s/, 240000);
  await game.waitLine(/^Ran scene test_track: /, 10000);
  ctx.note(summary);
  await game.page.close();
});

test('the proving ground with the autopilot shows the car on the ground under the sky; audio starts on the first tap', async (ctx) => {
  const game = await open(ctx.browser, ctx.base, 'scene=ProvingGround&autopilot=1&seed=7');
  await game.waitFrames(2);
  const audio = () => game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  check(await game.page.$eval('#tap', (e) => !e.hidden), '"Tap to start" is not shown');
  // A browser that holds sound until a gesture says 'suspended' here; headless chromium may let
  // it run at once. Either way it must run after the tap.
  const before = await audio();
  check(before === 'suspended' || before === 'running', 'no Web Audio context: ' + before);
  ctx.note('audio before the first tap: ' + before);
  await game.page.mouse.click(100, 100);
  await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 10000, polling: 100 });
  check(await game.page.$eval('#tap', (e) => e.hidden), '"Tap to start" stays after the tap');
  // Enough frames for the autopilot to have thrown the car about (software WebGL can be slow).
  await game.waitFrames(40, 240000);
  const img = await pixels(game.page);
  const sky = at(img, img.width / 2, 4);
  check(sky.b > sky.r + 20, 'no sky at the top: ' + JSON.stringify(sky));
  const ground = at(img, 8, img.height - 8);
  check(Math.abs(ground.r - ground.b) < 40 && ground.r + ground.g + ground.b > 60,
        'no grey ground at the bottom-left: ' + JSON.stringify(ground));
  // The chase camera has the car in the lower middle: much of it is not ground.
  let car = 0, total = 0;
  for (let y = img.height * 0.55; y < img.height * 0.95; y += 4) {
    for (let x = img.width * 0.38; x < img.width * 0.62; x += 4) {
      total++;
      if (differs(at(img, x, y), ground) > 90) car++;
    }
  }
  check(car > total * 0.15, `car pixels ${car} of ${total}`);
  await game.page.screenshot({ path: join(ctx.out, 'proving_ground.png') });
  await game.page.close();
});

test('every track of the list opens and runs with the autopilot', async (ctx) => {
  const list = await open(ctx.browser, ctx.base, 'list=1');
  await list.waitLine(/^tracks:$/, 30000);
  await sleep(1000);  // the list is printed at once; main returns after it
  const from = list.lines.indexOf('tracks:');
  const tracks = list.lines.slice(from + 1).map((l) => /^  (\S+)\s/.exec(l)).filter(Boolean).map((m) => m[1]);
  await list.page.close();
  check(from >= 0 && tracks.length > 0, 'no tracks listed');
  for (const id of tracks) {
    const game = await open(ctx.browser, ctx.base, `scene=${id}&autopilot=1&frames=30&seed=7`);
    await game.waitLine(new RegExp(`^Ran scene ${id}: 30 frames`), 120000);
    const errors = game.lines.filter((l) => /^\[error\]|^pageerror|GL_INVALID/.test(l));
    check(errors.length === 0, id + ': ' + errors.slice(0, 3).join('; '));
    await game.page.screenshot({ path: join(ctx.out, `track_${id}.png`) });
    await game.page.close();
  }
  ctx.note('tracks: ' + tracks.join(', '));
});

// Where the gas pedal is on a phone: the right-hand edge, a thumb's size from the bottom (the
// touch controls' layout, in the page's CSS pixels).
function gasPedal(viewport) {
  const u = Math.min(viewport.width, viewport.height) / 7;
  return { x: viewport.width - 1.6 * u + 0.65 * u, y: viewport.height - (0.35 * u + 0.8 * u) };
}

test('on a phone the on-screen controls show and holding the gas pedal moves the car', async (ctx) => {
  const game = await open(ctx.browser, ctx.base, 'scene=ProvingGround&telemetry=1&seed=7', { phone: true });
  await game.waitFrames(5);
  const size = await game.page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  check(size.w === 844 * 3 && size.h === 390 * 3, 'canvas is not at the pixel ratio: ' + JSON.stringify(size));
  await game.page.touchscreen.touchStart(20, 20);  // the first tap
  await game.page.touchscreen.touchEnd();
  await sleep(1500);
  const still = game.telemetry();
  const img = await pixels(game.page);
  await game.page.screenshot({ path: join(ctx.out, 'phone_controls.png') });
  const pedal = gasPedal({ width: 844, height: 390 });
  const onPedal = at(img, pedal.x * 3, pedal.y * 3);
  const beside = at(img, (pedal.x - 150) * 3, pedal.y * 3);
  check(differs(onPedal, beside) > 30, 'no gas pedal drawn: ' + JSON.stringify([onPedal, beside]));
  await game.page.touchscreen.touchStart(pedal.x, pedal.y);
  const start = game.telemetry().length;
  const end = Date.now() + 60000;
  let fastest = 0;
  while (Date.now() < end && fastest < 15) {
    await sleep(500);
    fastest = Math.max(0, ...game.telemetry().slice(start).map((r) => r.speed));
  }
  await game.page.touchscreen.touchEnd();
  check(still.length > 0, 'no telemetry before the touch');
  check(Math.max(...still.map((r) => r.speed)) < 3, 'the car moved before the touch');
  check(fastest >= 15, 'holding the gas pedal reached only ' + fastest + ' km/h');
  ctx.note('top speed with the pedal held: ' + fastest.toFixed(1) + ' km/h');
  await game.page.close();
});

test('under the tilt scheme the device\'s motion steers the car', async (ctx) => {
  // The scheme is a setting: written into the stored settings, then the page is loaded again.
  await changeSettings(ctx.browser, ctx.base, { Control: 2 });
  const game = await open(ctx.browser, ctx.base, 'scene=ProvingGround&telemetry=1&seed=7', { phone: true });
  await game.waitFrames(5);
  // Tilt as a player would: the right-hand edge of the screen goes down by `degrees`.
  const tilt = (degrees) => game.page.evaluate((deg) => {
    const a = ((screen.orientation && screen.orientation.angle) || 0) * Math.PI / 180;
    const sx = Math.sin(deg * Math.PI / 180), sz = -Math.cos(deg * Math.PI / 180);
    const ux = sx * Math.cos(a), uy = -sx * Math.sin(a);  // back to the device's own axes
    clearInterval(window.tiltTimer);
    window.tiltTimer = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: -ux * 9.81, y: -uy * 9.81, z: -sz * 9.81 }, interval: 16 })), 30);
  }, degrees);
  const pedal = gasPedal({ width: 844, height: 390 });
  await game.page.touchscreen.touchStart(pedal.x, pedal.y);
  const steering = async (degrees) => {
    await tilt(degrees);
    await sleep(1500);
    const from = game.telemetry().length;
    await sleep(2500);
    const rows = game.telemetry().slice(from);
    check(rows.length > 0, 'no telemetry rows');
    return rows.reduce((s, r) => s + r.steer, 0) / rows.length;
  };
  const right = await steering(40);
  const left = await steering(-40);
  await game.page.touchscreen.touchEnd();
  await game.page.close();
  await changeSettings(ctx.browser, ctx.base, { Control: 0 });
  // Steering in degrees of the front wheels, positive to the right.
  check(right > 10, 'tilted right, mean steer ' + right);
  check(left < -10, 'tilted left, mean steer ' + left);
  ctx.note(`mean steer tilted right ${right.toFixed(2)}, left ${left.toFixed(2)}`);
});

test('a profile saved in one page load is read back after a reload; a corrupt one is kept aside', async (ctx) => {
  const game = await open(ctx.browser, ctx.base, 'scene=ProvingGround&seed=7');
  await game.waitFrames(5);
  await game.waitSynced();
  // The signed-out profile lives in a folder named after the device id.
  const saved = await game.page.evaluate(() => {
    const id = FS.readFile('/data/device-id', { encoding: 'utf8' }).trim();
    const found = [];
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else if (name === 'profile.ktvr') found.push(path);
      }
    })('/data');
    const profile = found.find((p) => p.includes('/' + id + '/')) || '';
    return { id, profile, size: profile ? FS.stat(profile).size : 0, found };
  });
  check(saved.profile, 'no profile in a folder named after the device id: ' + JSON.stringify(saved.found));
  check(saved.size > 0, 'no profile written');
  await game.page.reload();
  await game.waitFrames(5);
  let loaded = await game.page.evaluate(() => Module.kestovaLoadedFiles);
  check(loaded[saved.profile] === saved.size, 'the profile was not in storage after the reload: ' + JSON.stringify(loaded));
  const id = await game.page.evaluate(() => FS.readFile('/data/device-id', { encoding: 'utf8' }).trim());
  check(id === saved.id, 'a new device id after the reload');

  // Damage the stored profile; the next start keeps it aside and starts a fresh one.
  await game.waitSynced();
  await game.page.evaluate((path) => new Promise((ok, fail) => {
    FS.writeFile(path, 'this is not a profile');
    FS.syncfs(false, (err) => (err ? fail(err) : ok()));
  }), saved.profile);
  game.lines.length = 0;
  await game.page.reload();
  const kept = await game.waitLine(/Invalid savefile header|Unreadable profile/, 30000);
  await game.waitFrames(5);
  await game.waitSynced();
  await game.page.reload();
  await game.waitFrames(2);
  loaded = await game.page.evaluate(() => Module.kestovaLoadedFiles);
  const aside = Object.keys(loaded).filter((p) => p.startsWith(saved.profile + '.bad-'));
  check(aside.length === 1 && loaded[aside[0]] === 'this is not a profile'.length,
        'the damaged profile was not kept in storage: ' + JSON.stringify(loaded));
  check(loaded[saved.profile] > 0, 'no fresh profile next to the kept one');
  ctx.note(kept.replace(/^\[\w+\] /, ''));
  await game.page.close();
});

const out = process.env.KESTOVA_WEB_OUT || mkdtempSync(join(tmpdir(), 'kestova-web-out-'));
mkdirSync(out, { recursive: true });
const profileDir = mkdtempSync(join(tmpdir(), 'kestova-web-profile-'));
const { server, base } = await serve();
const browser = await launch(profileDir);
let failed = 0;
try {
  // Software WebGL on a small machine: quality "High" (no multisampling, the low shadow map)
  // keeps the frames coming; every program still draws.
  await changeSettings(browser, base, { Quality: 3 });
  for (const t of tests) {
    if (filter && !t.name.includes(filter)) continue;
    const started = Date.now();
    const notes = [];
    try {
      await t.fn({ browser, base, out, note: (n) => notes.push(n) });
      console.log(`PASS ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}: ${e.message}`);
    }
    for (const n of notes) console.log('     ' + n);
    // A failed test leaves its pages open; they would slow the next ones down.
    for (const p of openPages.splice(0)) if (!p.isClosed()) await p.close();
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(profileDir, { recursive: true, force: true });
}
console.log(failed ? `${failed} browser test(s) failed` : 'all browser tests passed' + ` (screenshots in ${out})`);
process.exit(failed ? 1 : 0);
