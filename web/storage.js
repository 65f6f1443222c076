// Runs before the game starts (linked in with --pre-js): the data folder /data lives in the
// page's persistent storage (IndexedDB). It is read into memory before main, and written back
// after every frame that made a durable write (PersistentStorage) and when the tab is hidden.
// Storage the browser refuses leaves /data in memory only, with one notice on the page: the
// game runs, and keeps its progress until the tab closes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  if (typeof window === "undefined") return;  // Node (the build's content check): memory only
  let refused = null;
  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    refused = e;
  }
  const done = function (error) {
    if (error) {
      Module.qfStorageRefused = String(error);
      try { FS.unmount("/data"); } catch (e) { /* never mounted */ }
      if (Module.onStorageRefused) Module.onStorageRefused(error);
    }
    removeRunDependency("qf-storage");
  };
  addRunDependency("qf-storage");
  if (refused) done(refused);
  else FS.syncfs(true, done);
});

(function () {
  let writing = false;
  let again = false;
  Module.qfFlushStorage = function () {
    if (Module.qfStorageRefused || typeof window === "undefined") return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error && Module.onStorageError) Module.onStorageError(error);
      if (again) {
        again = false;
        Module.qfFlushStorage();
      }
    });
  };
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden" && Module.qfFlushStorage) Module.qfFlushStorage();
    });
    window.addEventListener("pagehide", function () { Module.qfFlushStorage(); });
  }
})();
