// The web target's figures, side by side in one run (the machine is shared and noisy, so the
// frame time is a ratio against the native build measured in the same minute):
//   page weight: kestova.wasm + kestova.js + kestova.data, each gzip-compressed;
//   load time: page load to the game's first frame in headless chromium (median of runs);
//   frame time: the proving ground with the autopilot at 1280x720, in the browser (software
//   WebGL) against the native build under Xvfb (software GL).
// Usage: node bench/web/figures.mjs SITE-DIR NATIVE-EXECUTABLE
// Needs tests/web's node_modules (scripts/web/test.sh installs them).
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const native = resolve(process.argv[3] || join(here, '../../build-tests/app/kestova'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Page weight.
let total = 0;
for (const f of ['kestova.wasm', 'kestova.js', 'kestova.data', 'index.html']) {
  const raw = readFileSync(join(site, f));
  const gz = gzipSync(raw, { level: 9 }).length;
  total += gz;
  console.log(`${f.padEnd(14)} ${(raw.length / 1e6).toFixed(2).padStart(6)} MB, gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB`);
}
console.log(`page weight (gzip): ${(total / 1e6).toFixed(2)} MB (goal: at most 12 MB)`);

const server = spawn('python3', [join(here, '../../scripts/web/serve.py'), site, '0', '--quiet'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((ok) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
    if (m) ok(m[0]);
  });
});
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args });
try {
  // Load time: from navigation start to the first frame, fresh page each time.
  const loads = [];
  for (let i = 0; i < 5; i++) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(base + '?scene=ProvingGround&seed=7');
    await page.waitForFunction(() => window.Module && Module.kestovaFirstFrame, { timeout: 60000, polling: 50 });
    loads.push(await page.evaluate(() => Module.kestovaFirstFrame));
    await page.close();
  }
  console.log(`page load to first frame: median ${(median(loads) / 1000).toFixed(2)} s of ${loads.length} ` +
              `(${loads.map((l) => (l / 1000).toFixed(2)).join(', ')}) (goal: at most 3 s)`);

  // Frame time in the browser: frames counted over a window after warming up.
  const browserFrame = async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(base + '?scene=ProvingGround&autopilot=1&seed=7');
    await page.waitForFunction(() => window.Module && Module.kestovaFrames > 30, { timeout: 120000, polling: 100 });
    const f0 = await page.evaluate(() => [Module.kestovaFrames, performance.now()]);
    await sleep(10000);
    const f1 = await page.evaluate(() => [Module.kestovaFrames, performance.now()]);
    await page.close();
    return (f1[1] - f0[1]) / (f1[0] - f0[0]);
  };
  // Native: two runs of different length under Xvfb, so start-up cancels out.
  const nativeFrame = () => {
    const run = (frames) => {
      const t = process.hrtime.bigint();
      const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', native, '--scene', 'ProvingGround',
                                       '--autopilot', '--seed', '7', '--frames', String(frames)], { encoding: 'utf8' });
      if (r.status !== 0) throw new Error('native run failed: ' + r.stderr);
      return Number(process.hrtime.bigint() - t) / 1e6;
    };
    return (run(400) - run(100)) / 300;
  };
  const ratios = [];
  for (let i = 0; i < 3; i++) {
    const b = await browserFrame();
    const n = nativeFrame();
    ratios.push(b / n);
    console.log(`proving ground frame: browser ${b.toFixed(1)} ms, native ${n.toFixed(1)} ms, ratio ${(b / n).toFixed(2)}`);
  }
  console.log(`frame time browser/native: median ${median(ratios).toFixed(2)}x (goal: at most 1.5x)`);
} finally {
  await browser.close();
  server.kill();
}
