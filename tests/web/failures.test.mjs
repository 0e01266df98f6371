// Bad input on the server: a file of the game missing, or its program truncated. The page says
// what went wrong in a line a grown-up can read, and does not pretend to play.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { GamePage, copyOfBuild, launch, serve, withLog } from "./browser.mjs";

const CASES = [
  { what: "the resources package missing", change: (d) => fs.rmSync(path.join(d, "mellowmug.data")), says: /could not load its pictures and sounds/ },
  { what: "the program missing", change: (d) => fs.rmSync(path.join(d, "mellowmug-mt.wasm")), says: /could not load its program/ },
  {
    what: "the program truncated",
    change: (d) => {
      for (const v of ["mt", "st"]) {
        const file = path.join(d, `mellowmug-${v}.wasm`);
        const bytes = fs.readFileSync(file);
        fs.rmSync(file);
        fs.writeFileSync(file, bytes.subarray(0, bytes.length >> 1));
      }
    },
    says: /program file on the server is damaged or incomplete/,
    queries: ["", "&threads=off"],
  },
];

for (const { what, change, says, queries = [""] } of CASES) {
  for (const extra of queries) {
    test(`${what}${extra ? " (one thread)" : ""}: a clear message on the page`, { timeout: 90000 }, async () => {
      const folder = copyOfBuild(change);
      const server = await serve(folder);
      const { browser } = await launch();
      let game;
      try {
        game = await GamePage.open(browser, server.url, "?frame=640x960" + extra);
        assert.equal(await game.settled(), "stopped");
        assert.match(await game.message(), says);
      } catch (e) {
        throw game ? withLog(game, e) : e;
      } finally {
        await browser.close();
        server.stop();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });
  }
}
