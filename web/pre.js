// The browser's side of the game's files: the data and cache folders live in IndexedDB
// (IDBFS), loaded before the game starts and written back within a second of a change,
// and at once when the page is hidden. A browser that refuses the storage leaves the
// folders in memory; the game then says that progress is not saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function tilefallStorage() {
  var home = '/home/web_user';
  var folders = [home + '/.local/share/tilefall', home + '/.cache/tilefall'];
  var state = Module.tilefallStorage = { ok: false, syncing: false, dirty: false, timer: 0 };
  var kSyncDelayMs = 250;

  function under(path) {
    return typeof path == 'string' && folders.some(function (f) {
      return path === f || path.indexOf(f + '/') === 0;
    });
  }
  function sync() {
    if (state.timer) clearTimeout(state.timer);
    state.timer = 0;
    if (!state.ok || !state.dirty) return;
    if (state.syncing) { state.timer = setTimeout(sync, kSyncDelayMs); return; }
    state.dirty = false;
    state.syncing = true;
    FS.syncfs(false, function (err) {
      state.syncing = false;
      if (err) console.warn('tilefall: the browser storage refused a write: ' + err);
    });
  }
  function changed(path) {
    if (!under(path)) return;
    state.dirty = true;
    if (!state.timer) state.timer = setTimeout(sync, kSyncDelayMs);
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  }
  var byPath = function (path) { return path; };
  watch('write', function (stream) { return stream && stream.path; });
  watch('truncate', function (path) { return typeof path == 'string' ? path : null; });
  watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  watch('rename', function (from, to) { return under(from) ? from : to; });
  watch('unlink', byPath);
  watch('rmdir', byPath);
  watch('mkdir', byPath);

  var flush = function () { if (state.dirty) sync(); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);

  folders.forEach(function (f) { FS.mkdirTree(f); });
  if (typeof indexedDB == 'undefined') {
    console.warn('tilefall: no browser storage; progress is not saved');
    return;
  }
  try {
    folders.forEach(function (f) { FS.mount(IDBFS, {}, f); });
  } catch (e) {
    console.warn('tilefall: the browser storage cannot be mounted: ' + e);
    return;
  }
  addRunDependency('tilefall-storage');
  FS.syncfs(true, function (err) {
    state.ok = !err;
    if (err) console.warn('tilefall: the browser storage refused to load: ' + err);
    removeRunDependency('tilefall-storage');
  });
});
