// A quick look at the browser build: serves build-web/, opens the page in Debian's chromium,
// waits for the menu, lets the casual bot play a seeded match to its end and fails on any
// console error or page error. Screenshots go to SHOTS (default build-web/shots).
//   node tests/web/smoke.mjs [QUERY]      e.g. "bot=casual&seed=1"
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { puppeteer } from './lib/env.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const build = process.env.TILEFALL_WEB_BUILD || join(root, 'build-web');
const shots = process.env.SHOTS || join(build, 'shots');
const query = process.argv[2] || 'bot=casual&seed=1';
const kMenuTimeoutMs = 20000;
const kMatchTimeoutMs = 180000;
mkdirSync(shots, { recursive: true });

function serve() {
  const server = spawn('python3', [join(root, 'scripts/lib/web_serve.py'), build, '0']);
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const match = /http:\/\/[^\s]+/.exec(String(chunk));
      if (match) resolve({ server, url: match[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// The addresses the remote configuration is fetched from: an answer, one too slow, one
// too large and a redirect. Another port: the page fetches them across origins.
async function fetchTarget() {
  const server = createServer((request, response) => {
    const cors = { 'Access-Control-Allow-Origin': '*', 'Cross-Origin-Resource-Policy': 'cross-origin' };
    if (request.url === '/config') {
      response.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
      response.end('{"time_interval_inter": 31}');
    } else if (request.url === '/slow') {
      response.writeHead(200, cors);
      const timer = setTimeout(() => response.end('{}'), 8000);
      response.on('close', () => clearTimeout(timer));
    } else if (request.url === '/large') {
      response.writeHead(200, cors);
      response.end('{"pad": "' + 'x'.repeat(1 << 20) + '"}');
    } else {
      response.writeHead(302, { ...cors, Location: '/config' });
      response.end();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { server, url: `http://127.0.0.1:${server.address().port}` };
}

const problems = [];
const errors = []; // the page's own: any of them fails the run
const { server, url } = await serve();
const browser = await puppeteer().launch({
  executablePath: '/usr/bin/chromium',
  headless: 'new',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--autoplay-policy=no-user-gesture-required'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on('console', (m) => {
    if (process.env.VERBOSE) console.log(`[${m.type()}] ${m.text()}`);
    // WebGL reports a refused draw as a warning: it fails the run all the same.
    if (m.type() === 'error' || /GL_INVALID|WebGL: INVALID/.test(m.text())) {
      errors.push(`console: ${m.text()}`);
    }
  });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  const started = Date.now();
  await page.goto(`${url}?${query}&trace=1`);
  const trace = () => page.evaluate(() => (window.Module && Module.tilefallTrace ? Module.tilefallTrace() : ''));
  const waitFor = async (pattern, timeoutMs) => {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (errors.length) return false;
      if (pattern.test(await trace())) return true;
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  };
  const menu = /"ev":"scene","name":"MainMenu"/;
  if (!(await waitFor(menu, kMenuTimeoutMs))) {
    problems.push('no "MainMenu" scene');
  } else {
    console.log(`menu after ${Date.now() - started} ms`);
    await page.screenshot({ path: join(shots, 'menu.png') });
    // A person's tap starts the match (and the sound); the bot steers from there.
    await page.mouse.click(270, 740);
    if (await waitFor(/"ev":"tap"/, kMenuTimeoutMs)) {
      const frames = () => page.evaluate(() => Browser.mainLoop.currentFrameNumber);
      const [first, t0] = [await frames(), Date.now()];
      await new Promise((r) => setTimeout(r, 2500));
      console.log(`match: ${(((await frames()) - first) * 1000 / (Date.now() - t0)).toFixed(1)} frames/s`);
      await page.screenshot({ path: join(shots, 'match.png') });
    } else {
      problems.push('the tap did not start a match');
    }
    const end = /"ev":"panel","name":"Level(Complete|Failed)","shown":true/;
    if (await waitFor(end, kMatchTimeoutMs)) {
      await new Promise((r) => setTimeout(r, 500));
      await page.screenshot({ path: join(shots, 'end.png') });
    } else {
      problems.push('the match did not reach its end panel');
    }
    const lines = (await trace()).trim().split('\n');
    const levelBefore = lines.filter((l) => l.includes('"ev":"level"')).pop();
    console.log(`trace: ${lines.length} lines; level: ${levelBefore}`);
    // What was stored reaches IndexedDB within a second and outlasts a reload.
    await new Promise((r) => setTimeout(r, 1500));
    await page.reload();
    if (!(await waitFor(menu, kMenuTimeoutMs))) problems.push('no "MainMenu" after a reload');
    const stored = (await trace()).split('\n').filter((l) => l.includes('"ev":"level"')).pop();
    // The level the menu shows next: the last "Level" written, else the one played.
    const written = lines.filter((l) => l.includes('"key":"Level"')).pop();
    const expected = written ? /"value":(\d+)/.exec(written)[1] : /"level":(\d+)/.exec(levelBefore)[1];
    console.log(`stored: ${written}; after the reload: ${stored}`);
    if (/"level":(\d+)/.exec(stored ?? '')?.[1] !== expected) {
      problems.push(`the stored level was lost: ${stored}`);
    }
  }

  // A browser that refuses storage: the game runs and the menu says progress is not saved.
  const refused = await browser.newPage();
  await refused.setViewport({ width: 540, height: 960 });
  refused.on('pageerror', (e) => errors.push(`page without storage: ${e.message}`));
  await refused.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined });
  });
  await refused.goto(`${url}?seed=1&trace=1`);
  const refusedTrace = () => refused.evaluate(() => (window.Module && Module.tilefallTrace ? Module.tilefallTrace() : ''));
  let shown = '';
  for (const end = Date.now() + kMenuTimeoutMs; Date.now() < end && !/"name":"MainMenu"/.test(shown);) {
    await new Promise((r) => setTimeout(r, 100));
    shown = await refusedTrace();
  }
  await new Promise((r) => setTimeout(r, 500));
  await refused.screenshot({ path: join(shots, 'menu-no-storage.png') });
  if (!/"name":"MainMenu"/.test(shown)) problems.push('no "MainMenu" without storage');
  if (!/keeps no storage/.test(shown)) problems.push('without storage the game did not say so');

  // The browser's fetch keeps the bounds of the desktop's: 5 s, 1 MiB, no redirect followed.
  const fetchCases = [
    { path: '/config', want: /"what":"fetched","status":"success"/ },
    { path: '/slow', want: /the fetch failed: no answer in time/ },
    { path: '/large', want: /the fetch failed: the body is larger than 1048576 bytes/ },
    { path: '/moved', want: /the fetch failed: a redirect, not followed/ },
  ];
  const target = await fetchTarget();
  try {
    for (const c of fetchCases) {
      // A context of its own: nothing stored by an earlier case (a recent fetch) holds it back.
      const context = await browser.createBrowserContext();
      const p = await context.newPage();
      p.on('pageerror', (e) => errors.push(`fetch ${c.path}: ${e.message}`));
      await p.goto(`${url}?seed=1&trace=1&remote-config=${target.url}${c.path}`);
      let text = '';
      for (const end = Date.now() + 15000; Date.now() < end && !c.want.test(text);) {
        await new Promise((r) => setTimeout(r, 200));
        text = await p.evaluate(() => (window.Module && Module.tilefallTrace ? Module.tilefallTrace() : ''));
      }
      if (!c.want.test(text)) problems.push(`fetch ${c.path}: no ${c.want}`);
      await context.close();
    }
  } finally {
    target.server.close();
  }
} finally {
  await browser.close();
  server.kill();
}
problems.push(...errors);
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log('web smoke: passed');
