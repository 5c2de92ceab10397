// Runs inside the game's script before main: the data folder (the player's
// record, stored settings, the bundle cache) lives on IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("tolvane-data");
  FS.syncfs(true, function (err) {
    if (err) console.error("tolvane: the stored data could not be read: " + err);
    removeRunDependency("tolvane-data");
  });
});

// Called after every completed write in the data folder. A write renames a
// finished file into place before this runs, and IndexedDB stores one sync in
// one transaction, so a tab closed mid-sync keeps the previous record whole.
(function () {
  var running = false;
  var again = false;
  Module.tolvaneSaves = 0;
  Module.tolvaneSyncing = function () {
    return running || again;
  };
  Module.tolvanePersist = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (again) {
        again = false;
        Module.tolvanePersist();
      } else if (err) {
        console.error("tolvane: saving to IndexedDB failed: " + err);
      } else {
        Module.tolvaneSaves++;
        console.log("tolvane: saved");
      }
    });
  };
})();
