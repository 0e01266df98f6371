// The share button of the camera's pop-up, in the browser's terms: its share sheet with the
// picture where the browser has one that takes files, else a mail with the subject and body and
// the picture offered as a download (as also when the sheet fails, but not when it is closed).
// With the grown-up gate on, a grown-up answers before anything is shared.
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, photoPopUp, servedToABrowser, withLog } from "./browser.mjs";

const served = servedToABrowser();

const SUBJECT = "Mellowmug";
const BODY = "Let’s make the trendy wizzle food - mellowmug food in Winter.";

// The browser as the case has it (its share sheet: "files", "no files" when it takes no files,
// "closed" when the player closes it, "fails"; or none), noting what the page hands it and the
// mail links it opens.
function browserWith(sheet) {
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
const handedOver = (game) =>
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

const share = (game) => photoPopUp(game, "btn_share");

const PNG = "137,80,78,71";
for (const { sheet, sheetShown, mail } of [
  { sheet: "files", sheetShown: true, mail: false },
  { sheet: "closed", sheetShown: true, mail: false },
  { sheet: "fails", sheetShown: true, mail: true },
  { sheet: "no files", sheetShown: false, mail: true },
  { sheet: null, sheetShown: false, mail: true },
]) {
  test(`sharing with ${sheet ? "a share sheet (" + sheet + ")" : "no share sheet"}`, { timeout: 60000 }, async () => {
    const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960&start=ToastEatLayer&seed=12&gate=off", {
      beforeLoad: browserWith(sheet),
    });
    try {
      await game.playing();
      await share(game);
      const { shared, mailed } = await handedOver(game);
      if (sheetShown) {
        assert.equal(shared.length, 1);
        assert.deepEqual(shared[0].files.map((f) => [f.name, f.type, f.head]), [["Mellowmug.png", "image/png", PNG]]);
        assert.ok(shared[0].files[0].size > 10000, "the picture is whole: " + shared[0].files[0].size);
        assert.equal(shared[0].title, SUBJECT);
        assert.equal(shared[0].text, BODY);
      } else {
        assert.equal(shared.length, 0);
      }
      assert.deepEqual(mailed, mail ? ["mailto:?subject=" + encodeURIComponent(SUBJECT) + "&body=" + encodeURIComponent(BODY)] : []);
      const download = await game.page.$eval("#message", (m) => {
        const a = m.querySelector("a[download]");
        return a && { name: a.download, text: m.textContent };
      }).catch(() => null);
      if (mail) {
        assert.ok(download && /Attach the photo/.test(download.text), "the mail comes with a download: " + JSON.stringify(download));
        assert.match(download.name, /^Mellowmug-\d+\.png$/);
      } else {
        assert.equal(download, null);
      }
    } catch (e) {
      throw withLog(game, e);
    }
  });
}

test("with the grown-up gate on, nothing is shared before a grown-up answers", { timeout: 60000 }, async () => {
  const game = await GamePage.open(served.browser, served.url, "?clock=test&frame=640x960&start=ToastEatLayer&seed=12&gate=on", {
    beforeLoad: browserWith("files"),
  });
  try {
    await game.playing();
    await share(game);
    assert.deepEqual(await handedOver(game), { shared: [], mailed: [] });
    const gate = await game.node("gate_answer");
    assert.ok(gate.found && gate.visible, "the gate asks first: " + JSON.stringify(gate));
  } catch (e) {
    throw withLog(game, e);
  }
});
