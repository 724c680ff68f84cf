// Browser side of the engine's platform seams, run before the program starts.
// - The data folder (/persistent) lives in the page's IndexedDB: it is loaded before main runs,
//   and Module.persistentSync copies it back after each write (coalesced while one is running).
// - Browsers keep audio suspended until the first gesture: the first touch, click or key
//   resumes it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('persistent-load');
  FS.syncfs(true, function (error) {
    if (error) console.warn('persistent data not loaded: ' + error);
    removeRunDependency('persistent-load');
  });
});

(function () {
  var running = false, again = false;
  Module.persistentSync = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('persistent data not saved: ' + error);
      running = false;
      Module.persistentSyncCount = (Module.persistentSyncCount || 0) + 1;
      if (again) { again = false; Module.persistentSync(); }
    });
  };
  // Nothing written is waiting to reach the IndexedDB (for checks that reload the page).
  Module.persistentSyncIdle = function () { return !running && !again; };
})();

// SDL's audio driver hands each audio context it opens to this function (newer toolchains ship it;
// this one does not).
var autoResumeAudioContext = function (context) {
  if (typeof window === 'undefined') return;
  var events = ['pointerdown', 'touchstart', 'keydown', 'mousedown'];
  function resume() {
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'suspended')
      events.forEach(function (e) { window.removeEventListener(e, resume, true); });
  }
  events.forEach(function (e) { window.addEventListener(e, resume, true); });
};
