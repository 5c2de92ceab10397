// The browser test: headless Chromium plays the site served on 127.0.0.1 the
// way a player does. It loads the page, waits for the title, passes the
// introduction, plays level 1 to its result panel by tapping the on-screen
// keys, reloads, and checks that the record and the bundle cache were kept.
// It reads the screen through the web build's look (Module._tolvane_screen)
// and only ever taps the page.
//   node browser-test.mjs URL SHOTS_DIR
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.TOLVANE_NPM + "/");
const puppeteer = require("puppeteer-core");

const [url, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const LIMIT = 120_000; // the longest any step may take, never a pace

const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args,
  userDataDir: fs.mkdtempSync(path.join(shots, "profile-")),
});

let page;
const lines = [];
let contentRequests = 0;

async function open() {
  page = await browser.newPage();
  await page.setViewport({ width: 405, height: 720, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("PAGE ERROR " + e.message));
  page.on("request", (r) => {
    if (r.url().includes("/content/")) contentRequests++;
  });
}

async function screen() {
  return page.evaluate(() => {
    if (!window.Module || !Module._tolvane_screen || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._tolvane_screen()));
  });
}

function find(s, p) {
  return s && s.objects.find((o) => o.p === p);
}

function children(s, p) {
  return s ? s.objects.filter((o) => o.p.startsWith(p + "/") && !o.p.slice(p.length + 1).includes("/")) : [];
}

// A canvas point (1080 x 1920, y up, centred) on the page.
async function tap(o) {
  const r = await page.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  await page.touchscreen.tap(r.x + (o.x / 1080 + 0.5) * r.w, r.y + (0.5 - o.y / 1920) * r.h);
}

// Lets the game run a few frames, so that each tap is its own press and release.
function frames(n) {
  return page.evaluate(
    (n) => new Promise((done) => {
      const step = () => (n-- > 0 ? requestAnimationFrame(step) : done());
      step();
    }),
    n,
  );
}

async function until(what, test, limit = LIMIT) {
  const end = Date.now() + limit;
  for (;;) {
    const s = await screen();
    const got = s && (await test(s));
    if (got) return got;
    if (Date.now() > end) {
      await page.screenshot({ path: path.join(shots, "timeout.png") });
      throw new Error("timed out waiting for " + what + "\n" + lines.slice(-30).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

function fail(why) {
  throw new Error(why + "\n" + lines.slice(-30).join("\n"));
}

// A button that stands still and takes taps: tap it once.
let aimed = null;
async function press(s, p) {
  const o = find(s, p);
  if (!o || !o.b) return false;
  if (!aimed || aimed.p !== o.p || Math.abs(aimed.x - o.x) > 0.5 || Math.abs(aimed.y - o.y) > 0.5) {
    aimed = o;
    return false;
  }
  aimed = null;
  await tap(o);
  return true;
}

// The cost of each frame the browser runs (the main loop's own hooks), for the
// numbers printed at the end; nothing is asserted on them.
async function timeFrames() {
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

async function frameCost() {
  const t = await page.evaluate(() => window.tolvaneFrames.splice(0));
  t.sort((a, b) => a - b);
  const at = (q) => (t.length ? t[Math.min(t.length - 1, Math.floor(q * t.length))].toFixed(2) : "-");
  return `${t.length} frames, median ${at(0.5)} ms, 95th ${at(0.95)} ms`;
}

async function shot(name) {
  await page.screenshot({ path: path.join(shots, name + ".png") });
}

function record() {
  return page.evaluate(() => FS.readFile("/data/.savedata.json", { encoding: "utf8" }));
}

// --- first visit ---------------------------------------------------------
await open();
const t0 = Date.now();
await page.goto(url + "?log", { waitUntil: "load" });
await until("the title", (s) => s.scene === "Title" && find(s, "Canvas"));
const toTitle = Date.now() - t0;
console.log(`title after ${toTitle} ms`);
await shot("1-title");
await timeFrames();
await frames(120);
console.log(`frame cost on the title: ${await frameCost()}`);

// The introduction, the daily bonus and the way to level 1, as a player goes.
let typed = false;
let question = [];
let rounds = 0;
await until("the result panel of level 1", async (s) => {
  if (find(s, "Canvas/ErrorSet")) fail("the download failed: " + (find(s, "Canvas/ErrorSet/ErrorText") || {}).t);
  if (find(s, "Canvas/resultUI")) return true;
  if (find(s, "AdsOverlay/FullScreen")) {
    if (!(find(s, "AdsOverlay/FullScreen/Panel/Countdown") || {}).t) await press(s, "AdsOverlay/FullScreen/Close");
    return false;
  }
  if (find(s, "Canvas/AskAnime")) return (await press(s, "Canvas/AskAnime/Download")) && false;
  if (find(s, "Canvas/NewIntro")) {
    if (await press(s, "Canvas/NewIntro/Card/Greeting/Start")) await shot("2-introduction");
    const field = find(s, "Canvas/NewIntro/Card/NameInput");
    if (!field) return false;
    if (!typed) {
      if (await press(s, "Canvas/NewIntro/Card/NameInput")) {
        await frames(3);
        await page.keyboard.press("End");
        for (let i = 0; i < 20; i++) await page.keyboard.press("Backspace");
        await page.keyboard.type("Web");
        typed = true;
      }
      return false;
    }
    await press(s, "Canvas/NewIntro/Card/OK");
    return false;
  }
  if (find(s, "Canvas/LoginBonus")) return (await press(s, "Canvas/LoginBonus/Card/Claim")) && false;
  if (find(s, "Canvas/StageSelect/LevelPanel")) return (await press(s, "Canvas/StageSelect/LevelContents/Level1")) && false;
  const stages = find(s, "Canvas/StageSelect");
  if (stages && Math.abs(stages.x) < 2 && Math.abs(stages.y) < 2) return (await press(s, "Canvas/StageSelect/Grid/Stage1")) && false;
  const main = find(s, "Canvas/MainUI");
  if (main && Math.abs(main.x) < 2 && Math.abs(main.y) < 2) return (await press(s, "Canvas/MainUI/StagesButton")) && false;

  // Level 1: digits flash side by side; the keys carry the digits as labels.
  const shown = s.objects.filter((o) => o.p.startsWith("Canvas/gameUI/QuestionImage/") && /\/Digit\d+$/.test(o.p) && o.t);
  if (shown.length > question.length) question = shown.map((o) => o.t);
  const ok = find(s, "Canvas/gameUI/AnswerButtons/Keys/KeyOK");
  if (ok && ok.b && question.length) {
    const keys = children(s, "Canvas/gameUI/AnswerButtons/Keys").filter((o) => /\/Key\d+$/.test(o.p));
    if (rounds === 0) await shot("3-question-answered");
    for (const digit of question) {
      const key = keys.find((k) => (find(s, k.p + "/Label") || {}).t === digit);
      if (!key) fail("no key shows the digit " + digit);
      await tap(key);
      await frames(3);
    }
    await tap(ok);
    await frames(3);
    question = [];
    rounds++;
    return false;
  }
  if (await press(s, "Canvas/gameUI/NumRoundButton")) return false;
  await press(s, "Canvas/StartPanel/StartButton");
  return false;
}, 5 * LIMIT);
console.log(`frame cost while playing: ${await frameCost()}`);
await until("the result figures", (s) => (find(s, "Canvas/resultUI/CorrectValue") || {}).t);
const shownResult = (await screen()).objects.find((o) => o.p === "Canvas/resultUI/CorrectValue").t;
console.log(`level 1 played: ${rounds} rounds answered, result "${shownResult}"`);
await shot("4-result");

// The result is saved once IndexedDB has it: points in the record and no
// sync left to run.
let rec = null;
await until("the saved record", async () => {
  rec = JSON.parse(await record());
  return rec.point > 0 && (await page.evaluate(() => Module.tolvaneSaves > 0 && !Module.tolvaneSyncing()));
}).catch((e) => fail(e.message + "\nrecord: " + JSON.stringify(rec)));
if (rec.playerName !== "Web") fail("the name typed in the introduction is not in the record: " + JSON.stringify(rec));
const saved = await record();
console.log(`record saved: ${rec.point} points for ${rec.playerName}`);

// --- second visit: the same record, no downloads --------------------------
await page.close();
lines.length = 0;
contentRequests = 0;
await open();
await page.goto(url + "?log", { waitUntil: "load" });
await until("the title after the reload", (s) => s.scene === "Title" && find(s, "Canvas"));
const reloaded = await record();
await shot("5-title-again");
if (reloaded !== saved) fail("the record changed across the reload:\n" + saved + "\n---\n" + reloaded);
if (contentRequests !== 0) fail(`the second visit downloaded ${contentRequests} content files`);
if (lines.some((l) => l.startsWith("PAGE ERROR"))) fail("the page raised an error");
console.log("record kept across the reload; second visit downloaded nothing");
await browser.close();
console.log("browser test passed");
