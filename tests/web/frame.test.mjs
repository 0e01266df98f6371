// The frame follows the screen: a phone held upright gets a 9 : 19.5 frame, a tablet 3 : 4, a
// screen held sideways the portrait frame letterboxed; its pixels are the device's under the
// window's cap, and it is drawn anew when the window changes; the canvas, put together from the
// boxes each frame drew again, shows the whole frame. Sound starts on the first touch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

const canvas = (game) =>
  game.page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, pw: c.width, ph: c.height };
  });

// The frame's pixels across for `cssW` CSS pixels at `ratio`: the device's, but at most 1.5
// pixels per point of the 640 x 960 design (fitted by its width in a phone's frame, by its
// height in a tablet's).
const pixelsAcross = (cssW, ratio, shape) => Math.min(cssW * ratio, shape > 1.5 ? 1.5 * 640 : (1.5 * 960) / shape);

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
      assert.ok(Math.abs(c.pw - pixelsAcross(c.w, s.ratio, s.shape)) <= 2, `pixels ${c.pw}`);
      assert.ok(Math.abs(c.ph / c.pw - s.shape) < 0.01);
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

// How much of the canvas holds a picture: the share of its pixels (a grid of them) that are not
// the black of a canvas cleared by a new size, and how many colours they have.
const drawn = (game) =>
  game.page.evaluate(() => {
    const c = document.getElementById("canvas");
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let lit = 0, all = 0;
    const colours = new Set();
    for (let y = 0; y < c.height; y += 8)
      for (let x = 0; x < c.width; x += 8) {
        const i = (y * c.width + x) * 4;
        all++;
        if (data[i] + data[i + 1] + data[i + 2] > 0) lit++;
        colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    return { lit: lit / all, colours: colours.size };
  });

// The window changed as the case has it: made narrower, or the phone turned sideways (its
// screen's angle 90 as well as its size) and back upright. The frame keeps the shape it started
// with, is placed and sized anew, and the scene is drawn on it whole at its new size.
const CHANGES = [
  { what: "a tablet's window made narrower", from: { width: 768, height: 1024 }, to: [{ width: 600, height: 1024, cssW: 600 }] },
  {
    what: "a phone turned sideways and back",
    from: { width: 390, height: 844, pixelRatio: 2 },
    to: [
      { width: 844, height: 390, landscape: true, cssW: 180 },
      { width: 390, height: 844, landscape: false, cssW: 390 },
    ],
  },
];

for (const c of CHANGES) {
  test(`${c.what}: the frame keeps its shape and is drawn anew at its new size`, { timeout: 60000 }, async () => {
    const ratio = c.from.pixelRatio || 1;
    const game = await GamePage.open(served.browser, served.url, "?clock=test", c.from);
    try {
      await game.playing();
      await game.advance(1);
      const first = await canvas(game);
      for (const to of c.to) {
        const before = await canvas(game);
        await game.page.setViewport({
          width: to.width,
          height: to.height,
          deviceScaleFactor: ratio,
          hasTouch: true,
          isLandscape: !!to.landscape,
        });
        await game.page.waitForFunction((w) => document.getElementById("canvas").getBoundingClientRect().width !== w, {}, before.w);
        if (to.landscape !== undefined)
          assert.equal(await game.page.evaluate(() => screen.orientation.angle), to.landscape ? 90 : 0, "the screen turned");
        const after = await canvas(game);
        assert.ok(Math.abs(after.h / after.w - first.h / first.w) < 0.01, "the same shape");
        assert.ok(Math.abs(after.w - to.cssW) <= 1, `width ${after.w}`);
        assert.ok(Math.abs(after.x - (to.width - after.w) / 2) <= 1 && Math.abs(after.y - (to.height - after.h) / 2) <= 1, "centred");
        assert.ok(Math.abs(after.pw - pixelsAcross(to.cssW, ratio, first.h / first.w)) <= 2, `drawn at the new size: ${after.pw}`);
        // Drawn whole before any more game time: the new canvas is not left blank or in part.
        const picture = await drawn(game);
        assert.ok(picture.lit > 0.98 && picture.colours > 20, "the scene on the new canvas: " + JSON.stringify(picture));
        const centre = await game.centre("bg").catch(() => null);
        assert.ok(centre === null || (centre.x > after.x && centre.x < after.x + after.w), "the scene follows");
      }
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

// How many pixels of the canvas are not the game's frame (all of it converted anew): the canvas
// is put together from the boxes each frame drew again.
const apartFromFrame = (game) =>
  game.page.evaluate(() => {
    const c = document.getElementById("canvas");
    const shown = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const frame = Module.page.frame();
    let apart = 0;
    for (let i = 0; i < shown.length; i += 4)
      if (shown[i] !== frame[i] || shown[i + 1] !== frame[i + 1] || shown[i + 2] !== frame[i + 2]) apart++;
    return apart;
  });

// Both forms of the game: the threaded one's memory is shared and copied into the picture, the
// other's is the picture itself.
for (const [form, extra] of [["threaded", ""], ["one thread", "&threads=off"]]) {
  test(`the canvas shows each frame whole while only what changed is put on it (${form})`, { timeout: 120000 }, async () => {
    const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960&start=HotchocolateAddIngredients&seed=5" + extra);
    try {
      await game.playing();
      const held = async (moment) => assert.equal(await apartFromFrame(game), 0, moment);
      await held("the first frame");
      await game.advance(2);
      await game.tap(await game.centre("btn"));
      await held("after the tap");
      // The containers come in, then the milk is carried about the table a step at a time: a
      // few small boxes change in each frame.
      await game.advanceUntil("milk", (n) => n.found && n.visible);
      await game.advance(2.6);
      const milk = await game.centre("milk");
      const path = [0, 1, 2, 3, 4, 5].map((i) => ({ x: milk.x + 12 * i, y: milk.y - 9 * i }));
      await game.touch("touchStart", [path[0]]);
      for (const p of path.slice(1)) {
        await game.touch("touchMove", [p]);
        await game.advance(1 / 60);
        await held(`the milk carried to ${p.x}, ${p.y}`);
      }
      const carried = await game.centre("milk");
      assert.ok(Math.hypot(carried.x - milk.x, carried.y - milk.y) > 40, "the milk moved: " + JSON.stringify(carried));
      await game.touch("touchEnd", []);
      await game.advance(1);
      await held("the milk let go");
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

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
