// What the browser tests share: the site served on a free port of
// 127.0.0.1, and Chromium, the one installed on the machine (PATH, or
// CHROMIUM), driven headless through Playwright. Nothing downloads a browser.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.SITE || path.resolve(here, '../../build-web/site');

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // next
    }
  }
  throw new Error('no Chromium on PATH; set CHROMIUM to its executable');
}

// Serves the site until stop(); resolves with its address.
export function serve(site = siteDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.resolve(here, '../serve.py'), site, '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /served at (http:\/\/[^/]+\/)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

// The flags keep a headless Chromium off the network it has no use for.
export const chromiumArgs = [
  '--disable-gpu-sandbox', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
];

// A browser with a profile of its own, kept across launches until dispose().
export async function launch(profile = mkdtempSync(path.join(tmpdir(), 'pg-browser-')), extraArgs = []) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: [...chromiumArgs, ...extraArgs],
    viewport: { width: 405, height: 720 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
    serviceWorkers: 'allow',
  });
  return { context, profile, dispose: () => rmSync(profile, { recursive: true, force: true }) };
}

// Opens the page and waits for the game's first frame; errors the page logs
// are collected in page.pgErrors.
export async function openGame(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  page.pgErrors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') page.pgErrors.push(m.text());
  });
  page.on('pageerror', (e) => page.pgErrors.push(String(e)));
  await page.goto(url);
  await page.waitForFunction(() => window.plumeguard && window.plumeguard.state().ready, null,
                             { timeout: 30000 });
  return page;
}

// Chromium started by hand, so its process can be killed outright.
export async function startChromium(profile) {
  const proc = spawn(findChromium(), [
    '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    ...chromiumArgs, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const ws = await new Promise((resolve, reject) => {
    let err = '';
    proc.stderr.on('data', (d) => {
      err += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) resolve(m[1]);
    });
    proc.on('exit', () => reject(new Error('Chromium stopped: ' + err.slice(-500))));
  });
  const browser = await chromium.connectOverCDP(ws);
  return { proc, browser };
}

export async function state(page) {
  return page.evaluate(() => window.plumeguard.state());
}

// Waits until the game shows an object of that name and returns its centre.
export async function where(page, name, timeout = 15000) {
  const handle = await page.waitForFunction((n) => window.plumeguard.where(n), name, { timeout });
  return handle.jsonValue();
}

// A real touch, through the DevTools protocol: a press and a release at the
// object's centre.
export async function tap(page, name) {
  // Where it has come to rest: a screen may still slide into place.
  let p = await where(page, name);
  for (let i = 0; i < 50; i++) {
    await page.waitForTimeout(100);
    const q = await where(page, name);
    const still = Math.abs(q.x - p.x) < 1 && Math.abs(q.y - p.y) < 1;
    p = q;
    if (still) break;
  }
  if (!page.pgTouch) page.pgTouch = await page.context().newCDPSession(page);
  await page.pgTouch.send('Input.dispatchTouchEvent',
                          { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.pgTouch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return p;
}

export async function waitForState(page, test, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let s;
  while (Date.now() < deadline) {
    s = await state(page);
    if (test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error('waited in vain; the state is ' + JSON.stringify(s).slice(0, 400));
}
