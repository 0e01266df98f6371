// The frame follows the screen: a phone held upright gets a 9 : 19.5 frame, a tablet 3 : 4, a
// screen held sideways the portrait frame letterboxed; its pixels are the device's under the
// window's cap, and it is drawn anew when the window changes. Sound starts on the first touch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

const canvas = (game) =>
  game.page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, pw: c.width, ph: c.height };
  });

// Window (CSS pixels and device pixel ratio) -> the frame's shape (height / width) and where it is.
const SCREENS = [
  { what: "a phone held upright", width: 390, height: 844, ratio: 3, shape: 19.5 / 9, cssW: 390 },
  { what: "a tablet held upright", width: 768, height: 1024, ratio: 2, shape: 4 / 3, cssW: 768 },
  { what: "a tablet held sideways", width: 1024, height: 768, ratio: 2, shape: 4 / 3, cssW: 576 },
  { what: "a phone held sideways", width: 844, height: 390, ratio: 3, shape: 19.5 / 9, cssW: 180 },
];

for (const s of SCREENS) {
  test(`${s.what}: the frame's shape, place and pixels`, { timeout: 60000 }, async () => {
    const game = await GamePage.open(served.browser, served.url, "?clock=test", { width: s.width, height: s.height, pixelRatio: s.ratio });
    try {
      await game.playing();
      const c = await canvas(game);
      assert.ok(Math.abs(c.h / c.w - s.shape) < 0.01, `shape ${c.h / c.w}`);
      assert.ok(Math.abs(c.w - s.cssW) <= 1, `width ${c.w}`);
      assert.ok(Math.abs(c.x - (s.width - c.w) / 2) <= 1 && Math.abs(c.y - (s.height - c.h) / 2) <= 1, "centred");
      // Drawn at the device's pixels, but at most 1.5 pixels per point of the 640 x 960 design
      // (fitted by its width in a phone's frame, by its height in a tablet's).
      const capped = s.shape > 1.5 ? 1.5 * 640 : (1.5 * 960) / s.shape;
      assert.ok(Math.abs(c.pw - Math.min(c.w * s.ratio, capped)) <= 2, `pixels ${c.pw}`);
      assert.ok(Math.abs(c.ph / c.pw - s.shape) < 0.01);
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

test("a window made smaller keeps the frame's shape and draws it anew at its new size", { timeout: 60000 }, async () => {
  const game = await GamePage.open(served.browser, served.url, "?clock=test", { width: 768, height: 1024 });
  try {
    await game.playing();
    const before = await canvas(game);
    await game.page.setViewport({ width: 600, height: 1024, hasTouch: true });
    await game.page.waitForFunction((w) => document.getElementById("canvas").getBoundingClientRect().width !== w, {}, before.w);
    const after = await canvas(game);
    assert.ok(Math.abs(after.h / after.w - before.h / before.w) < 0.01, "the same shape");
    assert.equal(Math.round(after.w), 600);
    assert.equal(after.pw, 600, "drawn at the new size");
    const centre = await game.centre("bg").catch(() => null);
    assert.ok(centre === null || (centre.x > 0 && centre.x < 600), "the scene follows");
  } catch (e) {
    throw withLog(game, e);
  }
});

test("sound starts on the first touch, as browsers require", { timeout: 60000 }, async () => {
  const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960");
  try {
    await game.playing();
    const state = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // Headless chromium lets sound start without a touch: held as a browser on a tablet holds it.
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await state(), "suspended");
    await game.tap({ x: 240, y: 360 });
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 10000 });
    // And the page never scrolls or zooms under the fingers.
    const cdp = await game.cdp();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 240, y: 600 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 240, y: 100 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    assert.deepEqual(await game.page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
  } catch (e) {
    throw withLog(game, e);
  }
});
