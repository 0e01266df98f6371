// The browser's storage: a photo kept from the camera button is in the album after the page is
// reloaded; with the service worker the page plays again with no network; and when the storage
// is refused or full the page says so and the game goes on (the photo can still be downloaded).
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, album, launch, photoPopUp, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

// The photo is kept past the grown-up question: turned off here, as in the exact e2e scripts.
const EAT = "?clock=test&frame=640x960&start=ToastEatLayer&seed=12&gate=off";

// The camera button, then the album's button on its pop-up: the photo is saved.
const keepPhoto = (game) => photoPopUp(game, "btn_ablum");

test("a kept photo is in the album after a reload, and the page plays offline", { timeout: 120000 }, async () => {
  const game = await GamePage.open(served.browser, served.url, EAT);
  try {
    await game.playing();
    await keepPhoto(game);
    const kept = await album(game);
    assert.equal(kept.length, 1, "one photo in the album");
    await game.page.waitForFunction(() => /album/.test(document.getElementById("message").textContent));
    assert.ok(await game.page.$("#message a[download]"), "the photo is offered as a download");
    // The page again, from the server: the album is read back from the browser's storage.
    await game.page.reload();
    await game.playing();
    assert.deepEqual(await album(game), kept);
    // And with no network at all: the service worker has every file the game used.
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await game.page.evaluate(() => caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k).then((c) => c.keys())))));
    await game.page.setOfflineMode(true);
    await game.page.reload();
    await game.playing();
    assert.deepEqual(await album(game), kept, "offline, the album is still there");
    await game.advance(0.5);
    assert.ok((await game.node("btn_camer")).found, "offline, the game plays");
    await game.page.setOfflineMode(false);
  } catch (e) {
    throw withLog(game, e);
  }
});

const REFUSED = {
  "refused": (page) =>
    page.evaluateOnNewDocument(() =>
      Object.defineProperty(window, "indexedDB", {
        get() {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        },
      })
    ),
  // Every write to the database refused as a full disk refuses it.
  "full": (page) =>
    page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    }),
};

for (const [how, beforeLoad] of Object.entries(REFUSED)) {
  test(`storage ${how}: the page says so, the game goes on and the photo can be downloaded`, { timeout: 120000 }, async () => {
    const { browser: own } = await launch();
    const game = await GamePage.open(own, served.url, EAT, { beforeLoad });
    try {
      await game.playing();
      await keepPhoto(game);
      await game.page.waitForFunction(() => /storage/.test(document.getElementById("message").textContent), { timeout: 20000 });
      assert.match(await game.message(), /storage is (full or )?refused|storage is full/);
      assert.equal((await album(game)).length, 1, "the photo is still there for this visit");
      assert.ok(await game.page.$("#message a[download]"), "and offered as a download");
      await game.advance(0.5);
      assert.ok((await game.node("btn_camer")).found, "the game goes on");
    } catch (e) {
      throw withLog(game, e);
    } finally {
      await own.close();
    }
  });
}
