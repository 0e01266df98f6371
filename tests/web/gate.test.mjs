// The grown-up gate in the page: with it on (?gate=on), the camera pop-up's album and share
// buttons ask a grown-up first, and a wrong answer keeps the photo in and nothing offered; the
// page remembers the choice of ?gate=on or ?gate=off for the visits that name none.
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, album, handedOver, launch, photoPopUp, servedToABrowser, withLog, withShareSheet } from "./browser.mjs";

const served = servedToABrowser();

const EAT = "?clock=test&frame=640x960&start=ToastEatLayer&seed=12";

const shown = (n) => n.found && n.visible;
const downloadOffered = (game) => game.page.$("#message a[download]").then((a) => a !== null);

// What each button would do past the gate: nothing of it has happened while the gate asks.
const GUARDED = [
  { button: "btn_ablum", what: "keeping the photo", nothing: async (game) => assert.deepEqual(await album(game), []) },
  { button: "btn_share", what: "sharing it", nothing: async (game) => assert.deepEqual(await handedOver(game), { shared: [], mailed: [] }) },
];

for (const { button, what, nothing } of GUARDED) {
  test(`with the grown-up gate on, ${what} waits for a grown-up's answer`, { timeout: 60000 }, async () => {
    const game = await GamePage.open(served.browser, served.url, EAT + "&gate=on", { beforeLoad: withShareSheet("files") });
    try {
      await game.playing();
      await photoPopUp(game, button);
      assert.ok(shown(await game.node("gate_answer")), "the gate asks first");
      await nothing(game);
      assert.equal(await downloadOffered(game), false);
      // A wrong digit (no question's number starts with 0): the gate closes, nothing goes out.
      await game.tap(await game.centre("gate_0"));
      await game.advance(2);
      assert.ok(!shown(await game.node("gate_0")), "the gate closed after the wrong answer");
      await nothing(game);
      assert.equal(await downloadOffered(game), false);
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

test("the page remembers ?gate=off and ?gate=on for the visits that name neither", { timeout: 120000 }, async () => {
  const { browser: own } = await launch(); // a storage of its own, no choice saved yet
  try {
    // Each visit: the camera's album button, and whether the gate asked or the photo was kept.
    const visits = [
      { gate: "off", asks: false },
      { gate: null, asks: false },
      { gate: "on", asks: true },
      { gate: null, asks: true },
    ];
    let photos = 0;
    for (const { gate, asks } of visits) {
      const game = await GamePage.open(own, served.url, EAT + (gate ? "&gate=" + gate : ""));
      try {
        await game.playing();
        await photoPopUp(game, "btn_ablum");
        const visit = `the visit with ${gate ? "?gate=" + gate : "no gate named"}`;
        assert.equal(shown(await game.node("gate_answer")), asks, visit + (asks ? ": the gate asks" : ": no gate"));
        if (!asks) photos++;
        assert.equal((await album(game)).length, photos, visit + ": the album");
      } catch (e) {
        throw withLog(game, e);
      } finally {
        await game.page.close();
      }
    }
  } finally {
    await own.close();
  }
});
