// The game's page in headless Chromium (WebGL2 on SwiftShader): loading it with the
// address's options, reading the trace the page keeps, touching the canvas through the
// DevTools protocol, and every console, page and WebGL error it shows.
import fs from 'node:fs';
import path from 'node:path';
import { chromium, puppeteer, shotsDir } from './env.mjs';

export const kPortrait = { width: 540, height: 960 };
export const kLandscape = { width: 960, height: 540 };
// The game's folders in the page's file system (IndexedDB keeps them).
export const kDataDir = '/home/web_user/.local/share/tilefall';
export const kCacheDir = '/home/web_user/.cache/tilefall';

export async function launch(extraArgs = []) {
  return puppeteer().launch({
    executablePath: chromium,
    headless: true,
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required',
      '--no-sandbox',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      ...extraArgs,
    ],
  });
}

// One line of the trace as an object; a line that is not JSON is kept as its text.
export function parseTrace(text) {
  return text.split('\n').filter((l) => l.trim()).map((l) => {
    try {
      return JSON.parse(l);
    } catch {
      return { ev: 'unparsed', line: l };
    }
  });
}

// Chromium's own reports of a WebGL call it refused.
const kGlConsole = /GL_INVALID|WebGL: |\[\.WebGL-/;

export class GamePage {
  constructor(page, client) {
    this.page = page;
    this.client = client;
    this.errors = [];
    page.on('console', (m) => {
      if (m.type() === 'error' || kGlConsole.test(m.text())) this.errors.push(`console: ${m.text()}`);
    });
    page.on('pageerror', (e) => this.errors.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => this.errors.push(`request failed: ${r.url()}`));
    page.on('response', (r) => {
      if (r.status() >= 400) this.errors.push(`HTTP ${r.status()}: ${r.url()}`);
    });
  }

  // A page of its own profile, so nothing one page stores reaches another (a reload keeps
  // it). `init` runs in the page before any of its scripts.
  static async open(browser, baseUrl, params = {}, viewport = kPortrait, init = undefined) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (init) await page.evaluateOnNewDocument(init);
    await page.setViewport({ deviceScaleFactor: 1, isMobile: true, hasTouch: true, ...viewport });
    const client = await page.createCDPSession();
    const game = new GamePage(page, client);
    game.context = context;
    await game.goto(baseUrl, params);
    return game;
  }

  async goto(baseUrl, params = {}) {
    const query = new URLSearchParams({ trace: '1', ...params }).toString();
    this.url = `${baseUrl}index.html?${query}`;
    await this.page.goto(this.url, { waitUntil: 'load' });
  }

  async reload() {
    await this.page.goto(this.url, { waitUntil: 'load' });
  }

  // The trace so far (empty until the game has started).
  async trace() {
    const text = await this.page.evaluate(() =>
      window.tilefall && window.tilefall.trace ? window.tilefall.trace() : '');
    return parseTrace(text);
  }

  // Polls the trace until `match` finds an event; the event, or an error naming `what`.
  async waitFor(what, match, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const events = await this.trace();
      const found = events.find(match);
      if (found) return found;
      if (this.errors.length) throw new Error(`waiting for ${what}: ${this.errors.join('; ')}`);
      if (Date.now() > end) {
        const tail = events.slice(-5).map((e) => JSON.stringify(e)).join('\n');
        throw new Error(`no ${what} within ${timeoutMs} ms; the trace ends with:\n${tail}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  waitForMenu(timeoutMs) {
    return this.waitFor('"MainMenu" scene', (e) => e.ev === 'scene' && e.name === 'MainMenu', timeoutMs);
  }

  // WebGL's error flag (0 when no call failed since the last check).
  glError() {
    return this.page.evaluate(() => {
      const canvas = document.querySelector('canvas');
      const gl = canvas && canvas.getContext('webgl2');
      return gl ? gl.getError() : -1;
    });
  }

  // Touch points are {x, y, id} in CSS pixels of the viewport. touchStart and touchMove
  // list every finger down; touchEnd lists the fingers that lift ([]: all of them).
  async touch(type, points) {
    await this.client.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(x, y) {
    await this.touch('touchStart', [{ x, y, id: 0 }]);
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    await this.touch('touchEnd', []);
  }

  async viewportSize() {
    return this.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  }

  async screenshot(name) {
    fs.mkdirSync(shotsDir, { recursive: true });
    const file = path.join(shotsDir, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  async close() {
    await this.context.close();
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
