// Plays one scene with one seed in the native game and in the browser, side
// by side in one run, and prints the CPU a frame costs in each (every
// process of the browser counted: page, compositor and GPU process; the
// native game with and without the X server that shows its window), their
// ratio, the site's size gzipped and the time to the first frame. For scale
// it also measures the same browser showing a page that does nothing but
// put a new picture of the same size on its canvas every frame: the least
// any page drawn on the CPU can cost there.
//   node measure.mjs GAME SITE [SCENE] [FRAMES] [SEED] [DRAWING]
// GAME is the desktop binary; it runs in a virtual display (Xvfb).
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, openGame, state, startChromium } from './harness.mjs';

const [game, site, scene = 'Level1', frames = '720', seed = '1', drawing = 'auto'] = process.argv.slice(2);
const TICK = 100; // clock ticks a second in /proc

function gzippedSize(dir) {
  let total = 0;
  for (const name of readdirSync(dir)) {
    const p = path.join(dir, name);
    total += statSync(p).isDirectory() ? gzippedSize(p) : gzipSync(readFileSync(p), { level: 9 }).length;
  }
  return total;
}

// CPU seconds a process has used, with its process group.
function processCpu(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return { group: Number(f[2]), cpu: (Number(f[11]) + Number(f[12])) / TICK };
}

// The desktop game's own report (process CPU over the frames presented),
// and the X server's CPU over the same run, a frame.
async function native() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1080x1920x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  try {
    const display = await new Promise((resolve, reject) => {
      server.stdio[3].on('data', (d) => resolve(String(d).trim()));
      server.on('exit', (code) => reject(new Error('Xvfb stopped: ' + code)));
    });
    const before = processCpu(server.pid).cpu;
    const out = execFileSync(game, ['--scene', scene, '--seed', seed, '--frames', frames, '--memory-report'],
                             { env: { ...process.env, DISPLAY: `:${display}` }, stdio: ['ignore', 'pipe', 'ignore'] })
      .toString();
    const x = (1000 * (processCpu(server.pid).cpu - before)) / Number(frames);
    return { game: Number(/([\d.]+) ms a frame/.exec(out)[1]), x };
  } finally {
    server.kill();
  }
}

// CPU seconds of every process in the group (Chromium and its children).
function groupCpu(pgid) {
  let total = 0;
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const p = processCpu(pid);
      if (p.group === pgid) total += p.cpu;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// CPU of the whole browser over FRAMES frames of the page, after a warm-up;
// `count` is the page's expression for the frames it has shown.
async function browser(url, count, setUp) {
  const profile = mkdtempSync(path.join(tmpdir(), 'pg-measure-'));
  const { proc, browser: b } = await startChromium(profile);
  try {
    const page = await setUp(b.contexts()[0], url);
    await page.setViewportSize({ width: 540, height: 960 });
    const framesNow = () => page.evaluate(count);
    await page.waitForFunction(`${count} >= ${(await framesNow()) + 60}`);
    const f0 = await framesNow();
    const cpu0 = groupCpu(proc.pid);
    const a = await page.evaluate(() => window.plumeguard && window.plumeguard.state());
    await page.waitForFunction(`${count} >= ${f0 + Number(frames)}`, null, { timeout: 120000, polling: 500 });
    const cpu1 = groupCpu(proc.pid);
    const n = (await framesNow()) - f0;
    const z = await page.evaluate(() => window.plumeguard && window.plumeguard.state());
    return {
      cpu: (1000 * (cpu1 - cpu0)) / n,
      first: a && a.firstFrameMs,
      page: a && (z.busy_ms - a.busy_ms) / (z.busy_frames - a.busy_frames),
    };
  } finally {
    process.kill(-proc.pid, 'SIGKILL');
    rmSync(profile, { recursive: true, force: true });
  }
}

// A page that puts a new picture on a viewport-sized canvas each frame.
const FLOOR_PAGE = `<!doctype html><body style="margin:0;overflow:hidden">
<canvas id="c" style="display:block;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const g = c.getContext('2d');
const picture = g.createImageData(c.width, c.height);
const pixels = new Uint32Array(picture.data.buffer);
window.shown = 0;
(function frame() {
  pixels.fill(0xff000000 | (window.shown * 2654435761 >>> 8));
  g.putImageData(picture, 0, 0);
  window.shown++;
  requestAnimationFrame(frame);
})();
</script>`;

const floorSite = mkdtempSync(path.join(tmpdir(), 'pg-floor-'));
writeFileSync(path.join(floorSite, 'index.html'), FLOOR_PAGE);
const server = await serve(site);
const floorServer = await serve(floorSite);
try {
  const url = `${server.url}?scene=${encodeURIComponent(scene)}&seed=${seed}&drawing=${drawing}`;
  const n1 = await native();
  const web = await browser(url, 'window.plumeguard.state().frames', (context, u) => openGame(context, u));
  const floor = await browser(floorServer.url, 'window.shown', async (context, u) => {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(u);
    return page;
  });
  const n2 = await native();
  const game = (n1.game + n2.game) / 2;
  const withX = game + (n1.x + n2.x) / 2;
  const ms = (v) => `${v.toFixed(2)} ms a frame`;
  console.log(`scene ${scene}, seed ${seed}, ${frames} frames at 540x960, browser drawing ${drawing}`);
  console.log(`native game, CPU: ${ms(game)} (runs before and after: ${n1.game}, ${n2.game})`);
  console.log(`native game and its X server, CPU: ${ms(withX)}`);
  console.log(`browser, CPU of all its processes: ${ms(web.cpu)}`);
  console.log(`browser, the page's frame function: ${ms(web.page)}`);
  console.log(`browser showing only a new picture a frame, all its processes: ${ms(floor.cpu)}`);
  console.log(`ratio browser/native (game and X server): ${(web.cpu / withX).toFixed(2)}`);
  console.log(`ratio browser above that least page/native (game and X server): ${((web.cpu - floor.cpu) / withX).toFixed(2)}`);
  console.log(`first frame: ${web.first.toFixed(0)} ms after the page opened`);
  console.log(`site: ${(gzippedSize(site) / 1048576).toFixed(2)} MB gzipped`);
} finally {
  server.stop();
  floorServer.stop();
  rmSync(floorSite, { recursive: true, force: true });
}
