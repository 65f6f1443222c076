// The browser build tested in a real browser: Debian's Chromium, headless, driven through its
// DevTools protocol (chrome-remote-interface, which downloads no browser of its own), on a phone's
// screen (360 x 640 CSS pixels at device scale 3, touch on). It checks that
//   - the page loads from a server on 127.0.0.1 and the game draws its first frame,
//   - a tap through the consent form and the menu's Play button starts the first level, which is
//     drawn (its screenshot has the colours of a level, not of a blank canvas),
//   - a touch drag on the lower screen moves the hero,
//   - a reload finds the stored progress (the count of levels started) where it was left,
//   - and the console holds no error.
// Usage: node tests/web/browser-test.mjs SITE_FOLDER [--screenshots DIR]
//        node tests/web/browser-test.mjs SITE_FOLDER --measure STAGE:INDEX [--scale DPR] [--seconds S]
//          (the game's own time per frame on that level over S seconds, 10 unless given, and the
//          frames the browser delivers; where the browser delivers few frames a second, the game's
//          steps are capped at a quarter second, so a longer S is needed to reach the fight)
import CDP from "chrome-remote-interface";
import { PNG } from "pngjs";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startServer } from "../../web/serve.mjs";

const args = process.argv.slice(2);
const site = args.find((a, i) => !a.startsWith("--") && !(args[i - 1] || "").startsWith("--")) || "build/web/site";
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const screenshots = option("--screenshots");
const measureLevel = option("--measure");
const measureSeconds = Number(option("--seconds") || 10);
const consoleLines = [];  // shown when a check fails
const phone = { width: 360, height: 640, deviceScaleFactor: Number(option("--scale") || 3), mobile: true };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "qf-chromium-"));
  const flags = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
    "--autoplay-policy=user-gesture-required", `--user-data-dir=${profile}`,
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");  // root may not sandbox
  const browser = spawn(process.env.CHROMIUM || "chromium", flags, { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  browser.stderr.on("data", (d) => { log += d; });
  const portFile = join(profile, "DevToolsActivePort");
  for (let i = 0; i < 300 && !existsSync(portFile); i++) await sleep(100);
  if (!existsSync(portFile)) throw new Error("chromium did not start:\n" + log.slice(-2000));
  const port = Number(readFileSync(portFile, "utf8").split("\n")[0]);
  return { browser, port, profile };
}

// The page's own view of the game (the functions the game exports for this).
async function evaluate(client, expression) {
  const { result, exceptionDetails } = await client.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
  return result.value;
}
const state = async (c) => JSON.parse((await evaluate(c, "window.Module && Module.ccall ? Module.ccall('qf_state','string',[],[]) : '{}'")) || "{}");

async function waitFor(what, seconds, probe) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

// A control's centre in CSS pixels of the page (the game answers in canvas pixels).
async function controlPoint(client, name) {
  return evaluate(client, `(() => {
    const at = Module.ccall('qf_control_centre', 'string', ['string'], [${JSON.stringify(name)}]);
    if (!at) return null;
    const [x, y] = at.split(' ').map(Number);
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  })()`);
}

async function touch(client, type, points) {
  await client.Input.dispatchTouchEvent({ type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })) });
}

async function tap(client, name, seconds = 30) {
  const at = await waitFor(`the control "${name}"`, seconds, () => controlPoint(client, name));
  await touch(client, "touchStart", [at]);
  await sleep(80);
  await touch(client, "touchEnd", []);
  return at;
}

async function screenshot(client, file) {
  const { data } = await client.Page.captureScreenshot({ format: "png" });
  const bytes = Buffer.from(data, "base64");
  if (file) writeFileSync(file, bytes);
  return PNG.sync.read(bytes);
}

// How a level's picture differs from a blank or single-colour canvas: many colours, none
// covering most of the screen, green ground and some dark and bright parts.
function colours(image) {
  const buckets = new Map();
  let greenish = 0;
  const n = image.width * image.height;
  for (let i = 0; i < n; i += 7) {
    const r = image.data[i * 4], g = image.data[i * 4 + 1], b = image.data[i * 4 + 2];
    const key = (r >> 4) * 256 + (g >> 4) * 16 + (b >> 4);
    buckets.set(key, (buckets.get(key) || 0) + 1);
    if (g > r + 10 && g > b + 10) greenish++;
  }
  const samples = Math.ceil(n / 7);
  const top = Math.max(...buckets.values()) / samples;
  return { distinct: buckets.size, topShare: top, greenShare: greenish / samples };
}

async function openPage(client, url) {
  await client.Page.navigate({ url });
  return waitFor("the first drawn frame", 90, async () => {
    const failure = await evaluate(client, "window.qfFailure || null");
    if (failure) throw new Error("the page says: " + failure);
    return evaluate(client, "window.qfFirstFrameMs || null");
  });
}

async function main() {
  const server = await startServer(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const { browser, port, profile } = await launchChromium();
  const errors = [];
  let client;
  try {
    client = await CDP({ port, host: "127.0.0.1" });
    const { Page, Runtime, Log, Emulation } = client;
    await Promise.all([Page.enable(), Runtime.enable(), Log.enable()]);
    Runtime.consoleAPICalled(({ type, args: values }) => {
      const text = values.map((v) => v.value ?? v.description).join(" ");
      consoleLines.push(`${type}: ${text}`);
      if (type === "error" || type === "assert") errors.push(text);
    });
    Runtime.exceptionThrown(({ exceptionDetails: e }) => errors.push(e.exception?.description || e.text));
    Log.entryAdded(({ entry }) => { if (entry.level === "error") errors.push(`${entry.source}: ${entry.text} ${entry.url || ""}`); });
    await Emulation.setDeviceMetricsOverride(phone);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });

    if (measureLevel) return await measure(client, origin);

    const firstFrame = await openPage(client, `${origin}/`);
    check(true, `the page loads from ${origin} and draws its first frame ${Math.round(firstFrame)} ms after the page load began`);

    // A fresh browser: the consent form, then the menu.
    await tap(client, "ConsentAccept", 60);
    await tap(client, "Play", 60);
    const inLevel = await waitFor("the first level with its hero", 60, async () => {
      const s = await state(client);
      return s.scene === "DuskmarchGameplay" && s.hero ? s : null;
    });
    check(true, `Play starts the first level (${inLevel.level})`);
    await sleep(2500);  // the camera settles on the hero
    const shot = colours(await screenshot(client, screenshots && join(screenshots, "web-level.png")));
    check(shot.distinct >= 40 && shot.topShare < 0.6 && shot.greenShare > 0.05,
          `the level is drawn: ${shot.distinct} colours, the commonest on ${(shot.topShare * 100).toFixed(0)} % of the screen, ` +
          `green on ${(shot.greenShare * 100).toFixed(0)} %`);

    // A drag from the lower middle of the screen, upwards: the joystick walks the hero forwards.
    const before = (await state(client)).hero;
    const start = { x: phone.width / 2, y: phone.height * 0.8 };
    await touch(client, "touchStart", [start]);
    for (let i = 1; i <= 10; i++) {
      await touch(client, "touchMove", [{ x: start.x, y: start.y - i * 6 }]);
      await sleep(30);
    }
    await sleep(1200);
    if (screenshots) await screenshot(client, join(screenshots, "web-drag.png"));
    await touch(client, "touchEnd", []);
    const after = (await state(client)).hero;
    const moved = Math.hypot(after[0] - before[0], after[1] - before[1]);
    check(moved > 1, `a touch drag on the lower screen moves the hero ${moved.toFixed(2)} units`);

    // What the game stored (the levels started, written when the level began) is there again
    // after a reload, read back from the browser's storage.
    const stored = (await state(client)).levelsStarted;
    await openPage(client, `${origin}/`);
    const reloaded = await waitFor("the stores after the reload", 30, async () => {
      const s = await state(client);
      return s.scene ? s : null;
    });
    check(stored >= 1 && reloaded.levelsStarted === stored,
          `a reload keeps the stored progress (levels started: ${stored} before, ${reloaded.levelsStarted} after)`);
    await sleep(3000);
    check(!(await controlPoint(client, "ConsentAccept")), "a reload does not ask for consent again");
    if (screenshots) await screenshot(client, join(screenshots, "web-menu.png"));

    check(errors.length === 0, `the console holds no errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
    await badInput(client, origin);
  } finally {
    if (client) await client.close().catch(() => {});
    browser.kill("SIGTERM");
    await new Promise((done) => browser.once("exit", done).once("error", done));
    server.close();
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    } catch {
      // Chromium's last writes; the temporary folder goes with the machine's.
    }
  }
}

// What the page shows when it cannot start the game: its message, the canvas hidden.
async function pageMessage(client, url) {
  await client.Page.navigate({ url });
  return waitFor("the page's message", 60, () =>
    evaluate(client, `(() => {
      const cover = document.getElementById("cover");
      if (!cover) return null;  // not parsed yet
      const shown = !cover.classList.contains("gone") && cover.classList.contains("failed");
      return window.qfFailure ? { text: window.qfFailure, shown, canvasHidden: document.getElementById("canvas").hidden } : null;
    })()`));
}

// Bad input: a missing WebGL 2, a failed download of the data, storage the browser refuses. Each
// gets one clear message on the page, never a blank canvas; refused storage lets the game run.
async function badInput(client, origin) {
  const { Page, Network } = client;
  await Network.enable();
  await Network.setBlockedURLs({ urls: ["*quiverfall.data"] });
  const download = await pageMessage(client, `${origin}/`);
  check(/could not be downloaded/.test(download.text) && download.shown && download.canvasHidden,
        `a failed download of the data says so: "${download.text}"`);
  await Network.setBlockedURLs({ urls: [] });

  const { identifier: noWebGl } = await Page.addScriptToEvaluateOnNewDocument({ source: `
    HTMLCanvasElement.prototype.getContext = (original => function (type, ...rest) {
      return type === "webgl2" ? null : original.call(this, type, ...rest);
    })(HTMLCanvasElement.prototype.getContext);` });
  const webgl = await pageMessage(client, `${origin}/`);
  check(/needs WebGL 2/.test(webgl.text) && webgl.shown && webgl.canvasHidden, `a browser without WebGL 2 is told so: "${webgl.text}"`);
  await Page.removeScriptToEvaluateOnNewDocument({ identifier: noWebGl });

  const { identifier: noStorage } = await Page.addScriptToEvaluateOnNewDocument({ source: `
    IDBFactory.prototype.open = function () { throw new DOMException("The user denied permission", "SecurityError"); };` });
  await openPage(client, `${origin}/`);
  const notice = await waitFor("the storage notice", 10, () => evaluate(client, "window.qfNotice || null"));
  await sleep(1500);
  const running = await state(client);
  check(/lets this page store nothing/.test(notice) && running.scene,
        `refused storage is named on the page ("${notice}") and the game runs on (scene ${running.scene})`);
  await Page.removeScriptToEvaluateOnNewDocument({ identifier: noStorage });
}

// The frame time of one level in headless Chromium: the game's own time per frame (events, the
// engine's frame, the draw calls), over some seconds of play after it settles.
async function measure(client, origin) {
  const firstFrame = await openPage(client, `${origin}/?level=${encodeURIComponent(measureLevel)}`);
  await sleep(3000);
  await evaluate(client, "Module.qfFrameTimes = []");
  const began = await evaluate(client, "performance.now()");
  await sleep(measureSeconds * 1000);
  const times = await evaluate(client, "Module.qfFrameTimes");
  const elapsed = (await evaluate(client, "performance.now()")) - began;
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const p95 = times[Math.floor(times.length * 0.95)];
  console.log(JSON.stringify({ level: measureLevel, scale: phone.deviceScaleFactor, seconds: measureSeconds, firstFrameMs: Math.round(firstFrame),
                               frames: times.length, framesPerSecond: +(times.length * 1000 / elapsed).toFixed(1),
                               meanMs: +mean.toFixed(2), p95Ms: +p95.toFixed(2), state: await state(client) }));
}

main().then(() => {
  if (failures) {
    console.log("the page's last console lines:\n  " + consoleLines.slice(-40).join("\n  "));
    console.log(`browser tests: ${failures} failed`);
    process.exit(1);
  }
  console.log("browser tests: all passed");
  process.exit(0);
}, (error) => {
  console.log("the page's last console lines:\n  " + consoleLines.slice(-40).join("\n  "));
  console.log(`FAIL ${error.message}`);
  process.exit(1);
});
