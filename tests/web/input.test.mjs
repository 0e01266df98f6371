// The page's input besides touch. The device's tilt from the browser's sensors (the orientation
// angles and the motion sensor, the screen upright and turned sideways): a container pours only
// when the device leans the way it pours, as the player sees the screen. The permission some
// browsers want for the sensors is asked on the first tap, never at the start. The mouse as in
// the window (the left button a finger, the right one adding the mirrored second finger), and
// the window's keys: the arrows tilt, Esc goes back, F11 is the browser's full screen, M mutes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { candyPlaced, GamePage, Sensors, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

const gone = (n) => !n.found || !n.visible;
const shown = (n) => n.found && n.visible;

async function opened(query, { sensor, landscape = false, beforeLoad } = {}) {
  const size = landscape ? { width: 960, height: 640 } : {};
  const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960&" + query, {
    ...size,
    landscape,
    beforeLoad: async (page, game) => {
      if (sensor) game.sensors = await Sensors.before(page, sensor);
      if (beforeLoad) await beforeLoad(page, game);
    },
  });
  await game.playing();
  return game;
}

// The first step of the hot chocolate up to its containers.
async function atTheContainers(game) {
  await game.advance(2);
  await game.tap(await game.centre("btn"));
  await game.advance(2.6);
}

// A container brought over the pot by touch. (Its own picture is its shadow, hidden while it is
// held: poured, it goes away and is no more.)
async function overThePot(game, name) {
  await game.advanceUntil(name, shown);
  await game.drag(await game.centre(name), [await game.centre("limit")], { seconds: 0.8 });
  await game.advance(0.6);
}

// `lean(side)` holds the device leaning to one side (-1 left, 1 right) and back level: leaning
// away from the way the container pours leaves it where it is; leaning its way pours it.
async function pourByLeaning(game, name, side, lean) {
  await overThePot(game, name);
  const resting = await game.node(name);
  await lean(-side);
  await game.advance(2);
  const after = await game.node(name);
  assert.ok(after.found && Math.abs(after.rotation - resting.rotation) < 1,
    `${name} leaned the wrong way moved: ${JSON.stringify(resting)} -> ${JSON.stringify(after)}`);
  await lean(side);
  await game.advance(7);
  assert.ok(!(await game.node(name)).found, name + " was not poured by leaning its way");
}

async function pourByTap(game, name) {
  await overThePot(game, name);
  await game.tap(await game.centre(name));
  await game.advance(6);
  assert.ok(!(await game.node(name)).found, name + " was not poured by a tap");
}

// The milk pours to the left, the vanilla to the right.
for (const { sensor, landscape } of [
  { sensor: "orientation", landscape: false },
  { sensor: "motion", landscape: false },
  { sensor: "motion", landscape: true },
  { sensor: "orientation", landscape: true },
]) {
  const how = `${sensor === "motion" ? "the motion sensor" : "the orientation angles"}, the screen ${landscape ? "sideways" : "upright"}`;
  test(`tilting pours only the way a container pours (${how})`, { timeout: 120000 }, async () => {
    const game = await opened("start=HotchocolateAddIngredients&seed=5", { sensor, landscape });
    const lean = async (side) => {
      await game.sensors.lean(side * 60);
      await game.advance(1.5);
      await game.sensors.lean(0);
    };
    try {
      await atTheContainers(game);
      await pourByLeaning(game, "milk", -1, lean);
      await pourByTap(game, "whitechocolatechips");
      await pourByLeaning(game, "vanilla", 1, lean);
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

test("the arrow keys tilt as in the window; Esc goes back, F11 is the full screen, M mutes", { timeout: 120000 }, async () => {
  const game = await opened("start=HotchocolateAddIngredients&seed=5");
  const press = async (key, times = 1) => {
    for (let i = 0; i < times; i++) {
      await game.page.keyboard.press(key);
      await game.advance(1 / 60);
    }
  };
  // Nine presses lean the device 0.9 g to a side; up levels it again.
  const lean = async (side) => {
    await press(side < 0 ? "ArrowLeft" : "ArrowRight", 9);
    await game.advance(1.5);
    await press("ArrowUp");
  };
  try {
    await atTheContainers(game);
    await pourByLeaning(game, "milk", -1, lean);
    await pourByTap(game, "whitechocolatechips");
    await pourByLeaning(game, "vanilla", 1, lean);

    await press("KeyM");
    await press("KeyM");
    const said = game.log.filter((l) => l.includes("page: sound")).map((l) => l.replace(/.*page: /, ""));
    assert.deepEqual(said, ["sound off", "sound on"]);

    await press("F11");
    await game.page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 5000 });
    await press("F11");
    await game.page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });

    // Back on a step asks whether to leave it.
    assert.ok(gone(await game.node("btn_no")));
    await press("Escape");
    await game.advance(0.5);
    assert.ok(shown(await game.node("btn_no")), "Esc asks whether to leave");
  } catch (e) {
    throw withLog(game, e);
  }
});

test("the mouse: the left button drags and taps, the right one adds the mirrored second finger", { timeout: 120000 }, async () => {
  const mouse = (game) => game.page.mouse;
  // The mouse from `from` to `to` with a button held, a tick of game time per move.
  const drag = async (game, from, to, button = "left", steps = 20) => {
    await mouse(game).move(from.x, from.y);
    await mouse(game).down({ button });
    await game.advance(1 / 60);
    for (let i = 1; i <= steps; i++) {
      await mouse(game).move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      await game.advance(1 / 60);
    }
    await mouse(game).up({ button });
    await game.advance(0.2);
  };
  let game = await opened("start=HotchocolateAddIngredients&seed=5");
  try {
    await atTheContainers(game);
    await game.advanceUntil("whitechocolatechips", shown);
    await drag(game, await game.centre("whitechocolatechips"), await game.centre("limit"));
    await game.advance(0.6);
    await mouse(game).click((await game.centre("whitechocolatechips")).x, (await game.centre("whitechocolatechips")).y);
    await game.advance(6);
    assert.ok(!(await game.node("whitechocolatechips")).found, "dragged and clicked, the chips are poured");
    await game.page.close();

    game = await opened("start=HotchocolateDecorationLayer&seed=3");
    const placed = await candyPlaced(game);
    // The item moved to the frame's centre by the left button, so that the mirrored finger
    // lands on its other side.
    const frame = await game.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await drag(game, await game.centre("candydec"), frame);
    const before = await game.node("candydec");
    const c = { x: before.x + before.w / 2, y: before.y + before.h / 2 };
    assert.ok(Math.hypot(c.x - frame.x, c.y - frame.y) < 12, `the item follows the left button: ${JSON.stringify(c)}`);
    assert.equal(before.scale, placed.scale);
    // The right button a little off the centre, then further out: the two fingers spread.
    const d = Math.min(before.w, before.h) / 4;
    await drag(game, { x: c.x + d, y: c.y }, { x: c.x + 1.4 * d, y: c.y }, "right");
    const pinched = await game.node("candydec");
    const expected = before.scale + (2 * d * 0.4) / (Math.hypot(before.w, before.h) / before.scale);
    assert.ok(Math.abs(pinched.scale - expected) < 0.25 * (expected - before.scale),
      `pinched by the right button: ${before.scale} -> ${pinched.scale}, not about ${expected.toFixed(3)}`);
  } catch (e) {
    throw withLog(game, e);
  }
});

test("the tilt's permission is asked on the first tap, never at the start", { timeout: 60000 }, async () => {
  // A browser that wants a yes for its sensors (as some tablets' do): the page's asks are noted.
  const game = await opened("start=HotchocolateAddIngredients&seed=5", {
    beforeLoad: (page) =>
      page.evaluateOnNewDocument(() => {
        window.asked = [];
        for (const api of [window.DeviceMotionEvent, window.DeviceOrientationEvent])
          api.requestPermission = () => (asked.push(api.name), Promise.resolve("granted"));
      }),
  });
  const asked = () => game.page.evaluate(() => window.asked);
  try {
    await game.advance(2);
    assert.deepEqual(await asked(), [], "nothing is asked before a tap");
    await game.tap(await game.centre("btn"));
    assert.deepEqual(await asked(), ["DeviceMotionEvent", "DeviceOrientationEvent"]);
    await game.advance(2.6);
    await game.tap(await game.centre("milk"));
    assert.equal((await asked()).length, 2, "asked once");
  } catch (e) {
    throw withLog(game, e);
  }
});
