// Both foods' whole autoplay scripts run inside the page, and every screenshot they take
// matches the headless host's of the same script and seed: the same game code, the same
// drawing (every path of it the foods reach) and the same seeded numbers in the browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { GamePage, ROOT, launch, scriptFlags, serve, withLog } from "./browser.mjs";
import { comparePictures, readPng } from "./png.mjs";

// Within these a screenshot is the same picture: colour bytes 1 apart on average at most, and
// at most 1.5 % of the pixels more than 48 apart (a sprinkle landing a pixel over).
const MOST_MEAN = 1.0;
const MOST_FAR = 0.015;

for (const name of ["hotchocolate", "toast"]) {
  test(`the ${name} autoplay in the page draws what the headless host draws`, { timeout: 300000 }, async () => {
    const native = fs.mkdtempSync(path.join(os.tmpdir(), "mellowmug-shots-"));
    const flags = scriptFlags(name);
    execFileSync(path.join(ROOT, "build/bin/mellowmug"),
      ["--headless", ...flags.args, "--play", path.join(ROOT, "tests/e2e", name + ".play"), "--shots", native],
      { stdio: "ignore" });
    const server = await serve();
    const { browser } = await launch();
    let game;
    try {
      game = await GamePage.open(browser, server.url, `?play=${name}&frame=640x960&${flags.query}`);
      await game.page.waitForFunction(() => ["ended", "stopped"].includes(document.body.dataset.state), { timeout: 240000 });
      assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), "0", "the script failed in the page");
      const shots = await game.page.evaluate(() => Module.FS.readdir("/shots").filter((n) => n.endsWith(".png")));
      const expected = fs.readdirSync(native).filter((n) => n.endsWith(".png"));
      assert.deepEqual(shots.sort(), expected.sort(), "the page took other screenshots");
      const apart = [];
      for (const shot of shots) {
        const bytes = await game.page.evaluate((n) => Array.from(Module.FS.readFile("/shots/" + n)), shot);
        const file = path.join(native, "web-" + shot);
        fs.writeFileSync(file, Buffer.from(bytes));
        const d = comparePictures(readPng(path.join(native, shot)), readPng(file));
        if (d.mean > MOST_MEAN || d.farShare > MOST_FAR)
          apart.push(`${shot}: mean ${d.mean.toFixed(2)}, ${(d.farShare * 100).toFixed(2)} % far apart`);
      }
      assert.deepEqual(apart, [], "screenshots that differ (both in " + native + ")");
    } catch (e) {
      throw game ? withLog(game, e) : e;
    } finally {
      await browser.close();
      server.stop();
    }
  });
}
