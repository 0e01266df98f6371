// The browser edition's figures for scripts/bench, printed as "name: value unit": the frames of
// the hot chocolate's whole playthrough drawn and put on the page at 640 x 960 and 1080 x 2340
// (median and worst, ms; with the flags its script's "# flags:" line gives, and only when the
// script plays through) in the threaded form that the goals are for, and beside them the same
// in the one-thread form that a page without cross-origin isolation runs (web_one_thread_...);
// then the time from navigation to the first frame on the canvas, and the bytes the first visit
// transfers (compressed as the server sends them).
import { GamePage, launch, scriptFlags, serve } from "./browser.mjs";

const server = await serve();
const { browser } = await launch();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
try {
  const runs = [];
  for (const [form, extra] of [["web", ""], ["web_one_thread", "&threads=off"]])
    for (const frame of ["640x960", "1080x2340"]) runs.push({ form, extra, frame });
  for (const { form, extra, frame } of runs) {
    const game = await GamePage.open(browser, server.url, `?play=hotchocolate&${scriptFlags("hotchocolate").query}&bench=1&frame=${frame}${extra}`);
    await game.page.waitForFunction(() => ["ended", "stopped"].includes(document.body.dataset.state), { timeout: 600000 });
    if ((await game.page.evaluate(() => document.body.dataset.exitCode)) !== "0")
      throw new Error("the playthrough did not play through at " + frame + extra + ":\n" + game.log.slice(-5).join("\n"));
    const times = await game.page.evaluate(() => Module.page.frameTimes || []);
    if (!times.length) throw new Error("no frames timed at " + frame + ": " + (await game.message()));
    // The first frames make the picture buffers; the playthrough's worst comes after them.
    const played = times.slice(10);
    console.log(`${form}_frame_median_${frame}_ms: ${median(played).toFixed(2)} ms`);
    console.log(`${form}_frame_worst_${frame}_ms: ${Math.max(...played).toFixed(2)} ms`);
    await game.page.close();
  }
  const { browser: fresh } = await launch();
  const game = await GamePage.open(fresh, server.url, "?frame=640x960");
  await game.playing();
  const { first, bytes } = await game.page.evaluate(() => {
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return {
      first: performance.getEntriesByName("mellowmug-first-frame")[0].startTime,
      bytes: entries.reduce((sum, e) => sum + (e.transferSize || 0), 0),
    };
  });
  console.log(`web_first_frame_ms: ${first.toFixed(0)} ms`);
  console.log(`web_transfer_mb: ${(bytes / 1e6).toFixed(2)} MB`);
  await fresh.close();
} finally {
  await browser.close();
  server.stop();
}
