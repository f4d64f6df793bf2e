// Plays one scene with one seed in the native game and in the browser, side
// by side in one run, and prints the CPU a frame costs in each (every
// process of the browser counted: page, compositor and GPU process), their
// ratio, the site's size gzipped and the time to the first frame.
//   node measure.mjs GAME SITE [SCENE] [FRAMES] [SEED]
// GAME is the desktop binary; it runs in a virtual display (xvfb-run).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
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

// The desktop game's own report: process CPU over the frames presented.
function native() {
  const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1080x1920x24', game, '--scene', scene,
                                        '--seed', seed, '--frames', frames, '--memory-report'],
                           { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  return Number(/([\d.]+) ms a frame/.exec(out)[1]);
}

// CPU seconds of every process in the group (Chromium and its children).
function groupCpu(pgid) {
  let ticks = 0;
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue;
    }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(f[2]) === pgid) ticks += Number(f[11]) + Number(f[12]);
  }
  return ticks / TICK;
}

async function browser(url) {
  const profile = mkdtempSync(path.join(tmpdir(), 'pg-measure-'));
  const { proc, browser: b } = await startChromium(profile);
  try {
    const page = await openGame(b.contexts()[0], url);
    await page.setViewportSize({ width: 540, height: 960 });
    const first = (await state(page)).firstFrameMs;
    await page.waitForFunction(() => window.plumeguard.state().frames >= 60);
    const a = await state(page);
    const cpu0 = groupCpu(proc.pid);
    await page.waitForFunction((n) => window.plumeguard.state().frames >= n, a.frames + Number(frames),
                               { timeout: 120000, polling: 500 });
    const cpu1 = groupCpu(proc.pid);
    const z = await state(page);
    const n = z.frames - a.frames;
    return { first, cpu: (1000 * (cpu1 - cpu0)) / n, page: (z.busy_ms - a.busy_ms) / (z.busy_frames - a.busy_frames) };
  } finally {
    process.kill(-proc.pid, 'SIGKILL');
    rmSync(profile, { recursive: true, force: true });
  }
}

const server = await serve(site);
try {
  const url = `${server.url}?scene=${encodeURIComponent(scene)}&seed=${seed}&drawing=${drawing}`;
  const n1 = native();
  const web = await browser(url);
  const n2 = native();
  const nativeMs = (n1 + n2) / 2;
  console.log(`scene ${scene}, seed ${seed}, ${frames} frames at 540x960, browser drawing ${drawing}`);
  console.log(`native game, CPU: ${nativeMs.toFixed(2)} ms a frame (runs before and after: ${n1}, ${n2})`);
  console.log(`browser, CPU of all its processes: ${web.cpu.toFixed(2)} ms a frame`);
  console.log(`browser, the page's frame function: ${web.page.toFixed(2)} ms a frame`);
  console.log(`ratio browser/native: ${(web.cpu / nativeMs).toFixed(2)}`);
  console.log(`first frame: ${web.first.toFixed(0)} ms after the page opened`);
  console.log(`site: ${(gzippedSize(site) / 1048576).toFixed(2)} MB gzipped`);
} finally {
  server.stop();
}
