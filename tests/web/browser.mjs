// What the browser tests share: the page served on 127.0.0.1 (scripts/web-serve.py, a free
// port), Debian's chromium driven by puppeteer-core (no browser of its own), and the game's
// page as the tests use it: its state, its nodes by name, game time moved on under the test
// clock, and real touches through the DevTools protocol.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";

export const ROOT = path.resolve(import.meta.dirname, "../..");
export const BUILD = process.env.MM_WEB_BUILD || path.join(ROOT, "build-web");

// Serves `folder` until stop(); resolves to { url, stop }.
export function serve(folder = BUILD) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(ROOT, "scripts/web-serve.py"), folder, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.on("error", reject);
    server.stdout.setEncoding("utf8");
    server.stdout.on("data", (text) => {
      const found = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (found) resolve({ url: found[1], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error("the page's server ended (" + code + ")")));
  });
}

// The page served and a fresh browser for a test file's tests, from before the first to after
// the last: { url, browser } once they have started.
export function servedToABrowser() {
  const served = {};
  let server;
  before(async () => {
    server = await serve();
    served.url = server.url;
    ({ browser: served.browser } = await launch());
  });
  after(async () => {
    await served.browser.close();
    server.stop();
  });
  return served;
}

// A folder with build-web/'s files, `change(folder)` then damaging some of them (the big ones
// are links, so a change replaces its file rather than writing through the link).
export function copyOfBuild(change) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "mellowmug-web-"));
  for (const entry of fs.readdirSync(BUILD, { withFileTypes: true })) {
    const from = path.join(BUILD, entry.name);
    if (entry.isDirectory()) fs.cpSync(from, path.join(folder, entry.name), { recursive: true });
    else fs.symlinkSync(from, path.join(folder, entry.name));
  }
  change(folder);
  return folder;
}

// A script's "# flags:" line, as the executable's flags and as the page's address settings.
export function scriptFlags(name) {
  const text = fs.readFileSync(path.join(ROOT, "tests/e2e", name + ".play"), "utf8");
  const words = (/^# flags:(.*)$/m.exec(text) || ["", ""])[1].trim().split(/\s+/).filter(Boolean);
  const query = [];
  for (let i = 0; i < words.length; i += 2) query.push(words[i].replace(/^--/, "") + "=" + encodeURIComponent(words[i + 1]));
  return { args: words, query: query.join("&") };
}

export function chromium() {
  for (const candidate of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (candidate && fs.existsSync(candidate)) return candidate;
  throw new Error("no chromium (set CHROMIUM to its path)");
}

// A fresh browser with a profile of its own (the album's storage starts empty).
export async function launch({ profile } = {}) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "mellowmug-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=user-gesture-required", // sound waits for a touch, as in a browser with a screen
    "--user-data-dir=" + userDataDir,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: chromium(),
    args,
    headless: true,
    protocolTimeout: 240000,
    userDataDir,
  });
  return { browser, userDataDir };
}

// The game's page: opened at `query` in a window of width × height CSS pixels with touch.
export class GamePage {
  // `landscape`: the screen turned sideways (its angle 90°, as a phone turned to the left).
  static async open(browser, url, query, { width = 480, height = 720, pixelRatio = 1, landscape = false, beforeLoad } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: false, isLandscape: landscape });
    const game = new GamePage(page);
    page.on("console", (m) => game.log.push(m.text()));
    page.on("pageerror", (e) => game.log.push("page error: " + e.message));
    if (beforeLoad) await beforeLoad(page, game);
    await page.goto(url + query);
    return game;
  }

  constructor(page) {
    this.page = page;
    this.log = [];
  }

  // Waits until the page plays (its first frame is on the canvas), or has stopped or ended.
  async settled(timeout = 60000) {
    await this.page.waitForFunction(() => document.body.dataset.state, { timeout });
    return this.page.evaluate(() => document.body.dataset.state);
  }
  async playing() {
    const state = await this.settled();
    if (state !== "playing") throw new Error("the page is " + state + ": " + (await this.message()));
  }
  message() {
    return this.page.evaluate(() => document.getElementById("message").textContent);
  }
  node(name) {
    return this.page.evaluate((n) => Module.page.node(n), name);
  }
  async centre(name) {
    const n = await this.node(name);
    if (!n.found) throw new Error("no node named " + name + " on " + n.scene);
    return { x: n.x + n.w / 2, y: n.y + n.h / 2 };
  }
  advance(seconds) {
    return this.page.evaluate((s) => Module.page.advance(s), seconds);
  }
  // Advances in small steps until `test(node)` holds for the named node (or `seconds` are up).
  async advanceUntil(name, test, seconds = 10, step = 0.1) {
    for (let t = 0; t <= seconds; t += step) {
      const n = await this.node(name);
      if (test(n)) return n;
      await this.advance(step);
    }
    throw new Error(name + " never became as expected within " + seconds + " s: " + JSON.stringify(await this.node(name)));
  }
  async touch(type, points) {
    const cdp = await this.cdp();
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async cdp() {
    if (!this._cdp) this._cdp = await this.page.createCDPSession();
    return this._cdp;
  }
  // One finger from `from` through each of `to`, a move and a tick of game time per step.
  async drag(from, to, { steps = 12, seconds = 0.5, release = true } = {}) {
    await this.touch("touchStart", [from]);
    await this.advance(1 / 60);
    let at = from;
    for (const target of to) {
      for (let i = 1; i <= steps; i++) {
        const p = { x: at.x + ((target.x - at.x) * i) / steps, y: at.y + ((target.y - at.y) * i) / steps };
        await this.touch("touchMove", [p]);
        await this.advance(seconds / steps / to.length);
      }
      at = target;
    }
    if (release) {
      await this.touch("touchEnd", []);
      await this.advance(1 / 60);
    }
    return at;
  }
  async tap(point) {
    await this.touch("touchStart", [point]);
    await this.advance(1 / 60);
    await this.touch("touchEnd", []);
    await this.advance(1 / 60);
  }
}

// The device's sensors as the browser emulates them, set up before the page loads so that the
// page hears them from its start: "orientation" (the angles of deviceorientation) or "motion"
// (the accelerometer behind devicemotion). The device starts lying flat.
export class Sensors {
  static async before(page, kind) {
    const sensors = new Sensors(page, kind, await page.createCDPSession());
    await page.evaluateOnNewDocument(() => {
      window.heard = {};
      addEventListener("deviceorientation", (e) => (heard.orientation = [e.beta, e.gamma]));
      addEventListener("devicemotion", (e) => {
        const g = e.accelerationIncludingGravity;
        if (g) heard.motion = [g.x, g.y, g.z];
      });
    });
    if (kind === "motion") await sensors.cdp.send("Emulation.setSensorOverrideEnabled", { enabled: true, type: "accelerometer" });
    await sensors.hold({ x: 0, y: 0, z: -1 }, false);
    return sensors;
  }

  constructor(page, kind, cdp) {
    this.page = page;
    this.kind = kind;
    this.cdp = cdp;
  }

  // Holds the device with the screen's right edge lowered by `degrees` (its left edge for less
  // than 0) as the player sees the screen, upright or turned, until the page has heard it.
  async lean(degrees) {
    const r = (degrees * Math.PI) / 180;
    const a = ((await this.page.evaluate(() => screen.orientation.angle)) * Math.PI) / 180;
    // Gravity's pull in the device's own axes: the screen's axes turned back by its angle.
    await this.hold({ x: Math.sin(r) * Math.cos(a), y: -Math.sin(r) * Math.sin(a), z: -Math.cos(r) });
  }

  async hold(pull, wait = true) {
    const deg = (x) => (x * 180) / Math.PI;
    let expect;
    if (this.kind === "orientation") {
      const reading = { alpha: 0, beta: deg(Math.asin(-pull.y)), gamma: deg(Math.atan2(pull.x, -pull.z)) };
      await this.cdp.send("DeviceOrientation.setDeviceOrientationOverride", reading);
      expect = ["orientation", [reading.beta, reading.gamma]];
    } else {
      // The push that holds the device up, in m/s².
      const g = 9.80665, xyz = { x: -g * pull.x, y: -g * pull.y, z: -g * pull.z };
      await this.cdp.send("Emulation.setSensorOverrideReadings", { type: "accelerometer", reading: { xyz } });
      expect = ["motion", [xyz.x, xyz.y, xyz.z]];
    }
    // The browser rounds what its sensors read (to 0.1 m/s² and 0.1°).
    if (wait)
      await this.page.waitForFunction(
        ([kind, values]) => heard[kind] && heard[kind].every((v, i) => Math.abs(v - values[i]) < 0.1),
        { timeout: 5000 },
        expect
      );
  }
}

// ---- Ways through the game that several tests take ----------------------------------------

// The browser as the case has it (its share sheet: "files", "no files" when it takes no files,
// "closed" when the player closes it, "fails"; or none), noting what the page hands it and the
// mail links it opens.
export function withShareSheet(sheet) {
  return (page) =>
    page.evaluateOnNewDocument((sheet) => {
      window.shared = [];
      window.mailed = [];
      HTMLAnchorElement.prototype.click = function () {
        if (this.href.startsWith("mailto:")) mailed.push(this.href);
      };
      if (!sheet) {
        delete Navigator.prototype.share;
        delete Navigator.prototype.canShare;
        return;
      }
      navigator.canShare = (data) => sheet !== "no files" || !data.files;
      navigator.share = (data) => {
        shared.push(data);
        if (sheet === "closed") return Promise.reject(new DOMException("closed", "AbortError"));
        if (sheet === "fails") return Promise.reject(new DOMException("no target", "NotAllowedError"));
        return Promise.resolve();
      };
    }, sheet);
}

// What the page handed the share sheet (each file's name, type, size and first bytes) and the
// mail links it opened.
export const handedOver = (game) =>
  game.page.evaluate(async () => ({
    mailed: window.mailed,
    shared: await Promise.all(
      window.shared.map(async (d) => ({
        title: d.title,
        text: d.text,
        files: await Promise.all(
          d.files.map(async (f) => ({ name: f.name, type: f.type, size: f.size, head: new Uint8Array(await f.slice(0, 4).arrayBuffer()).join() }))
        ),
      }))
    ),
  }));

// The photos in the browser's album (their file names).
export const album = (game) =>
  game.page.evaluate(() => {
    try {
      return Module.FS.readdir("/album/Mellowmug").filter((n) => n.endsWith(".jpg"));
    } catch (e) {
      return [];
    }
  });

// On the toast's eat step: the camera button, then `button` of its pop-up ("btn_ablum" keeps
// the photo, "btn_share" shares it).
export async function photoPopUp(game, button) {
  await game.advance(1.4);
  await game.tap(await game.centre("btn_camer"));
  await game.advance(0.5);
  await game.tap(await game.centre(button));
  await game.advance(1);
}

// On the hot chocolate's decoration step: a candy put on the cup (its node, "candydec").
export async function candyPlaced(game) {
  await game.advance(3.8); // the cup flies in, then the row of categories
  await game.tap(await game.centre("candy"));
  await game.advance(1.2);
  const strip = await game.centre("icon_bg");
  await game.tap({ x: strip.x - 107 * 0.75, y: strip.y });
  await game.advance(1);
  return game.advanceUntil("candydec", (n) => n.found && n.visible, 3);
}

// The page's log when a test fails, so that the game's own words come with it.
export function withLog(game, error) {
  error.message += "\n--- the page's log:\n" + game.log.slice(-40).join("\n");
  return error;
}
