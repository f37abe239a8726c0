// The browser's side of engine/platform/web: persistent storage and fetch(). Linked into
// the web build with --js-library; the C++ side declares each function extern "C".
mergeInto(LibraryManager.library, {
  $bikegameStorage: {running: false, again: false},

  bikegame_storage_mount__deps: ['$bikegameStorage'],
  bikegame_storage_mount: function (folderPointer) {
    const folder = UTF8ToString(folderPointer);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (error) {
      if (error) console.warn('browser storage:', error);
      Module['_bikegame_storage_ready'](error ? 1 : 0);
    });
  },

  // One flush at a time; one asked for meanwhile runs after it, so the last state lands.
  bikegame_storage_flush__deps: ['$bikegameStorage'],
  bikegame_storage_flush: function () {
    const state = bikegameStorage;
    const run = function () {
      state.running = true;
      state.again = false;
      FS.syncfs(false, function (error) {
        if (error) {
          console.warn('browser storage:', error);
          Module['_bikegame_storage_flush_failed']();
        }
        state.running = false;
        if (state.again) run();
      });
    };
    if (state.running) state.again = true;
    else run();
  },

  bikegame_fetch_start: function (id, url, method, body, bodyBytes, contentType, timeoutMs, maxBytes) {
    const init = {method: UTF8ToString(method), redirect: 'follow', cache: 'no-store'};
    if (bodyBytes >= 0) init.body = HEAPU8.slice(body, body + bodyBytes);
    const type = UTF8ToString(contentType);
    if (type.length > 0) init.headers = {'Content-Type': type};
    const controller = new AbortController();
    init.signal = controller.signal;
    let timedOut = false;
    const timer = setTimeout(function () { timedOut = true; controller.abort(); }, timeoutMs);
    const done = function (status, bytes, error) {
      clearTimeout(timer);
      const n = bytes ? bytes.length : 0;
      const data = n > 0 ? _malloc(n) : 0;
      if (n > 0) HEAPU8.set(bytes, data);
      Module['_bikegame_fetch_done'](id, status, data, n, allocateUTF8(error));
    };
    fetch(UTF8ToString(url), init).then(async function (response) {
      if (response.redirected && !response.url.startsWith('https:')) {
        done(0, null, 'redirected to a URL that is not https');
        return;
      }
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length > maxBytes) done(response.status, null, 'reply larger than ' + maxBytes + ' bytes');
      else done(response.status, bytes, '');
    }).catch(function (reason) {
      done(0, null, timedOut ? 'request timed out' : 'fetch failed: ' + String((reason && reason.message) || reason));
    });
  },

  // The browser's reading of a URL as JSON (malloc'd), or 0 when it is no URL.
  bikegame_parse_url: function (text) {
    try {
      const u = new URL(UTF8ToString(text));
      if (u.hostname.length === 0) return 0;
      return allocateUTF8(JSON.stringify({
        scheme: u.protocol.replace(/:$/, '').toLowerCase(), host: u.hostname, port: u.port, path: u.pathname,
        user: u.username.length > 0 || u.password.length > 0, query: u.search.length > 1, fragment: u.hash.length > 0
      }));
    } catch (e) {
      return 0;
    }
  },
});
