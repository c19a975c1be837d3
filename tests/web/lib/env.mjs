// Where the browser build, the browser and puppeteer-core are, from the environment.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

export const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const webDir = path.resolve(process.env.TILEFALL_WEB_DIR || path.join(repoDir, 'build-web'));
export const nodeDir = path.resolve(process.env.TILEFALL_NODE_DIR || path.join(webDir, 'node'));
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
export const shotsDir = path.join(webDir, 'screenshots');

// The folder that holds the page (index.html and what it loads).
export function pageDir() {
  const candidates = [webDir, path.join(webDir, 'web'), path.join(webDir, 'src/app')];
  const found = candidates.find((d) => fs.existsSync(path.join(d, 'index.html')));
  if (!found) throw new Error(`no index.html under ${webDir}: build it with scripts/web`);
  return found;
}

export function puppeteer() {
  const require = createRequire(path.join(nodeDir, 'package.json'));
  try {
    return require('puppeteer-core');
  } catch (e) {
    throw new Error(`puppeteer-core is not installed in ${nodeDir} (scripts/web-test installs it): ${e.message}`);
  }
}
