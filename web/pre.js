// Runs inside the program's glue before the program starts: the save
// folder's files are read from the browser's storage (IndexedDB) into the
// in-memory file system, and each later change the program reports is
// written back as one transaction of its own (see WebServices.h).
(function () {
  const DB_NAME = 'plumeguard';
  const FILES = 'files';
  const FOLDER = '/save/';
  const pg = (Module.pg = Module.pg || {});
  pg.pending = 0;
  pg.refused = false;
  pg.db = null;
  let failed = false;

  function open() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(FILES);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  function dirname(path) {
    return path.substring(0, path.lastIndexOf('/'));
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('plumeguard-save');
    const done = () => removeRunDependency('plumeguard-save');
    FS.mkdirTree(FOLDER);
    open().then((db) => {
      if (!db) {
        pg.refused = true;
        done();
        return;
      }
      pg.db = db;
      let tx;
      try {
        tx = db.transaction(FILES, 'readonly');
      } catch (e) {
        pg.refused = true;
        done();
        return;
      }
      const cursor = tx.objectStore(FILES).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        const path = String(c.key);
        // Only names inside the save folder are the game's.
        if (path.startsWith(FOLDER) && !path.includes('/../') && c.value instanceof Uint8Array) {
          FS.mkdirTree(dirname(path));
          FS.writeFile(path, c.value);
        }
        c.continue();
      };
      tx.oncomplete = done;
      tx.onerror = tx.onabort = () => {
        pg.refused = true;
        done();
      };
    });
  });

  // One step, one transaction; a storage commits them in the order begun.
  pg.write = function (step) {
    if (!pg.db) return;
    let tx;
    try {
      tx = pg.db.transaction(FILES, 'readwrite', { durability: 'strict' });
    } catch (e) {
      fail(e);
      return;
    }
    pg.pending++;
    step(tx.objectStore(FILES));
    tx.oncomplete = () => pg.pending--;
    tx.onerror = tx.onabort = () => {
      pg.pending--;
      fail(tx.error);
    };
  };

  function fail(error) {
    console.warn('plumeguard: a save did not reach the browser storage:', error);
    if (failed) return;
    failed = true;
    if (pg.notice) pg.notice('The browser would not store the game (' + (error && error.name) +
                             '): recent progress may not be kept.');
  }
})();
