// The program's calls to the page (declared extern "C" in the web back end).
mergeInto(LibraryManager.library, {
  pg_mirror_stored__deps: ['$FS'],
  pg_mirror_stored: function (path) {
    const p = UTF8ToString(path);
    const data = FS.readFile(p);
    Module.pg.write((files) => files.put(data, p));
  },
  pg_mirror_moved__deps: ['$FS'],
  pg_mirror_moved: function (from, to) {
    const f = UTF8ToString(from);
    const t = UTF8ToString(to);
    const data = FS.readFile(t);
    Module.pg.write((files) => {
      files.put(data, t);
      files.delete(f);
    });
  },
  pg_mirror_removed: function (path) {
    const p = UTF8ToString(path);
    Module.pg.write((files) => files.delete(p));
  },
  pg_mirror_pending: function () {
    return Module.pg.pending;
  },
  pg_storage_refused: function () {
    return Module.pg.refused ? 1 : 0;
  },
  // SDL's sound glue calls these two without the linker seeing it, so
  // they come in with a call the program always makes.
  pg_page_visible__deps: ['$autoResumeAudioContext', '$dynCall'],
  pg_page_visible: function () {
    return document.hidden ? 0 : 1;
  },
  pg_open_url: function (url) {
    const w = window.open(UTF8ToString(url), '_blank');
    if (!w) return 0;
    w.opener = null;
    return 1;
  },
  pg_keep_awake: function (on) {
    Module.pg.keepAwake(!!on);
  },
  pg_share__deps: ['$FS'],
  pg_share: function (picture, mime, text, title) {
    const path = UTF8ToString(picture);
    let data;
    try {
      data = FS.readFile(path);
    } catch (e) {
      return 0;
    }
    Module.pg.share(path.substring(path.lastIndexOf('/') + 1), data, UTF8ToString(mime),
                    UTF8ToString(text), UTF8ToString(title));
    return 1;
  },
  pg_copy_text: function (text) {
    Module.pg.copyText(UTF8ToString(text));
    return 1;
  },
  pg_page_notice: function (text) {
    Module.pg.notice(UTF8ToString(text));
  },
  pg_page_first_frame: function () {
    Module.pg.firstFrame();
  },
  pg_page_closed: function () {
    Module.pg.closed();
  },
  pg_canvas_css_width: function () {
    return Module.canvas.getBoundingClientRect().width;
  },
  pg_canvas_css_height: function () {
    return Module.canvas.getBoundingClientRect().height;
  },
});
