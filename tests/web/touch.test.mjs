// The game played by real touches: the DevTools protocol's touch events go through the browser
// to the page, as a tablet's fingers do, with game time moved on by the test clock. Containers
// dragged over the pot and poured by a tap or by tilting the device (the browser's sensor
// emulation), the spoon stirring the pot, two fingers turning and pinching a decoration,
// and a bite of the toast.
import { test } from "node:test";
import assert from "node:assert/strict";
import { candyPlaced, GamePage, Sensors, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

async function opened(query) {
  const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960&" + query, {
    beforeLoad: async (page, game) => (game.sensors = await Sensors.before(page, "orientation")),
  });
  await game.playing();
  return game;
}

// Holds the device leaning by `degrees` (its right edge lower above 0) for `seconds` of game time,
// then level again.
async function tilt(game, degrees, seconds) {
  await game.sensors.lean(degrees);
  await game.advance(seconds);
  await game.sensors.lean(0);
}

const gone = (n) => !n.found || !n.visible;
const shown = (n) => n.found && n.visible;

async function pour(game, name, how) {
  await game.advanceUntil(name, shown);
  await game.drag(await game.centre(name), [await game.centre("limit")], { seconds: 0.8 });
  await game.advance(0.6);
  await how();
  // The pour, then the emptied container leaves (and is no more) and input comes back.
  await game.advance(7);
  assert.ok(!(await game.node(name)).found, name + " was not poured");
}

test("the first hot chocolate step by touch and tilt: four pours, then the spoon stirs", { timeout: 240000 }, async () => {
  const game = await opened("start=HotchocolateAddIngredients&seed=5");
  try {
    await game.advance(2);
    await game.tap(await game.centre("btn"));
    await game.advance(2.6);
    // The device tilted to the left (its sensor, as the browser emulates it) pours the milk,
    // to the right the vanilla.
    await pour(game, "milk", () => tilt(game, -70, 1.5));
    // A tap on a container over the pot pours it.
    await pour(game, "whitechocolatechips", async () => game.tap(await game.centre("whitechocolatechips")));
    await pour(game, "vanilla", () => tilt(game, 70, 1.5));
    await pour(game, "sprinkle", async () => game.tap(await game.centre("sprinkle")));
    // The spoon: carried into the pot and circled there until the pot has its last picture.
    await game.advanceUntil("spoon", shown, 5);
    const spoon = await game.centre("spoon");
    const bowl = await game.node("spoonLImit");
    const centre = { x: bowl.x + bowl.w / 2, y: bowl.y + bowl.h / 2 };
    const r = Math.min(bowl.w, bowl.h) / 4;
    await game.drag({ x: spoon.x - 30, y: spoon.y + 45 }, [centre], { release: false, seconds: 0.3 });
    let stirred = false;
    for (let i = 0; i < 12 * 40 && !stirred; i++) {
      const a = (i / 40) * 2 * Math.PI;
      await game.touch("touchMove", [{ x: centre.x + r * Math.cos(a), y: centre.y + r * Math.sin(a) }]);
      await game.advance(1 / 40);
      if (i % 20 === 19) stirred = (await game.node("mixing")).found && i > 40 && gone(await game.node("mixing"));
      if (i === 60) assert.ok(shown(await game.node("mixing")), "stirring inside the pot shows its mixing");
    }
    await game.touch("touchEnd", []);
    await game.advance(4);
    const scene = (await game.node("spoon")).scene;
    assert.ok(stirred || scene !== "HotchocolateAddIngredients", "the pot was never stirred: " + scene);
  } catch (e) {
    throw withLog(game, e);
  }
});

test("two fingers turn and pinch a decoration", { timeout: 120000 }, async () => {
  const game = await opened("start=HotchocolateDecorationLayer&seed=3");
  try {
    const before = await candyPlaced(game);
    const c = { x: before.x + before.w / 2, y: before.y + before.h / 2 };
    const d = Math.min(before.w, before.h) / 4;
    // Two fingers on either side of it, going `degrees` round it (clockwise on the screen) while
    // their distance grows by `factor`.
    const twoFingers = async (degrees, factor) => {
      await game.touch("touchStart", [{ x: c.x - d, y: c.y, id: 0 }, { x: c.x + d, y: c.y, id: 1 }]);
      await game.advance(1 / 60);
      const steps = 30;
      for (let i = 1; i <= steps; i++) {
        const a = ((degrees * Math.PI) / 180) * (i / steps), s = d * (1 + ((factor - 1) * i) / steps);
        await game.touch("touchMove", [
          { x: c.x - s * Math.cos(a), y: c.y - s * Math.sin(a), id: 0 },
          { x: c.x + s * Math.cos(a), y: c.y + s * Math.sin(a), id: 1 },
        ]);
        await game.advance(1 / 60);
      }
      await game.touch("touchEnd", []);
      await game.advance(0.2);
      return game.node("candydec");
    };
    // The item grows by the fingers' spread over its own diagonal (both in page pixels here).
    const pinched = await twoFingers(0, 1.3);
    const expected = before.scale + (2 * d * 0.3) / (Math.hypot(before.w, before.h) / before.scale);
    assert.ok(Math.abs(pinched.scale - expected) < 0.25 * (expected - before.scale),
      `pinched: ${before.scale} -> ${pinched.scale}, not about ${expected.toFixed(3)}`);
    const turned = await twoFingers(40, 1);
    assert.ok(Math.abs(turned.rotation - before.rotation - 40) < 4, `turned: ${before.rotation} -> ${turned.rotation}`);
  } catch (e) {
    throw withLog(game, e);
  }
});

test("a tap bites the toast in the eat step", { timeout: 120000 }, async () => {
  const game = await opened("start=ToastEatLayer&seed=12");
  try {
    await game.advance(1.4);
    assert.ok(shown(await game.node("finger")), "the hand shows where to bite");
    await game.tap(await game.centre("eatContainer"));
    await game.advance(0.6);
    assert.ok(gone(await game.node("finger")), "the first bite sends the hand away");
  } catch (e) {
    throw withLog(game, e);
  }
});
