// The page around the game: loading progress, notices, the back gesture,
// sound and fullscreen at the first touch, sharing, the offline worker, and
// the test hook window.plumeguard. The game's own calls to the page arrive
// through Module.pg (web/library_plumeguard.js).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const fill = document.getElementById('fill');
  const noticeBox = document.getElementById('notice');
  const opened = performance.now();
  let noticeTimer = 0;

  function notice(text, keep) {
    noticeBox.textContent = text;
    noticeBox.style.display = 'block';
    clearTimeout(noticeTimer);
    if (!keep) noticeTimer = setTimeout(() => (noticeBox.style.display = 'none'), 6000);
  }

  function fail(text) {
    loading.style.display = 'flex';
    statusLine.textContent = text;
    document.getElementById('bar').style.display = 'none';
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Plumeguard: it has no WebAssembly. ' +
         'A current Chrome, Firefox, Safari or Edge can.');
    return;
  }

  // The address's options, as the desktop's command line has them.
  const args = [];
  const query = new URLSearchParams(location.search);
  for (const name of ['scene', 'seed', 'ads', 'store', 'drawing']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }

  // WebGL that a CPU draws (SwiftShader, llvmpipe: no graphics device) costs
  // more than the game's own software drawing, as on the desktop, and a
  // browser without WebGL has only that; the address's drawing= chooses
  // outright.
  if (!query.has('drawing') || query.get('drawing') === 'auto') {
    try {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      const name = !gl ? 'none' : info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      if (/^none$|swiftshader|llvmpipe|softpipe|software/i.test(name)) {
        console.log('drawing in software: WebGL is ' + (gl ? 'drawn on the CPU (' + name + ')' : 'missing'));
        args.push('--drawing', 'software');
      }
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    } catch (e) {
      // No WebGL at all: the game finds that out itself and draws in software.
    }
  }

  const errors = [];
  const pg = {
    firstFrameMs: null,
    closedByGame: false,
    errors,
    notice: (text) => notice(text, false),
    firstFrame() {
      pg.firstFrameMs = performance.now() - opened;
      loading.style.display = 'none';
    },
    closed() {
      pg.closedByGame = true;
      notice('Plumeguard has closed. Reload the page to play again.', true);
    },
    keepAwake(on) {
      if (!('wakeLock' in navigator)) return;
      if (on && !pg.lock) {
        navigator.wakeLock.request('screen').then((l) => (pg.lock = l), () => {});
      } else if (!on && pg.lock) {
        pg.lock.release().catch(() => {});
        pg.lock = null;
      }
    },
    copyText(text) {
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(() => {});
    },
    // The phone's share sheet with the picture and the text where the
    // browser can share files; elsewhere the picture downloads and the text
    // goes to the clipboard.
    share(name, data, mime, text, title) {
      const file = new File([data], name, { type: mime || 'image/png' });
      const withFile = { files: [file], text, title };
      if (navigator.canShare && navigator.canShare(withFile)) {
        navigator.share(withFile).catch(() => {});
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(file);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      pg.copyText(text);
      notice('The picture is downloaded and its text copied: paste it where you share.');
    },
  };

  window.Module = {
    canvas,
    arguments: args,
    pg,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The glue reports the data's download as "... (done/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
    },
    onAbort(what) {
      errors.push(String(what));
      fail('Plumeguard stopped: ' + what);
    },
  };

  window.addEventListener('error', (e) => errors.push(String(e.message || e)));
  window.addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));

  // The phone's back gesture or button is the game's back key: one history
  // entry of our own stands in front of the page, and each use of it is
  // put back. It is added at the first touch, since browsers skip entries
  // that a page adds before anyone has touched it.
  let backArmed = false;
  function armBack() {
    if (backArmed) return;
    backArmed = true;
    history.pushState({ plumeguard: 'back' }, '');
  }
  window.addEventListener('popstate', () => {
    if (!backArmed) return;
    if (Module._pg_web_back) Module._pg_web_back();
    history.pushState({ plumeguard: 'back' }, '');
  });

  document.addEventListener('visibilitychange', () => {
    if (Module._pg_web_visibility) Module._pg_web_visibility(document.hidden ? 0 : 1);
  });

  // Browsers start sound only from a touch or a key, and fullscreen only
  // from a touch; phones (coarse pointers) go fullscreen at the first one,
  // unless the app already runs on its own from the home screen.
  let wentFullscreen = false;
  function firstTouch() {
    armBack();
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended')
      sdl.audioContext.resume().catch(() => {});
    if (wentFullscreen) return;
    wentFullscreen = true;
    const phone = matchMedia('(pointer: coarse)').matches;
    const standalone = matchMedia('(display-mode: standalone)').matches;
    const root = document.documentElement;
    if (phone && !standalone && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('portrait').catch(() => {});
      }, () => {});
    }
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown'])
    window.addEventListener(type, firstTouch, { capture: true, passive: true });

  // The test hook: what the simulator's --json says, and where to tap.
  window.plumeguard = {
    state() {
      if (!Module.calledRun) return { ready: false };
      const s = JSON.parse(Module.UTF8ToString(Module._pg_web_state()));
      s.ready = pg.firstFrameMs !== null;
      s.firstFrameMs = pg.firstFrameMs;
      return s;
    },
    where(name) {
      if (!Module.calledRun) return null;
      const p = JSON.parse(Module.ccall('pg_web_where', 'string', ['string'], [String(name)]));
      if (!p) return null;
      const r = canvas.getBoundingClientRect();
      return { x: r.left + (p.x * r.width) / p.width, y: r.top + (p.y * r.height) / p.height };
    },
    errors,
  };

  if ('serviceWorker' in navigator && (location.protocol === 'https:' ||
      location.hostname === 'localhost' || location.hostname === '127.0.0.1')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy:', e));
  }

  // The data package first (it fills the file system), then the program.
  function load(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('could not load ' + src));
      document.body.appendChild(s);
    });
  }
  load('plumeguard.data.js').then(() => load('plumeguard.js')).catch((e) => {
    errors.push(String(e));
    fail('Plumeguard could not load: ' + e.message + '. Check the connection and reload.');
  });
})();
