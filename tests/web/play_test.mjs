// The game in headless Chromium, played as a phone player would: touches on the canvas only.
// Opens the page on a portrait phone screen, enters the new mode from the home view, pours level 1
// to the win, reloads, and checks that the home view now offers level 2 (the save survived).
// Screenshots go to build/web/shots/ (scripts/web test copies them where asked).
//   node tests/web/play_test.mjs DIST_DIR [SHOT_DIR]
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

const dist = process.argv[2] || "build/web/dist";
const shots = process.argv[3] || "build/web/shots";
mkdirSync(shots, { recursive: true });
let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log("ok   " + what); } else { failed++; console.log("FAIL " + what); }
  return ok;
}

// The server picks a free port and prints it.
async function serve(...flags) {
  const server = spawn("python3", [path.join(path.dirname(new URL(import.meta.url).pathname), "serve.py"),
                                   ...flags, dist, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(parseInt(String(d), 10)));
    server.once("exit", () => reject(new Error("the test server did not start")));
  });
  return { server, port };
}
const { server, port } = await serve();
const plain = await serve("--plain");
const url = `http://127.0.0.1:${port}/?arg=--seed&arg=7`;

const profile = mkdtempSync(path.join(tmpdir(), "decant-chromium-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run", "--mute-audio",
              "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                         headless: true, args });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = [];

try {
  const page = await browser.newPage();
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + (e.stack || e.message)));
  // WEB_VIEW=WxHxRATIO picks another phone (the pour figure beside the desktop's 540x960: 540x960x1).
  const [vw, vh, ratio] = (process.env.WEB_VIEW || "390x844x2").split("x").map(Number);
  await page.emulate({ viewport: { width: vw, height: vh, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 13) Mobile" });

  async function open() {
    const t0 = Date.now();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.decantFirstFrameMs !== undefined, { timeout: 60000 });
    return { wall: Date.now() - t0, page: await page.evaluate(() => window.decantFirstFrameMs) };
  }
  const points = (name) => page.evaluate((n) => Module.decantPoints(n), name);
  const texts = (p) => page.evaluate((n) => Module.decantTexts(n), p);
  async function waitFor(what, fn, ms = 20000) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error("timed out waiting for " + what);
      await sleep(100);
    }
  }
  async function touch(p) { await page.touchscreen.tap(p[0], p[1]); }
  async function press(name) {
    const p = await waitFor(name, async () => (await points(name))[0]);
    await touch(p);
  }

  const first = await open();
  console.log(`first frame: ${Math.round(first.page)} ms after navigation start (${first.wall} ms wall)`);
  check(await page.evaluate(() => window.crossOriginIsolated), "the page is cross-origin isolated");
  const canvas = await page.evaluate(() => { const c = document.getElementById("canvas");
                                             return [c.width, c.height, c.clientWidth, c.clientHeight]; });
  check(canvas[0] === vw * ratio && canvas[1] === vh * ratio, `the canvas fills the phone at its pixel ratio (${canvas})`);
  // The loading screen covers the first seconds; the home view's mode button takes the tap after it.
  const levelBefore = await waitFor("the home view", async () => (await texts("Btn_NewMode/Level"))[0], 30000);
  check(levelBefore === "1", `a fresh save offers level 1 on the home view (got ${levelBefore})`);
  await sleep(5500);
  await press("Btn_NewMode");
  const tubes = await waitFor("the board", async () => { const t = await points("Tube"); return t.length === 3 && t; });
  await sleep(2500);  // the camera's move to the board
  const board = await points("Tube");
  await page.screenshot({ path: path.join(shots, "web_board.png") });
  // Level 1: the two single units go onto the pair in the first tube.
  // A tap refused while a pour still runs (its log line says so) is made again a moment later.
  async function tapTube(i) {
    for (let attempt = 0; attempt < 10; ++attempt) {
      const seen = log.length;
      await touch(board[i]);
      await sleep(500);
      if (!log.slice(seen).some((l) => l.includes("refused"))) return;
      await sleep(500);
    }
    throw new Error("tube " + i + " kept refusing taps");
  }
  const pourStats = [];
  for (const [from, to] of [[1, 0], [2, 0]]) {
    await tapTube(from);
    await page.evaluate(() => Module.decantFrameStats(true));
    await tapTube(to);
    await sleep(1500);
    pourStats.push(await page.evaluate(() => Module.decantFrameStats(true)));
  }
  for (const p of pourStats)
    console.log(`pour at ${canvas[0]}x${canvas[1]}: ${p.frames} frames in ${p.span} ms ` +
                `(${(p.span / Math.max(1, p.frames)).toFixed(1)} ms a frame shown); the game's own work a frame: ` +
                `mean ${p.mean} ms, p50 ${p.p50} ms, p95 ${p.p95} ms, max ${p.max} ms`);
  await waitFor("the win panel", async () => (await points("Btn_Next")).length > 0, 20000);
  await sleep(800);
  await page.screenshot({ path: path.join(shots, "web_win.png") });
  check(true, "level 1 won by touches on the canvas");
  check(tubes.length === 3, "level 1 has three tubes");

  // Close the tab's page the hard way: a reload, no chance to save anything on the way out.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.decantFirstFrameMs !== undefined, { timeout: 60000 });
  const levelAfter = await waitFor("the home view", async () => (await texts("Btn_NewMode/Level"))[0], 30000);
  await sleep(5500);
  await page.screenshot({ path: path.join(shots, "web_home_after_reload.png") });
  check(levelAfter === "2", `after the reload the home view offers level 2 (got ${levelAfter})`);

  // Two fingers spreading apart over the room move its camera in.
  const cdp = await page.createCDPSession();
  const before = await page.evaluate(() => Module.decantCamera());
  const fingers = (d) => [{ x: 195 - d, y: 380, id: 1 }, { x: 195 + d, y: 380, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(30) });
  for (let d = 35; d <= 120; d += 5) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(d) });
    await sleep(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(500);
  const after = await page.evaluate(() => Module.decantCamera());
  const moved = Math.hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
  // Spread by 180 CSS px (360 device px) the pinch moves it about 3.6 units; a drag of one finger
  // alone (touches lost, only the pointer seen) could pan it at most half of that.
  check(moved > 2.5, `a pinch on the room moves its camera in (${moved.toFixed(3)} world units)`);

  // A static host that sends no isolation headers: the page's service worker adds them.
  const host = await browser.newPage();
  await host.goto(`http://127.0.0.1:${plain.port}/index.html`, { waitUntil: "load" });
  await host.waitForFunction(() => window.decantFirstFrameMs !== undefined, { timeout: 60000 });
  check(await host.evaluate(() => window.crossOriginIsolated),
        "on a host without the isolation headers the game starts after one reload");
} catch (e) {
  check(false, "the browser run: " + e.message);
} finally {
  await browser.close();
  server.kill();
  plain.server.kill();
  rmSync(profile, { recursive: true, force: true });
}
if (failed) console.log(log.slice(-40).join("\n"));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
