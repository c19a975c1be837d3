// The browser build's figures in headless Chromium (WebGL2 on SwiftShader), medians over
// a few runs: page load to the first "MainMenu" frame with nothing stored and with the art
// cache stored, the download gzipped, a level-40 bot match at 540x960 (frame times, the
// engine's own time per frame against the native build's on the same seed) and the peak
// wasm heap. Targets are shown beside the figures, never asserted.
//   node bench/web/bench.mjs [--runs N] [--seed S] [--native build/src/app/tilefall]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { pageDir, repoDir, webDir } from '../../tests/web/lib/env.mjs';
import { GamePage, kCacheDir, kPortrait, launch, sleep } from '../../tests/web/lib/game_page.mjs';
import { serve } from '../../tests/web/lib/server.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('--runs', '3'));
const seed = option('--seed', '40');
const native = path.resolve(option('--native', path.join(repoDir, 'build/src/app/tilefall')));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)] : NaN;
};

// In the page before its scripts: the moment of the first frame drawn after the "MainMenu"
// scene, each main-loop iteration's duration and each display frame's gap.
function watchFrames() {
  window.bench = { menuAt: null, work: [], gaps: [] };
  let last = null;
  const tick = (now) => {
    if (last !== null) window.bench.gaps.push(now - last);
    last = now;
    if (window.bench.menuAt === null && window.tilefall?.trace?.().includes('"name":"MainMenu"')) {
      window.bench.menuAt = now;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  let start = 0;
  window.Module = window.Module || {};
  window.Module.preMainLoop = () => { start = performance.now(); };
  window.Module.postMainLoop = () => { window.bench.work.push(performance.now() - start); };
}

async function waitFor(page, fn, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  while (!(await page.evaluate(fn))) {
    if (Date.now() > end) throw new Error(`no ${what} within ${timeoutMs} ms`);
    await sleep(50);
  }
}

// Page load to the first "MainMenu" frame, in a fresh profile, then again once the art
// cache has reached the browser's storage; and what the first load fetched.
async function loadTimes(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ ...kPortrait, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument(watchFrames);
    const fetched = [];
    page.on('response', (r) => fetched.push(new URL(r.url()).pathname));
    const once = async () => {
      await page.goto(`${url}index.html?trace=1`, { waitUntil: 'load' });
      await waitFor(page, () => window.bench.menuAt !== null, 30000, 'menu');
      return page.evaluate(() => window.bench.menuAt);
    };
    const cold = await once();
    const files = [...new Set(fetched)];
    await waitFor(page, `window.tilefall.readFile('${kCacheDir}/art-library.bin') !== null`, 30000, 'art cache');
    await sleep(2000);  // past the second a write takes to reach the storage
    const warm = await once();
    return { cold, warm, files };
  } finally {
    await context.close();
  }
}

function downloadSizes(root, files) {
  const rows = [];
  for (const f of files) {
    const file = path.join(root, decodeURIComponent(f).replace(/^\/+/, '') || 'index.html');
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    rows.push({ file: path.basename(file), raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

// A level-40 match driven by the casual bot in the window the page draws.
async function drawnMatch(browser, url) {
  const game = await GamePage.open(browser, url, { seed, level: '40', bot: 'casual' }, kPortrait, watchFrames);
  try {
    await game.waitForMenu(30000);
    await game.tap(kPortrait.width / 2, kPortrait.height * 0.6);
    await game.waitFor('the tap', (e) => e.ev === 'tap', 5000);
    await game.page.evaluate(() => { window.bench.work = []; window.bench.gaps = []; });
    await game.waitFor('the match end', (e) => e.ev === 'win' || e.ev === 'lose', 300000);
    const b = await game.page.evaluate(() => window.bench);
    const heap = await game.page.evaluate(() => window.tilefall.heapBytes());
    return { work: b.work, gaps: b.gaps, heap, errors: game.errors };
  } finally {
    await game.close();
  }
}

// The engine's frames of a headless run of the same match: in the page, then natively.
async function engineFrames(browser, url) {
  const game = await GamePage.open(browser, url,
    { seed, level: '40', bot: 'casual', headless: '1', matches: '1', frametimes: '1' }, kPortrait);
  try {
    await game.waitFor('the match end', (e) => e.ev === 'win' || e.ev === 'lose', 300000);
    await sleep(1500);
    const text = await game.page.evaluate(() => window.tilefall.frameTimes());
    return text.trim().split('\n').map(Number);
  } finally {
    await game.close();
  }
}

function nativeFrames() {
  if (!fs.existsSync(native)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tilefall-bench-'));
  try {
    const times = path.join(dir, 'frames.txt');
    execFileSync(native, ['--headless', '--data-dir', path.join(dir, 'data'), '--seed', seed, '--level', '40',
      '--bot', 'casual', '--matches', '1', '--frame-times', times], { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    return fs.readFileSync(times, 'utf8').trim().split('\n').map(Number);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The mean engine frame once the art is made and the match runs: past the first 10 s of
// frames (a page without threads makes its art between frames, a desktop on workers). A
// mean, since a page without cross-origin isolation reads its clock in 0.1 ms steps.
const kSkipFrames = 600;
const matchMean = (frames) => {
  const xs = frames.slice(kSkipFrames);
  return xs.reduce((a, x) => a + x, 0) / xs.length;
};

const server = await serve(pageDir());
const browser = await launch();
const results = { loads: [], matches: [], web: [], native: [] };
try {
  for (let i = 0; i < runs; ++i) {
    results.loads.push(await loadTimes(browser, server.url));
    results.matches.push(await drawnMatch(browser, server.url));
    results.web.push(matchMean(await engineFrames(browser, server.url)));
    const n = nativeFrames();
    if (n) results.native.push(matchMean(n));
  }
} finally {
  await browser.close();
  await server.close();
}

const sizes = downloadSizes(pageDir(), results.loads[0].files);
const gzipTotal = sizes.reduce((a, r) => a + r.gzip, 0);
const mb = (b) => (b / 1e6).toFixed(2);
const cold = median(results.loads.map((l) => l.cold));
const warm = median(results.loads.map((l) => l.warm));
const workP99 = median(results.matches.map((m) => quantile(m.work, 0.99)));
const gapP99 = median(results.matches.map((m) => quantile(m.gaps, 0.99)));
const gapP50 = median(results.matches.map((m) => quantile(m.gaps, 0.5)));
const frames = median(results.matches.map((m) => m.work.length));
const heap = Math.max(...results.matches.map((m) => m.heap));
const web = median(results.web);
const nat = median(results.native);
const line = (what, value, target) => console.log(`${what.padEnd(58)} ${value.padStart(10)}   ${target}`);
console.log(`tilefall web benchmark: ${runs} runs, seed ${seed}, medians`);
line('page load to the first "MainMenu" frame, nothing stored', `${cold.toFixed(0)} ms`, 'target <= 3000 ms');
line('page load to the first "MainMenu" frame, art cache stored', `${warm.toFixed(0)} ms`, 'target <= 1500 ms');
for (const r of sizes) line(`  ${r.file}: ${mb(r.raw)} MB raw, gzipped`, `${mb(r.gzip)} MB`, '');
line('download, gzipped in all', `${mb(gzipTotal)} MB`, 'target <= 3 MB');
line('level-40 match, 540x960: main-loop iteration p99', `${workP99.toFixed(2)} ms`, 'target <= 16.7 ms');
line('level-40 match, 540x960: display frame gap p99', `${gapP99.toFixed(2)} ms`, '');
line('level-40 match, 540x960: display frame gap median', `${gapP50.toFixed(2)} ms`, '');
line('level-40 match, 540x960: frames drawn', `${frames.toFixed(0)}`, '');
line('engine frame in the match (headless, mean), web', `${(web / 1000).toFixed(3)} ms`, '');
line('engine frame in the match (headless, mean), native', Number.isFinite(nat) ? `${(nat / 1000).toFixed(3)} ms` : 'no build', '');
if (Number.isFinite(nat)) line('web over native', `${(web / nat).toFixed(2)}x`, 'target <= 2.5x');
line('peak wasm heap', `${mb(heap)} MB`, 'target <= 256 MB');
const errors = results.matches.flatMap((m) => m.errors);
if (errors.length) console.log(`page errors: ${errors.join('; ')}`);
fs.writeFileSync(path.join(webDir, 'bench.json'), JSON.stringify({ cold, warm, sizes, gzipTotal, workP99, gapP99, web, native: nat, heap }, null, 2));
