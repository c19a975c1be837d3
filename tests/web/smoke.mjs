// A quick look at the browser build: serves build-web/, opens the page in Debian's chromium,
// waits for the menu, lets the casual bot play a seeded match to its end and fails on any
// console error or page error. Screenshots go to SHOTS (default build-web/shots).
//   node tests/web/smoke.mjs [QUERY]      e.g. "bot=casual&seed=1"
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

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

const problems = [];
const { server, url } = await serve();
const browser = await puppeteer.launch({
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
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page: ${e.message}`));
  const started = Date.now();
  await page.goto(`${url}?${query}&trace=1`);
  const trace = () => page.evaluate(() => (window.Module && Module.tilefallTrace ? Module.tilefallTrace() : ''));
  const waitFor = async (pattern, timeoutMs) => {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (problems.length) return false;
      if (pattern.test(await trace())) return true;
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  };
  if (!(await waitFor(/"ev":"scene","name":"MainMenu"/, kMenuTimeoutMs))) {
    problems.push('no "MainMenu" scene');
  } else {
    console.log(`menu after ${Date.now() - started} ms`);
    await page.screenshot({ path: join(shots, 'menu.png') });
    if (await waitFor(/"ev":"countdown"/, kMenuTimeoutMs)) {
      await new Promise((r) => setTimeout(r, 3000));
      await page.screenshot({ path: join(shots, 'match.png') });
    }
    if (!(await waitFor(/"ev":"(win|lose)"/, kMatchTimeoutMs))) problems.push('the match did not end');
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: join(shots, 'end.png') });
    const lines = (await trace()).trim().split('\n');
    console.log(`trace: ${lines.length} lines; last: ${lines[lines.length - 1]}`);
  }
} finally {
  await browser.close();
  server.kill();
}
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log('web smoke: passed');
