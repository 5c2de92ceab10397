// The browser test: headless Chromium plays the site the way players do, on
// a small server of its own on 127.0.0.1 that can also serve a damaged
// bundle or stall halfway through one.
//   play       the player bot, built into the page (?autoplay), plays levels
//              1 and 2: every round right, rank S, the record saved; a reload
//              keeps it and downloads nothing.
//   sync       the tab is closed while a save's sync is held in flight: the
//              record read back is the old one or the new one, whole.
//   download   a damaged bundle gives the error panel, Retry, then a stalled
//              transfer gives it again after the stall time, Retry, and the
//              good bundles reach the title; a mouse click on the name field
//              and desktop typing go through SDL as before.
//   japanese   a Japanese phone, by taps and its keyboard: a tap on the name
//              field focuses the phone keyboard's input; letters, deletions
//              and IME compositions reach the field, Enter takes a name beyond
//              the packed font (the whole font comes); audio after the first
//              tap, the news link in a new tab, "Back up" downloads the
//              backup, and a reload keeps the name.
// It reads the screen through the web build's look (Module._tolvane_screen)
// and acts only by tapping and typing on the page.
//   node browser-test.mjs SITE_DIR SHOTS_DIR
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.TOLVANE_NPM + "/");
const puppeteer = require("puppeteer-core");

const [site, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const LIMIT = 120_000; // the longest any step may take, never a pace
const STALL_SECONDS = 30; // the game's stall time for a transfer, as on the desktop

// --- the servers -----------------------------------------------------------
// One per player, so that each is its own site (origin) with its own faults.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".ttf": "font/ttf" };
const servers = [];

async function serve() {
  const it = { faults: new Map(), held: new Set(), stallStartedAt: 0 }; // faults: path -> "broken" | "stall"
  it.server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    let file = path.join(site, path.normalize(name));
    if (file.startsWith(site) && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    if (!file.startsWith(site) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    const head = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    const fault = it.faults.get(name);
    if (fault === "broken") {
      const junk = Buffer.from("this is not a content bundle");
      res.writeHead(200, { ...head, "Content-Length": junk.length }).end(junk);
    } else if (fault === "stall") {
      // Half the bundle, then nothing: the connection stays open.
      res.writeHead(200, { ...head, "Content-Length": body.length });
      res.write(body.subarray(0, body.length >> 1));
      it.stallStartedAt = Date.now();
      it.held.add(res);
    } else {
      res.writeHead(200, { ...head, "Content-Length": body.length }).end(body);
    }
  });
  await new Promise((ok) => it.server.listen(0, "127.0.0.1", ok));
  it.url = `http://127.0.0.1:${it.server.address().port}/`;
  servers.push(it);
  return it;
}

// --- the browser -----------------------------------------------------------
const args = [
  "--enable-unsafe-swiftshader",
  "--use-angle=swiftshader",
  "--autoplay-policy=user-gesture-required",
  // Outside links open, but never leave this machine.
  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args,
  // A phone's browser blocks pop-ups: the link must open all the same, from the tap.
  ignoreDefaultArgs: ["--disable-popup-blocking"],
  userDataDir: fs.mkdtempSync(path.join(shots, "profile-")),
});

// One player's browser profile (its own IndexedDB) and the page open in it.
class Player {
  constructor(name, context, server, locale) {
    this.name = name;
    this.context = context;
    this.server = server;
    this.url = server.url;
    this.locale = locale;
  }

  async open(query = "") {
    this.lines = [];
    this.requests = [];
    this.aimed = null;
    this.page = await this.context.newPage();
    const page = this.page;
    await page.setViewport({ width: 405, height: 720, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    if (this.locale) {
      const locale = this.locale;
      await page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, "language", { get: () => l });
        Object.defineProperty(navigator, "languages", { get: () => [l] });
      }, locale);
    }
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("PAGE ERROR " + e.message));
    page.on("request", (r) => this.requests.push(new URL(r.url()).pathname));
    await page.goto(this.url + "?log" + query, { waitUntil: "load" });
  }

  fail(why) {
    throw new Error(`${this.name}: ${why}\n` + this.lines.slice(-30).join("\n"));
  }

  screen() {
    return this.page.evaluate(() => {
      if (!window.Module || !Module._tolvane_screen || !Module.calledRun) return null;
      return JSON.parse(UTF8ToString(Module._tolvane_screen()));
    });
  }

  // A canvas point (1080 x 1920, y up, centred) on the page.
  async onPage(o) {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById("canvas").getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    });
    return { x: r.x + (o.x / 1080 + 0.5) * r.w, y: r.y + (0.5 - o.y / 1920) * r.h };
  }

  async tap(o) {
    const at = await this.onPage(o);
    await this.page.touchscreen.tap(at.x, at.y);
  }

  async click(o) {
    const at = await this.onPage(o);
    await this.page.mouse.click(at.x, at.y);
  }

  // A button that stood still since the last look and takes taps: tap it once.
  async press(s, p) {
    const o = find(s, p);
    if (!o || !o.b) return false;
    const a = this.aimed;
    if (!a || a.p !== o.p || Math.abs(a.x - o.x) > 0.5 || Math.abs(a.y - o.y) > 0.5) {
      this.aimed = o;
      return false;
    }
    this.aimed = null;
    await this.tap(o);
    return true;
  }

  async until(what, test, limit = LIMIT) {
    const end = Date.now() + limit;
    for (;;) {
      const s = await this.screen();
      const got = s && (await test(s));
      if (got) return got;
      const gaveUp = this.lines.find((l) => l.includes("tolvane: autoplay:"));
      if (gaveUp) this.fail(gaveUp);
      if (Date.now() > end) {
        await this.shot("timeout");
        this.fail("timed out waiting for " + what);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Lets the game run a few frames, so that each tap is its own press and release.
  frames(n) {
    return this.page.evaluate(
      (n) => new Promise((done) => {
        const step = () => (n-- > 0 ? requestAnimationFrame(step) : done());
        step();
      }),
      n,
    );
  }

  shot(name) {
    return this.page.screenshot({ path: path.join(shots, `${this.name}-${name}.png`) });
  }

  record() {
    return this.page.evaluate(() => FS.readFile("/data/.savedata.json", { encoding: "utf8" }));
  }

  // The record once every save has reached IndexedDB.
  async settledRecord(test = () => true) {
    let rec = null;
    await this.until("the saved record", async () => {
      const synced = await this.page.evaluate(() => Module.tolvaneSaves > 0 && !Module.tolvaneSyncing());
      rec = JSON.parse(await this.record());
      return synced && test(rec);
    }).catch((e) => {
      throw new Error(e.message + "\nrecord: " + JSON.stringify(rec));
    });
    return this.record();
  }

  contentRequests() {
    return this.requests.filter((p) => p.startsWith("/content/")).length;
  }

  noPageErrors() {
    const e = this.lines.find((l) => l.startsWith("PAGE ERROR"));
    if (e) this.fail("the page raised an error: " + e);
  }
}

function find(s, p) {
  return s && s.objects.find((o) => o.p === p);
}

function atRest(s, p) {
  const o = find(s, p);
  return o && Math.abs(o.x) < 2 && Math.abs(o.y) < 2;
}

// The cost of each frame the browser runs (the main loop's own hooks), for the
// numbers printed at the end; nothing is asserted on them.
async function timeFrames(page) {
  await page.evaluate(() => {
    window.tolvaneFrames = [];
    let start = 0;
    Module.preMainLoop = () => {
      start = performance.now();
    };
    Module.postMainLoop = () => {
      window.tolvaneFrames.push(performance.now() - start);
    };
  });
}

async function frameCost(page) {
  const t = await page.evaluate(() => window.tolvaneFrames.splice(0));
  t.sort((a, b) => a - b);
  const at = (q) => (t.length ? t[Math.min(t.length - 1, Math.floor(q * t.length))].toFixed(2) : "-");
  return `${t.length} frames, median ${at(0.5)} ms, 95th ${at(0.95)} ms`;
}

const title = (s) => s.scene === "Title" && find(s, "Canvas");

// --- play: the bot in the page ----------------------------------------------
async function play(p) {
  const t0 = Date.now();
  await p.open("&autoplay&levels=1-2&name=Web&seed=7");
  await p.until("the title", title);
  console.log(`play: title after ${Date.now() - t0} ms (first visit)`);
  await timeFrames(p.page);
  const summary = await p.until("the bot's summary", () => p.lines.find((l) => l.startsWith('{"summary"')), 5 * LIMIT);
  console.log(`play: frame cost while playing: ${await frameCost(p.page)}`);
  const results = p.lines.filter((l) => l.startsWith('{"level"')).map((l) => JSON.parse(l));
  for (const r of results) console.log(`play: level ${r.level}: rank ${r.rank}, ${r.corrects}/${r.rounds} right`);
  if (results.length !== 2 || results.some((r, i) => r.level !== i + 1))
    p.fail("the bot did not play levels 1 and 2 once each: " + summary);
  for (const r of results) {
    if (r.rank !== "S" || r.rounds < 1 || r.corrects !== r.rounds)
      p.fail(`level ${r.level} was not played perfectly: ${JSON.stringify(r)}`);
  }
  await p.shot("result");
  // Stars are kept by level number; the player's level opens the next one.
  const saved = await p.settledRecord((rec) => rec.star[1] === 3 && rec.star[2] === 3);
  const rec = JSON.parse(saved);
  if (rec.playerName !== "Web" || !(rec.point > 0) || rec.playerLevel < 3)
    p.fail("the record does not hold the two levels: " + saved);
  console.log(`play: record saved: ${rec.point} points for ${rec.playerName}, level 3 open`);
  p.noPageErrors();

  // A second visit: the same record, nothing downloaded.
  await p.page.close();
  await p.open();
  await p.until("the title after the reload", title);
  await p.shot("title-again");
  const reloaded = await p.record();
  if (reloaded !== saved) p.fail("the record changed across the reload:\n" + saved + "\n---\n" + reloaded);
  if (p.contentRequests() !== 0) p.fail(`the second visit downloaded ${p.contentRequests()} content files`);
  await timeFrames(p.page);
  await p.frames(120);
  console.log(`play: frame cost on the title: ${await frameCost(p.page)}`);
  p.noPageErrors();
  console.log("play: record kept across the reload; the second visit downloaded nothing");
  await p.page.close();
}

// --- sync: the tab closed while a save's sync is in flight -------------------
async function closedDuringSync(p) {
  await p.open("&autoplay&levels=3&name=Web&seed=8");
  await p.until("the title", title);
  await p.until("no sync running", () => p.page.evaluate(() => !Module.tolvaneSyncing()));
  const before = await p.record();
  // The next sync that stores the record keeps its IndexedDB transaction open
  // (a read after each read) once the record is put: the save is in flight.
  await p.page.evaluate(() => {
    const store = IDBFS.storeRemoteEntry;
    IDBFS.storeRemoteEntry = function (idb, where, entry, done) {
      store.call(this, idb, where, entry, done);
      if (!where.endsWith("/.savedata.json") || window.tolvaneHeld) return;
      window.tolvaneHeld = new TextDecoder().decode(entry.contents);
      const more = () => (idb.get(where).onsuccess = more);
      more();
    };
  });
  const after = await p.until("a save's sync in flight", () => p.page.evaluate(() => window.tolvaneHeld), 5 * LIMIT);
  if (after === before) p.fail("the held save did not change the record");
  await p.page.close();
  await p.open();
  await p.until("the title after the closed tab", title);
  const got = await p.record();
  try {
    JSON.parse(got);
  } catch (e) {
    p.fail("the record after the closed tab does not read: " + got);
  }
  if (got !== before && got !== after) p.fail("the record after the closed tab is neither the old nor the new:\n" + got);
  console.log(`sync: tab closed during a save's sync; the record read back is the ${got === before ? "old" : "new"} one, whole`);
  p.noPageErrors();
  await p.page.close();
}

// --- download: the error panel, Retry, a stall -------------------------------
async function download(p) {
  const errorShown = (s) => find(s, "Canvas/ErrorSet") && (find(s, "Canvas/ErrorSet/ErrorText") || {}).t;
  const { faults } = p.server;
  faults.set("/content/Android/bg", "broken");
  await p.open();
  const broken = await p.until("the error panel for a damaged bundle", errorShown);
  if (!/damaged bundle/.test(broken)) p.fail("the error panel does not say the bundle is damaged: " + broken);
  await p.shot("error-damaged");
  console.log(`download: a damaged bundle shows "${broken}"`);

  // The other bundles are cached by now: the retry fetches this one alone.
  faults.set("/content/Android/bg", "stall");
  p.server.stallStartedAt = 0;
  await p.until("Retry", (s) => p.press(s, "Canvas/ErrorSet/Retry"));
  await p.until("the error panel to go", (s) => !find(s, "Canvas/ErrorSet"));
  const stalled = await p.until("the error panel for a stalled transfer", errorShown, 3 * STALL_SECONDS * 1000);
  const waited = (Date.now() - p.server.stallStartedAt) / 1000;
  if (!p.server.stallStartedAt || waited < STALL_SECONDS - 1) p.fail(`the stalled transfer ended after ${waited} s`);
  if (!/stalled/.test(stalled)) p.fail("the error panel does not say the transfer stalled: " + stalled);
  await p.shot("error-stalled");
  console.log(`download: a transfer stalled halfway shows "${stalled}" after ${waited.toFixed(1)} s`);

  faults.clear();
  await p.until("Retry", (s) => p.press(s, "Canvas/ErrorSet/Retry"));
  await p.until("the title after Retry", title);
  await p.shot("title");
  p.noPageErrors();
  console.log("download: Retry with the good bundles reaches the title");

  // A desktop browser: a click on the name entry and typing go through SDL
  // as before, and the phone keyboard's input stays out of it.
  const field = "Canvas/NewIntro/Card/NameInput";
  const entry = () => p.screen().then((s) => ((find(s, field + "/Text") || {}).t || "").replace("|", ""));
  await p.until("the introduction", (s) => atRest(s, "Canvas/NewIntro") && find(s, field));
  const before = await entry();
  await p.until("the name entry", async (s) => {
    const o = find(s, field);
    if (!o || !o.b) return false;
    await p.click(o);
    return true;
  });
  await p.until("the name entry focused", (s) => /\|$/.test((find(s, field + "/Text") || {}).t || ""));
  await p.page.keyboard.type("Bo");
  await p.until("the typed letters", async () => (await entry()) === before + "Bo");
  if (await p.page.evaluate(() => document.activeElement && document.activeElement.id === "tolvane-keyboard"))
    p.fail("a mouse click focused the phone keyboard's input");
  console.log(`download: a mouse click and desktop typing give "${before}Bo", without the phone keyboard`);
  await p.page.close();
}

// --- japanese: taps and typing on a Japanese phone ---------------------------
async function japanese(p) {
  await p.open();
  const audio = () =>
    p.page.evaluate(() => {
      const c = Module.SDL2 && Module.SDL2.audioContext;
      return c ? c.state : "none";
    });
  await p.until("the introduction", (s) => atRest(s, "Canvas/NewIntro") && find(s, "Canvas/NewIntro/Card/NameInput"));
  const prompt = (find(await p.screen(), "Canvas/NewIntro/Card/Prompt") || {}).t;
  if (prompt !== "なまえをおしえてください") p.fail("the introduction is not in Japanese: " + prompt);
  // Headless Chromium may start the context running even so; a phone holds it.
  const beforeTap = await audio();

  // The first tap: the name entry, which opens the phone's keyboard. A name
  // with characters the packed font lacks, typed through the IME.
  const name = "鷹之丞";
  const field = "Canvas/NewIntro/Card/NameInput";
  const typed = async () => ((find(await p.screen(), field + "/Text") || {}).t || "").replace("|", "");
  const keyboardUp = () => p.page.evaluate(() => document.activeElement && document.activeElement.id === "tolvane-keyboard");
  await p.until("the name entry", (s) => p.press(s, field));
  await p.until("the phone keyboard", keyboardUp, 5_000);
  await p.until("the name entry focused", (s) => /\|$/.test((find(s, field + "/Text") || {}).t || ""));
  const cdp = await p.page.createCDPSession();
  // Plain letters as a phone's keyboard inserts them; then deleting, as a
  // phone's keyboard does (no key: the input loses the character before the
  // caret) and by a Backspace key.
  await cdp.send("Input.insertText", { text: "Annie" });
  await p.until("the ASCII name", async () => (await typed()) === "Annie");
  for (let i = 0; i < 2; i++) {
    await p.page.evaluate(() => {
      const i = document.activeElement;
      i.value = "";
      i.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward" }));
    });
  }
  await p.until("two letters deleted by the phone's keyboard", async () => (await typed()) === "Ann");
  for (let i = 0; i < 3; i++) await p.page.keyboard.press("Backspace");
  await p.until("the ASCII name gone", async () => (await typed()) === "");
  // The IME: two compositions, each committed by the IME's own choice.
  await cdp.send("Input.imeSetComposition", { text: "たか", selectionStart: 2, selectionEnd: 2 });
  await p.until("the composition shown", async () => (await typed()) === "たか");
  await cdp.send("Input.insertText", { text: "鷹" });
  await cdp.send("Input.imeSetComposition", { text: "の", selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.imeSetComposition", { text: "のじょう", selectionStart: 4, selectionEnd: 4 });
  await p.until("the second composition", async () => (await typed()) === "鷹のじょう");
  await cdp.send("Input.insertText", { text: "之丞" });
  await p.until("the typed name, drawn", async (s) => (await typed()) === name && !find(s, field + "/Text").m);
  await p.frames(10);
  await p.shot("typed");

  // Audio: the context resumed on the tap, and the mixer's output is not silence.
  await p.until("the audio context to run", async () => (await audio()) === "running", 10_000);
  await p.page.evaluate(() => {
    const sdl = Module.SDL2;
    const a = sdl.audioContext.createAnalyser();
    sdl.audio.scriptProcessorNode.connect(a);
    window.tolvaneLoudness = () => {
      const d = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(d);
      return d.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    };
  });
  await p.until("sound from the game", () => p.page.evaluate(() => window.tolvaneLoudness() > 0.001), 20_000);
  console.log(`japanese: audio context "${beforeTap}" before the first tap, then running and playing`);

  // Enter on the phone's keyboard takes the name, as the OK button does, and the keyboard goes.
  await p.page.keyboard.press("Enter");
  await p.until("the keyboard gone", async () => !(await keyboardUp()), 5_000);
  const greeting = await p.until("the greeting, every character drawn", (s) => {
    const m = find(s, "Canvas/NewIntro/Card/Greeting/Message");
    return m && m.t && !m.m && m.t;
  });
  if (greeting !== `Tolvaneへようこそ${name}さん!!`) p.fail("the greeting reads: " + greeting);
  const whole = p.requests.filter((r) => r === "/fonts/ipagp.ttf").length;
  if (whole !== 1) p.fail(`the whole font was fetched ${whole} times`);
  await p.frames(30);
  await p.shot("greeting");
  console.log(`japanese: "${greeting}" drawn whole once the whole font came`);

  await p.until("the main menu", async (s) => {
    if (find(s, "Canvas/NewIntro")) return (await p.press(s, "Canvas/NewIntro/Card/Greeting/Start")) && false;
    if (find(s, "Canvas/LoginBonus")) return (await p.press(s, "Canvas/LoginBonus/Card/Claim")) && false;
    return atRest(s, "Canvas/MainUI");
  });
  const caption = (find(await p.screen(), "Canvas/MainUI/StagesCaption") || {}).t;
  if (caption !== "ステージ") p.fail("the main menu is not in Japanese: " + caption);
  await p.frames(30);
  await p.shot("title");
  const saved = JSON.parse(await p.settledRecord((rec) => rec.playerName === name));
  console.log(`japanese: typed on the phone keyboard, the record holds "${saved.playerName}"`);

  // The news link: a new tab without a way back, this tab stays on the game.
  const link = "https://twitter.com/tolvane_jp";
  await p.page.evaluate(() => {
    const open = window.open;
    window.tolvaneOpened = [];
    window.open = function (...a) {
      window.tolvaneOpened.push(a);
      return open.apply(this, a);
    };
  });
  const opened = browser.waitForTarget((t) => t.url().startsWith(link), { timeout: LIMIT });
  await p.until("the news link", (s) => p.press(s, "Canvas/MainUI/TwitterButton"));
  const tab = await (await opened).page();
  const calls = await p.page.evaluate(() => window.tolvaneOpened);
  if (calls.length !== 1 || calls[0][1] !== "_blank" || !/noopener/.test(calls[0][2] || ""))
    p.fail("the link did not open in a new tab with noopener: " + JSON.stringify(calls));
  if (tab && (await tab.evaluate(() => window.opener !== null))) p.fail("the new tab can reach the game's tab");
  if (p.page.url() !== p.url + "?log") p.fail("the game's tab navigated to " + p.page.url());
  if (!(await p.screen())) p.fail("the game stopped after the link opened");
  if (tab) await tab.close();
  console.log(`japanese: the news link opened ${link} in a new tab with noopener; the game's tab stayed`);
  await backupDownload(p, name);
  p.noPageErrors();
  await p.page.close();

  await p.open();
  await p.until("the title after the reload", title);
  const kept = JSON.parse(await p.record()).playerName;
  if (kept !== name) p.fail("after the reload the record's name is " + kept);
  console.log(`japanese: the name "${kept}" kept across the reload`);
  await p.page.close();
}

// From the main menu: settings, Backups, "Back up": the browser downloads the
// new backup, byte for byte the file the game keeps, holding the record.
async function backupDownload(p, name) {
  const folder = fs.mkdtempSync(path.join(shots, "downloads-"));
  const cdp = await p.page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: folder, eventsEnabled: true, browserContextId: p.context.id,
  });
  const begun = [];
  let done = null;
  cdp.on("Browser.downloadWillBegin", (e) => begun.push(e));
  cdp.on("Browser.downloadProgress", (e) => {
    if (e.state !== "inProgress") done = e;
  });
  await p.until("the settings", async (s) => atRest(s, "Canvas/GameSetting") || ((await p.press(s, "Canvas/MainUI/SettingsButton")) && false));
  await p.until("the backups page", async (s) => atRest(s, "Canvas/Backups") || ((await p.press(s, "Canvas/GameSetting/BackupsButton")) && false));
  await p.until("Back up", (s) => p.press(s, "Canvas/Backups/SaveCard/BackUpNow"));
  const status = await p.until("the backup's status line", (s) => (find(s, "Canvas/Backups/ListCard/Status") || {}).t);
  await p.until("the download", () => done, 20_000);
  await p.frames(10);
  await p.shot("backup");
  if (done.state !== "completed") p.fail("the backup's download ended " + done.state);
  if (begun.length !== 1) p.fail(`${begun.length} downloads began`);
  const file = begun[0].suggestedFilename;
  if (!/^tolvane-[0-9-]+\.tolvane-backup$/.test(file) || !status.endsWith(file)) p.fail(`the download "${file}" is not the backup named in "${status}"`);
  const got = fs.readFileSync(path.join(folder, file));
  const kept = Buffer.from(await p.page.evaluate((f) => Array.from(FS.readFile("/data/backups/" + f)), file));
  if (!got.equals(kept)) p.fail(`the downloaded backup (${got.length} bytes) differs from the kept one (${kept.length} bytes)`);
  const text = got.toString("utf8");
  const body = JSON.parse(text.slice(text.indexOf("\n") + 1));
  if (body.record.playerName !== name) p.fail("the downloaded backup holds the name " + body.record.playerName);
  console.log(`japanese: "Back up" downloaded ${file} (${got.length} bytes), the kept file byte for byte, "${body.record.playerName}" in it`);
  // A second backup later in the same visit downloads too.
  done = null;
  await new Promise((r) => setTimeout(r, 1100));
  await p.until("Back up again", (s) => p.press(s, "Canvas/Backups/SaveCard/BackUpNow"));
  await p.until("the second download", () => done, 20_000).catch(async (e) => { await p.shot("backup-again"); throw e; });
  if (done.state !== "completed" || begun.length !== 2) p.fail("the second backup was not downloaded: " + JSON.stringify(done));
  console.log(`japanese: a second backup downloaded ${begun[1].suggestedFilename}`);
  await cdp.detach();
}

// Each case is a player of its own (its own IndexedDB); two run side by side.
const playing = new Player("play", await browser.createBrowserContext(), await serve());
const fetching = new Player("download", await browser.createBrowserContext(), await serve());
const speaking = new Player("japanese", await browser.createBrowserContext(), await serve(), "ja-JP");
// TOLVANE_WEB_CASES=japanese,download runs only those (sync needs play).
const only = (process.env.TOLVANE_WEB_CASES || "play,sync,download,japanese").split(",");
const run = (name, c) => (only.includes(name) ? c() : Promise.resolve());
try {
  await Promise.all([
    run("play", () => play(playing)).then(() => run("sync", () => closedDuringSync(playing))),
    run("download", () => download(fetching)),
  ]);
  await run("japanese", () => japanese(speaking));
  console.log("browser test passed");
} finally {
  await browser.close();
  for (const it of servers) {
    for (const res of it.held) res.destroy();
    it.server.close();
  }
}
