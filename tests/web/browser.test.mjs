// The browser build in headless Chromium, as a phone and a desktop browser open it: the
// page's own parts, touch, keys and a gamepad, the page hidden, a bot's match to its end
// panel, what a reload keeps, and the same trace for the same seed. Any console, page or
// WebGL error fails the test that met it. Run by scripts/web-test.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pageDir } from './lib/env.mjs';
import { GamePage, kDataDir, kLandscape, kPortrait, launch, sleep } from './lib/game_page.mjs';
import { serve } from './lib/server.mjs';

let server;
let browser;
before(async () => {
  server = await serve(pageDir());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Opens a page, runs `body` with it, then fails on any error the page showed.
async function withPage(params, viewport, body, init) {
  const game = await GamePage.open(browser, server.url, params, viewport, init);
  try {
    await body(game);
    assert.equal(await game.glError(), 0, 'WebGL error flag set');
    assert.deepEqual(game.errors, [], 'the page reported errors');
  } finally {
    await game.close();
  }
}

const isScene = (name) => (e) => e.ev === 'scene' && e.name === name;
const isPress = (button) => (e) => e.ev === 'press' && e.button === button;
const playerDied = (e) => e.ev === 'death' && e.who === 'player';
const firstIndex = (events, match) => {
  const i = events.findIndex(match);
  return i < 0 ? Infinity : i;
};

describe("a phone's page", () => {
  it('has its title, theme colour, icon and a web app manifest', async () => {
    await withPage({}, kPortrait, async (game) => {
      const head = await game.page.evaluate(() => ({
        title: document.title,
        theme: document.querySelector('meta[name="theme-color"]')?.content,
        viewport: document.querySelector('meta[name="viewport"]')?.content,
        manifest: document.querySelector('link[rel="manifest"]')?.href,
        icon: document.querySelector('link[rel="icon"]')?.href,
        touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.href,
      }));
      assert.equal(head.title, 'tilefall');
      assert.match(head.theme ?? '', /^#[0-9a-f]{6}$/i);
      assert.match(head.viewport ?? '', /width=device-width/);
      assert.ok(head.manifest, 'no manifest link');
      const manifest = await (await fetch(head.manifest)).json();
      assert.equal(manifest.name, 'tilefall');
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.theme_color?.toLowerCase(), head.theme.toLowerCase());
      const sizes = manifest.icons.map((i) => i.sizes);
      for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), `no ${size} icon`);
      for (const href of [head.icon, head.touchIcon, ...manifest.icons.map((i) => new URL(i.src, head.manifest).href)]) {
        const reply = await fetch(href);
        assert.equal(reply.status, 200, href);
        const bytes = Buffer.from(await reply.arrayBuffer());
        assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${href} is no PNG`);
      }
      await game.waitForMenu(20000);
    });
  });

  // The canvas covers the viewport in drawable pixels, and follows it when it turns.
  const shapes = [
    { name: 'portrait', first: kPortrait, then: kLandscape },
    { name: 'landscape', first: kLandscape, then: kPortrait },
    { name: 'a tall phone', first: { width: 390, height: 844 }, then: { width: 844, height: 390 } },
  ];
  for (const shape of shapes) {
    it(`fills the viewport in ${shape.name} and after turning`, async () => {
      await withPage({}, shape.first, async (game) => {
        await game.waitForMenu(20000);
        const covers = async (size) => {
          await sleep(300);
          const c = await game.page.evaluate(() => {
            const canvas = document.querySelector('canvas');
            const r = canvas.getBoundingClientRect();
            return { x: r.x, y: r.y, w: r.width, h: r.height, pw: canvas.width, ph: canvas.height };
          });
          assert.deepEqual(c, { x: 0, y: 0, w: size.width, h: size.height, pw: size.width, ph: size.height },
            `canvas at ${size.width}x${size.height}`);
        };
        await covers(shape.first);
        await game.screenshot(`menu-${shape.first.width}x${shape.first.height}`);
        await game.page.setViewport({ ...shape.then, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
        await covers(shape.then);
        await game.screenshot(`menu-${shape.then.width}x${shape.then.height}-turned`);
      });
    });
  }
});

describe('touch', () => {
  // A finger dragged to one side and held walks the player off the floor before any tile
  // falls: only steering can do that.
  const { width, height } = kPortrait;
  const right = (p, dx) => ({ ...p, x: p.x + dx });
  async function drag(game, from, others = []) {
    await game.touch('touchStart', [...others, from]);
    for (const dx of [40, 80, 120]) {
      await sleep(40);
      await game.touch('touchMove', [...others, right(from, dx)]);
    }
    return right(from, 120);
  }
  async function startMatch(game, shot) {
    await game.waitForMenu(20000);
    if (shot) await game.screenshot('menu');
    await game.tap(width / 2, height * 0.6);
    await game.waitFor('a tap to play', (e) => e.ev === 'tap', 5000);
  }
  async function fellBeforeTheFloor(game) {
    await game.waitFor("the player's fall", playerDied, 20000);
    const events = await game.trace();
    assert.ok(firstIndex(events, playerDied) < firstIndex(events, (e) => e.ev === 'fall'),
      'the player fell only with the floor');
    assert.equal(events.filter(isPress('ButtonTapToPlay')).length, 1, 'one tap, one press');
    assert.equal(events.filter((e) => e.ev === 'tap').length, 1);
    return events;
  }

  it('one finger steers', async () => {
    await withPage({ seed: '5', level: '2' }, kPortrait, async (game) => {
      await startMatch(game, true);
      await drag(game, { x: width / 2, y: height * 0.7, id: 1 });
      await sleep(600);
      await game.screenshot('match');
      await fellBeforeTheFloor(game);
      await game.touch('touchEnd', []);
    });
  });

  // The first finger rests where it went down while a second one drags far and holds
  // longer than a steering finger needs to walk the player off: nobody falls.
  it('a second finger does not steer', async () => {
    await withPage({ seed: '5', level: '2' }, kPortrait, async (game) => {
      await startMatch(game, false);
      const first = { x: width / 2, y: height * 0.75, id: 1 };
      await game.touch('touchStart', [first]);
      await sleep(100);
      const held = await drag(game, { x: width * 0.6, y: height * 0.45, id: 2 }, [first]);
      await sleep(3500);
      const events = await game.trace();
      await game.touch('touchEnd', [held]);  // the points of a touchEnd are the ones lifted
      await game.touch('touchEnd', []);
      assert.equal(events.find(playerDied), undefined, 'the second finger steered');
    });
  });

  // A second finger that comes and goes while the first steers leaves the first steering.
  it('a second finger does not break the first', async () => {
    await withPage({ seed: '5', level: '2' }, kPortrait, async (game) => {
      await startMatch(game, false);
      const first = await drag(game, { x: width / 2, y: height * 0.75, id: 1 });
      await sleep(300);
      const second = await drag(game, { x: width * 0.3, y: height * 0.45, id: 2 }, [first]);
      await sleep(200);
      await game.touch('touchEnd', [second]);
      await game.touch('touchMove', [{ ...first, y: first.y + 4 }]);
      await fellBeforeTheFloor(game);
      await game.touch('touchEnd', []);
    });
  });
});

describe('a desktop browser', () => {
  const desktop = { width: 800, height: 900, isMobile: false, hasTouch: false };
  it('plays with the keys: Space taps to play, an arrow steers', async () => {
    await withPage({ seed: '5', level: '2' }, desktop, async (game) => {
      await game.waitForMenu(20000);
      await game.page.keyboard.press('Space');
      await game.waitFor('a tap to play', (e) => e.ev === 'tap', 5000);
      await game.page.keyboard.down('ArrowRight');
      await game.waitFor("the player's fall", playerDied, 20000);
      await game.page.keyboard.up('ArrowRight');
      const events = await game.trace();
      assert.ok(firstIndex(events, playerDied) < firstIndex(events, (e) => e.ev === 'fall'));
    });
  });

  it("plays with a gamepad: A taps to play, the left stick steers", async () => {
    await withPage({ seed: '5', level: '2' }, desktop, async (g) => {
      await g.waitForMenu(20000);
      await g.page.evaluate(() => window.fakePad.connect());
      await sleep(200);
      await g.page.evaluate(() => window.fakePad.set({ a: true }));
      await sleep(200);
      await g.page.evaluate(() => window.fakePad.set({ a: false }));
      await g.waitFor('a tap to play', (e) => e.ev === 'tap', 5000);
      // SDL takes an axis's first reading as where it rests: a real stick reports many.
      await g.page.evaluate(() => window.fakePad.set({ x: 0.01 }));
      await sleep(100);
      await g.page.evaluate(() => window.fakePad.set({ x: 1 }));
      await g.waitFor("the player's fall", playerDied, 20000);
      const events = await g.trace();
      assert.ok(firstIndex(events, playerDied) < firstIndex(events, (e) => e.ev === 'fall'));
    }, installFakePad);
  });
});

// A standard-mapping gamepad the page reads through navigator.getGamepads(), set from the test.
function installFakePad() {
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let connected = false;
  navigator.getGamepads = () => [connected ? pad : null, null, null, null];
  window.fakePad = {
    connect() {
      connected = true;
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    set({ a, x }) {
      if (a !== undefined) pad.buttons[0] = { pressed: a, touched: a, value: a ? 1 : 0 };
      if (x !== undefined) pad.axes[0] = x;
      pad.timestamp += 1;
    },
  };
}

describe('the page hidden', () => {
  it('pauses the game like a phone and goes on when shown', async () => {
    await withPage({ seed: '5', level: '2' }, kPortrait, async (game) => {
      await game.waitForMenu(20000);
      await game.tap(kPortrait.width / 2, kPortrait.height * 0.6);
      await game.waitFor('a tap to play', (e) => e.ev === 'tap', 5000);
      await sleep(500);
      await setHidden(game.page, true);
      const paused = await game.waitFor('a pause', (e) => e.ev === 'pause' && e.reason === 'focus', 5000);
      await sleep(1500);
      const during = (await game.trace()).filter((e) => e.t > paused.t);
      assert.deepEqual(during, [], 'the game went on while hidden');
      await setHidden(game.page, false);
      const resumed = await game.waitFor('a resume', (e) => e.ev === 'resume' && e.reason === 'focus', 5000);
      assert.equal(resumed.t, paused.t, 'game time moved while hidden');
    });
  });
});

// The document as hidden or shown, as a phone sends the page to the background.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

describe("a bot's match", () => {
  it('plays to the level-complete panel, and a reload keeps "Level" and the cash', async () => {
    const game = await GamePage.open(browser, server.url, { seed: '3', level: '2', bot: 'hunter' }, kPortrait);
    try {
      await game.waitForMenu(20000);
      await game.tap(kPortrait.width / 2, kPortrait.height * 0.6);
      await game.waitFor('a win', (e) => e.ev === 'win' || e.ev === 'lose', 180000);
      let events = await game.trace();
      assert.ok(events.some((e) => e.ev === 'win'), 'the bot lost the seeded match');
      await game.waitFor('the level-complete panel', (e) => e.ev === 'panel' && e.name === 'LevelComplete' && e.shown, 10000);
      await sleep(500);
      await game.screenshot('level-complete');
      await game.waitFor('"Level" stored', (e) => e.ev === 'pref' && e.key === 'Level' && e.value === 3, 20000);
      await game.waitFor('the next menu', (e) => e.ev === 'replay', 20000);
      events = await game.trace();
      const cash = events.filter((e) => e.ev === 'pref' && e.key === 'TotalCash').at(-1);
      assert.ok(cash && cash.value > 0, 'no cash stored');
      await sleep(1500);  // past the second a committed write takes to reach the browser's storage

      await game.goto(server.url, { seed: '4' });
      const level = await game.waitFor('the level set up', (e) => e.ev === 'level', 20000);
      assert.equal(level.level, 3);
      const stored = await storedPrefs(game.page);
      assert.equal(Number(stored.Level), 3);
      assert.equal(Number(stored.TotalCash), cash.value);
      assert.equal(await game.glError(), 0);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
});

// "key|value" rows of the stored settings as the page's storage holds them after a load.
async function storedPrefs(page) {
  const bytes = await page.evaluate((f) => window.tilefall.readFile(f), `${kDataDir}/prefs.db`);
  assert.ok(bytes, 'no prefs.db in the page storage');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tilefall-web-'));
  try {
    const file = path.join(dir, 'prefs.db');
    fs.writeFileSync(file, Buffer.from(bytes, 'base64'));
    const rows = execFileSync('sqlite3', [file, 'SELECT key, value FROM prefs'], { encoding: 'utf8' });
    return Object.fromEntries(rows.trim().split('\n').map((r) => r.split('|')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe('the same seed', () => {
  it('gives the same trace on two page loads', async () => {
    const runs = [];
    for (let i = 0; i < 2; ++i) {
      await withPage({ seed: '9', level: '6', bot: 'casual', headless: '1', matches: '1' }, kPortrait, async (game) => {
        await game.waitFor('the match end', (e) => e.ev === 'win' || e.ev === 'lose', 120000);
        await sleep(200);
        runs.push((await game.trace()).filter((e) => e.ev !== 'log'));
      });
    }
    const [a, b] = runs;
    const cut = Math.min(a.length, b.length);
    const firstDiff = a.slice(0, cut).findIndex((e, i) => JSON.stringify(e) !== JSON.stringify(b[i]));
    assert.equal(firstDiff, -1, `traces part at line ${firstDiff}: ${JSON.stringify(a[firstDiff])} / ${JSON.stringify(b[firstDiff])}`);
    assert.ok(a.some((e) => e.ev === 'win' || e.ev === 'lose'));
  });
});
