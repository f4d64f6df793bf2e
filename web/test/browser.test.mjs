// The web app in a real browser: the installed Chromium, headless, with a
// phone's touch screen, tapping the game's own buttons where the page says
// they are. Run by scripts/web.sh test (and so by ./test.sh).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  serve, launch, openGame, state, where, tap, waitForState, startChromium,
} from './harness.mjs';

let server;
before(async () => {
  server = await serve();
});
after(() => server.stop());

// A fresh browser profile for each case, so no case sees another's saves.
async function withGame(body, url = () => server.url) {
  const b = await launch();
  try {
    const page = await openGame(b.context, url());
    await body(page, b);
    return page;
  } finally {
    await b.context.close();
    b.dispose();
  }
}

// A drag of one finger through the DevTools protocol, which Playwright's
// touch screen has only as a tap.
async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  return cdp;
}

async function openLevel1(page) {
  await tap(page, 'btn_Play');
  await waitForState(page, (s) => s.scene === 'Map_Level');
  await tap(page, 'Level1');
  await tap(page, 'btn_Start');
  await waitForState(page, (s) => s.scene === 'Level1');
}

// Reads a screenshot back through the browser's own decoder: how many
// colours it holds, and how much of it differs from its corner pixel.
async function pictureStats(context, png) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let differ = 0;
      for (let i = 0; i < d.length; i += 4) {
        colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 30)
          differ++;
      }
      return { colours: colours.size, differ: differ / (d.length / 4) };
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

test('the page draws the home screen', async () => {
  await withGame(async (page, b) => {
    const s = await state(page);
    assert.equal(s.scene, 'Main');
    assert.equal(s.state, 'home');
    await page.waitForTimeout(800);
    const stats = await pictureStats(b.context, await page.screenshot());
    // The art: thousands of colours over most of the screen, not a blank canvas.
    assert.ok(stats.colours > 2000, `only ${stats.colours} colours`);
    assert.ok(stats.differ > 0.5, `only ${Math.round(stats.differ * 100)}% drawn`);
    assert.ok(await where(page, 'btn_Play'));
  });
});

test('a browser without WebGL draws the game in software', async () => {
  const b = await launch(undefined, ['--disable-3d-apis']);
  try {
    const logs = [];
    const page = b.context.pages()[0] || (await b.context.newPage());
    page.on('console', (m) => logs.push(m.text()));
    const opened = await openGame(b.context, server.url);
    await opened.waitForTimeout(800);
    assert.ok(logs.some((l) => l.includes('drawing in software: WebGL is missing')), logs.join('\n'));
    const stats = await pictureStats(b.context, await opened.screenshot());
    assert.ok(stats.colours > 2000 && stats.differ > 0.5, JSON.stringify(stats));
  } finally {
    await b.context.close();
    b.dispose();
  }
});

test('a browser without WebAssembly is told so on the page', async () => {
  const b = await launch();
  try {
    const page = b.context.pages()[0] || (await b.context.newPage());
    // As a browser that never had it: gone before the page's scripts run.
    await page.addInitScript(() => delete globalThis.WebAssembly);
    await page.goto(server.url);
    await page.waitForFunction(() => /no WebAssembly/.test(document.body.innerText));
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  } finally {
    await b.context.close();
    b.dispose();
  }
});

test('a touch on PLAY opens the map', async () => {
  await withGame(async (page) => {
    await tap(page, 'btn_Play');
    const s = await waitForState(page, (x) => x.scene === 'Map_Level');
    assert.equal(s.state, 'before-start');
  });
});

test('a touch drag moves the ship in Level1', async () => {
  await withGame(async (page) => {
    await openLevel1(page);
    const ship = await where(page, 'Player_ingame');
    const to = { x: ship.x + 90, y: ship.y - 60 };
    const cdp = await touchDrag(page, ship, to);
    await page.waitForTimeout(200);
    const moved = await where(page, 'Player_ingame');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.ok(Math.abs(moved.x - to.x) < 25 && Math.abs(moved.y - to.y) < 25,
              `the ship is at ${JSON.stringify(moved)}, the finger at ${JSON.stringify(to)}`);
  });
});

test('the back gesture during a level opens the pause panel', async () => {
  await withGame(async (page) => {
    await openLevel1(page);
    assert.equal(await page.evaluate(() => window.plumeguard.where('btn_Resume')), null);
    await page.goBack();
    await where(page, 'btn_Resume');
    // Still on the game's page: the gesture went to the game.
    assert.equal((await state(page)).scene, 'Level1');
    await tap(page, 'btn_Resume');
    await page.waitForFunction(() => window.plumeguard.where('btn_Resume') === null);
  });
});

test('a saved entry survives a reload', async () => {
  await withGame(async (page) => {
    await tap(page, 'btn_DailyGift');
    const s = await waitForState(page, (x) => x.gold > 0 && x.unstored === 0, 20000);
    await page.reload();
    await page.waitForFunction(() => window.plumeguard.state().ready);
    const again = await state(page);
    assert.equal(again.gold, s.gold);
  });
});

test('after one visit the app starts offline', async () => {
  await withGame(async (page, b) => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await b.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.plumeguard && window.plumeguard.state().ready, null,
                               { timeout: 20000 });
    assert.equal((await state(page)).scene, 'Main');
    await tap(page, 'btn_Play');
    await waitForState(page, (x) => x.scene === 'Map_Level');
  });
});

test('the address chooses the advert and store modes', async () => {
  await withGame(async (page) => {
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.reload();
    await page.waitForFunction(() => window.plumeguard.state().ready);
    await page.waitForTimeout(300);
    assert.ok(logs.some((l) => l.includes('house adverts in nofill mode')), logs.join('\n'));
    assert.ok(logs.some((l) => l.includes('test store in decline mode')), logs.join('\n'));
  }, () => server.url + '?ads=nofill&store=decline');
});

test('the page logs no errors through home, map, a level and back', async () => {
  const page = await withGame(async (p) => {
    await openLevel1(p);
    await p.waitForTimeout(1500);
    await p.goBack();
    await tap(p, 'btn_Home');
    await waitForState(p, (x) => x.scene === 'Map_Level');
  });
  assert.deepEqual(page.pgErrors, []);
});

// Every scene a player can reach, opened straight from the address and
// played a moment: it is the scene asked for, and nothing it needs is
// missing (no clip, picture or font it cannot load) and nothing fails.
test('every screen, level and Endless opens and plays', async () => {
  const build = readFileSync(new URL('../../assets/scenes/build.json', import.meta.url), 'utf8');
  const scenes = [...new Set(build.match(/"(Main|Map_Level|Level\d+|Endless)"/g).map((q) => q.slice(1, -1)))];
  assert.ok(scenes.length >= 26, scenes.join(' '));
  const b = await launch();
  try {
    const page = await openGame(b.context, server.url);
    const problems = [];
    page.on('console', (m) => {
      if (/cannot load|no clip|unavailable|error/i.test(m.text())) problems.push(m.text());
    });
    for (const scene of scenes) {
      await page.goto(`${server.url}?scene=${scene}&seed=1`);
      await page.waitForFunction(() => window.plumeguard.state().frames >= 90, null, { timeout: 20000 });
      const s = await state(page);
      assert.equal(s.scene, scene);
    }
    assert.deepEqual(problems, []);
    assert.deepEqual(page.pgErrors, []);
  } finally {
    await b.context.close();
    b.dispose();
  }
});

// The browser storage as the page sees it: every key with its bytes.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('plumeguard', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = {};
      const tx = open.result.transaction('files', 'readonly');
      const cursor = tx.objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        files[c.key] = Array.from(c.value);
        c.continue();
      };
      tx.oncomplete = () => {
        open.result.close();
        resolve(files);
      };
    };
  }));
}

// Storage the browser will not give (a private window), or takes away at
// the first write (a full quota): the game plays on, and says so once.
for (const [how, refuse] of [
  ['refused outright', () => {
    indexedDB.open = () => {
      throw new DOMException('no storage here', 'SecurityError');
    };
  }],
  ['refused at every write', () => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
      if (mode === 'readwrite') throw new DOMException('the quota is used up', 'QuotaExceededError');
      return transaction.call(this, names, mode, ...rest);
    };
  }],
]) {
  test(`storage ${how}: the game plays on and says once that progress is not kept`, async () => {
    const b = await launch();
    try {
      await b.context.addInitScript(refuse);
      const page = await openGame(b.context, server.url);
      const notices = [];
      await page.exposeFunction('pgSawNotice', (t) => notices.push(t));
      await page.evaluate(() => {
        const box = document.getElementById('notice');
        if (box.style.display === 'block') window.pgSawNotice(box.textContent);
        new MutationObserver(() => window.pgSawNotice(box.textContent))
          .observe(box, { childList: true, characterData: true, subtree: true });
      });
      await tap(page, 'btn_DailyGift');
      // The gift is taken and the game goes on drawing after the saves it made.
      const s = await waitForState(page, (x) => x.gold > 0, 20000);
      await page.waitForFunction((n) => window.plumeguard.state().frames > n + 60, s.frames);
      assert.equal(notices.length, 1, notices.join('\n'));
      assert.match(notices[0], /not be kept/);
      assert.deepEqual(page.pgErrors, []);
    } finally {
      await b.context.close();
      b.dispose();
    }
  });
}

test('a damaged stored save is kept aside and the game starts afresh', async () => {
  await withGame(async (page) => {
    await tap(page, 'btn_DailyGift');
    await waitForState(page, (x) => x.gold > 0 && x.unstored === 0, 20000);
    // Both snapshots of the store spoiled, as a storage fault would leave them.
    const spoilt = [7, 7, 7, 7, 0, 1, 2, 3];
    await page.evaluate((bytes) => new Promise((resolve, reject) => {
      const open = indexedDB.open('plumeguard', 1);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('files', 'readwrite');
        for (const name of ['/save/prefs.bin', '/save/prefs.bak'])
          tx.objectStore('files').put(new Uint8Array(bytes), name);
        tx.oncomplete = () => {
          open.result.close();
          resolve();
        };
      };
    }), spoilt);
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.reload();
    await page.waitForFunction(() => window.plumeguard.state().ready);
    const fresh = await waitForState(page, (x) => x.unstored === 0);
    assert.equal(fresh.gold, 0, JSON.stringify(fresh));
    assert.ok(logs.some((l) => /saved store: prefs\.bin .*kept aside as prefs\.bin\.damaged-/.test(l)),
              logs.join('\n'));
    const files = await storedFiles(page);
    const aside = Object.keys(files).filter((k) => /\/save\/prefs\.(bin|bak)\.damaged-\d+$/.test(k));
    assert.ok(aside.length >= 1, Object.keys(files).join(' '));
    for (const k of aside) assert.deepEqual(files[k], spoilt);
  });
});

test('a browser killed in the middle of saves keeps a whole store', async () => {
  const profile = mkdtempSync(path.join(tmpdir(), 'pg-kill-'));
  try {
    for (let round = 0; round < 3; round++) {
      const { proc, browser } = await startChromium(profile);
      const killed = new Promise((r) => proc.once('exit', r));
      try {
        const page = await openGame(browser.contexts()[0], server.url);
        const warnings = [];
        page.on('console', (m) => warnings.push(m.text()));
        if (round > 0) {
          // What the last round left: one whole snapshot, loaded as it is.
          await page.waitForTimeout(300);
          const s = await state(page);
          assert.equal(s.saved.FirstOnApp, 1, JSON.stringify(s));
          assert.ok(s.saved.Music === 0 || s.saved.Music === 1, JSON.stringify(s));
          assert.ok(!warnings.some((w) => /saved store|damaged|unusable/.test(w)),
                    warnings.join('\n'));
        }
        await tap(page, 'btn_Setting');
        const music = await where(page, 'BtnMusic');
        // Taps as fast as the game takes them; each one saves the store.
        const taps = 20 + round * 7;
        for (let i = 0; i < taps; i++) {
          await page.pgTouch.send('Input.dispatchTouchEvent',
                                  { type: 'touchStart', touchPoints: [{ x: music.x, y: music.y }] });
          await page.pgTouch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
          await page.waitForTimeout(40);
        }
        assert.ok((await state(page)).unstored >= 0);
      } finally {
        process.kill(-proc.pid, 'SIGKILL');
        await killed;
        await browser.close().catch(() => {});
      }
    }
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});
