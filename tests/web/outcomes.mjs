// Match outcomes of a bot in the browser build, as scripts/outcomes counts them natively:
// headless pages (fixed 1/60 s frames, as fast as the page runs), two matches per seed,
// several pages at once. Prints the same line as scripts/outcomes; the per-seed results go
// to the file it names.
//   node tests/web/outcomes.mjs BOT LEVEL FIRST LAST [PAGES]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pageDir } from './lib/env.mjs';
import { GamePage, kPortrait, launch } from './lib/game_page.mjs';
import { serve } from './lib/server.mjs';

const [bot, level, first, last, pages = '6'] = process.argv.slice(2);
if (!last) {
  console.error('usage: node tests/web/outcomes.mjs BOT LEVEL FIRST LAST [PAGES]');
  process.exit(2);
}
const kMatches = 2;
const kRunLimitMs = 15 * 60 * 1000;  // real time for one seed's two matches

const server = await serve(pageDir());
const browser = await launch();
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'tilefall-web-outcomes-'));
const results = [];
const seeds = [];
for (let s = Number(first); s <= Number(last); ++s) seeds.push(s);

async function one(seed) {
  const params = { seed: String(seed), bot, level, headless: '1', matches: String(kMatches) };
  const game = await GamePage.open(browser, server.url, params, kPortrait);
  const ends = (events) => events.filter((e) => e.ev === 'win' || e.ev === 'lose');
  try {
    const end = Date.now() + kRunLimitMs;
    let events = [];
    while (Date.now() < end) {
      events = await game.trace();
      if (ends(events).length >= kMatches || events.some((e) => e.ev === 'quit')) break;
      if (game.errors.length) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    const got = ends(events).slice(0, kMatches).map((e) => e.ev);
    results.push({ seed, got, errors: game.errors });
  } finally {
    await game.close();
  }
}

const queue = [...seeds];
await Promise.all(Array.from({ length: Number(pages) }, async () => {
  while (queue.length) await one(queue.shift());
}));
await browser.close();
await server.close();

results.sort((a, b) => a.seed - b.seed);
fs.writeFileSync(path.join(out, 'results.txt'),
  results.map((r) => `${r.seed} ${r.got.join(' ')}${r.errors.length ? ` errors: ${r.errors.join('; ')}` : ''}`).join('\n') + '\n');
const wins = results.reduce((n, r) => n + r.got.filter((g) => g === 'win').length, 0);
const losses = results.reduce((n, r) => n + r.got.filter((g) => g === 'lose').length, 0);
const unfinished = results.reduce((n, r) => n + kMatches - r.got.length, 0);
const n = wins + losses;
const p = n ? losses / n : 0;
const se = n ? Math.sqrt((p * (1 - p)) / n) : 0;
console.log(`wins ${wins}  losses ${losses}  unfinished ${unfinished}  of ${n + unfinished} matches: ` +
  `loss rate ${(100 * p).toFixed(2)} % (standard error ${(100 * se).toFixed(2)})`);
console.log(`per seed: ${path.join(out, 'results.txt')}`);
