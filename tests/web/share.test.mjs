// The share button of the camera's pop-up, in the browser's terms: its share sheet with the
// picture where the browser has one that takes files, else a mail with the subject and body and
// the picture offered as a download (as also when the sheet fails, but not when it is closed).
// The grown-up gate is off here; gate.test.mjs has it on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { GamePage, handedOver, photoPopUp, servedToABrowser, withLog, withShareSheet } from "./browser.mjs";

const served = servedToABrowser();

const SUBJECT = "Mellowmug";
const BODY = "Let’s make the trendy wizzle food - mellowmug food in Winter.";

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
      beforeLoad: withShareSheet(sheet),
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
