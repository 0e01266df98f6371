// Mellowmug's page: loads the game (threaded where the page is cross-origin isolated, on one
// thread otherwise), passes the page's settings to it as flags, and gives it what the browser
// has in place of a device's services: the canvas, full screen, messages, pages in a new tab,
// the photo album in the browser's storage with a download, and the share sheet or a mail.
// Whatever stops the game (a file missing on the server, a damaged file, storage refused) is
// said in a line on the page.
(function () {
  "use strict";
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const loading = document.getElementById("loading");
  const context = canvas.getContext("2d", { alpha: false });
  let picture = null; // the ImageData the frames are put through (over the game's memory where it can be)
  let messageTimer = 0;
  let started = false;

  const ALBUM = "/album"; // the photo album, kept in IndexedDB
  const GATE_KEY = "mellowmug.gate"; // the grown-up gate's saved choice, "on" or "off"

  // --- messages -------------------------------------------------------------------------------

  // A line for the player or a grown-up; `link` adds a download of a photo. Lines that are not
  // final go away after a while.
  function say(text, { link = null, final = false } = {}) {
    clearTimeout(messageTimer);
    message.textContent = text;
    if (link) {
      message.append(" ");
      message.append(link);
    }
    if (!final) messageTimer = setTimeout(() => (message.textContent = ""), 12000);
  }
  // The first reason the page stopped is the one said (an abort that follows a missing file
  // says less).
  function stop(text) {
    if (document.body.dataset.state === "stopped") return;
    loading.textContent = "";
    say(text, { final: true });
    document.body.dataset.state = "stopped";
  }

  // --- the game's settings from the page's address ----------------------------------------------

  // ?frame=WxH fixes the frame (else it follows the window); ?gate=on|off (or a script's own
  // ?parental-gate=off) turns the grown-up gate on or off and is remembered, on as the game has
  // it by default; ?play=NAME runs tests/e2e/NAME.play inside the page; the rest are the game's
  // own settings by name (?next-layer=ChooseLayer, ?seed=7, ?mute=1, ...).
  function gameArguments() {
    const args = [];
    const asked = params.get("gate") || params.get("parental-gate");
    let gate = asked === "off" ? "off" : asked === "on" ? "on" : null;
    try {
      if (gate) localStorage.setItem(GATE_KEY, gate);
      else gate = localStorage.getItem(GATE_KEY) === "off" ? "off" : "on";
    } catch (e) {
      gate = gate || "on";
    }
    args.push("--parental-gate", gate);
    if (params.get("frame")) args.push("--frame", params.get("frame"));
    else if (!params.get("play")) args.push("--screen-frame");
    if (params.get("play")) {
      args.push("--play", "/res/e2e/" + params.get("play").replace(/[^A-Za-z0-9_]/g, "") + ".play");
      args.push("--shots", "/shots");
    }
    // The browser tests' settings: game time moved on by the test alone; a timed autoplay run.
    if (params.get("clock") === "test") args.push("--test-clock");
    if (params.get("play") && params.get("bench")) args.push("--frame-times");
    const flags = ["seed", "next-layer", "start", "scene", "ads", "ads-load-seconds", "monkey", "mix"];
    for (const name of flags) if (params.get(name)) args.push("--" + name, params.get(name));
    for (const name of ["mute", "refuse-permissions"]) if (params.get(name)) args.push("--" + name);
    return args;
  }

  // --- the album in the browser's storage -----------------------------------------------------

  let storageKept = true; // false once the browser has refused its storage
  function keepAlbum(done) {
    const refused = () => {
      storageKept = false;
      say("The photo could not be kept in this browser: its storage is full or refused.", {
        link: lastPhotoLink,
        final: true,
      });
      done(false);
    };
    if (!storageKept) return refused();
    Module.FS.syncfs(false, (error) => (error ? refused() : done(true)));
  }

  function mountAlbum() {
    const FS = Module.FS;
    FS.mkdir(ALBUM);
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      FS.mount(FS.filesystems.IDBFS, {}, ALBUM);
    } catch (e) {
      storageKept = false;
      say("This browser keeps no photos for Mellowmug (its storage is refused); photos can still be downloaded.");
      return;
    }
    Module.addRunDependency("album");
    FS.syncfs(true, (error) => {
      if (error) {
        storageKept = false;
        say("This browser keeps no photos for Mellowmug (its storage is refused); photos can still be downloaded.");
      }
      Module.removeRunDependency("album");
    });
  }

  let lastPhotoLink = null;
  // A picture of the game's files as a file of the page (the album keeps JPEGs, a share is a PNG).
  function pictureFile(path, name) {
    const type = /\.png$/i.test(path) ? "image/png" : "image/jpeg";
    return new File([Module.FS.readFile(path)], name || "Mellowmug-" + path.split("/").pop(), { type });
  }
  function downloadLink(path, text) {
    const file = pictureFile(path);
    const a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    a.textContent = text;
    return a;
  }

  // --- what the game asks of the page (engine/platform/WebPage.h) -----------------------------

  const page = {
    placeCanvas(x, y, w, h, pw, ph) {
      canvas.style.left = x + "px";
      canvas.style.top = y + "px";
      canvas.style.width = w + "px";
      canvas.style.height = h + "px";
      if (canvas.width !== pw || canvas.height !== ph) {
        canvas.width = pw;
        canvas.height = ph;
        picture = null; // the canvas was cleared: the next frame is put whole
      }
    },
    // `rgba`: the frame's pixels (w x h), a view of the game's memory, of which the box at (x, y)
    // of bw x bh changed. The canvas reads them from there; the threaded game's memory is
    // shared, which a picture cannot be made over, so there the rows that changed are copied
    // into one first. Only the box is put on the canvas.
    putFrame(rgba, w, h, x, y, bw, bh) {
      const shared = !(rgba.buffer instanceof ArrayBuffer);
      const whole = !picture || picture.width !== w || picture.height !== h;
      if (shared) {
        if (whole) picture = context.createImageData(w, h);
        if (whole) picture.data.set(rgba);
        else if (bw > 0 && bh > 0) picture.data.set(rgba.subarray(y * w * 4, (y + bh) * w * 4), y * w * 4);
      } else if (whole || picture.data.buffer !== rgba.buffer || picture.data.byteOffset !== rgba.byteOffset) {
        picture = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4), w, h);
      }
      if (whole) context.putImageData(picture, 0, 0);
      else if (bw > 0 && bh > 0) context.putImageData(picture, 0, 0, x, y, bw, bh);
      if (!started) {
        started = true;
        loading.remove();
        document.body.dataset.state = "playing";
        performance.mark("mellowmug-first-frame");
        keepFilesOffline();
      }
    },
    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    },
    showMessage(text) {
      say(text);
    },
    openPage(url) {
      if (url.startsWith("file://")) {
        // One of the game's own pages, from its files.
        const path = decodeURIComponent(url.slice("file://".length));
        try {
          const bytes = Module.FS.readFile(path);
          url = URL.createObjectURL(new Blob([bytes], { type: "text/html" }));
        } catch (e) {
          return false;
        }
      }
      window.open(url, "_blank", "noopener");
      return true;
    },
    keepPhoto(path) {
      lastPhotoLink = downloadLink(path, "Download it");
      keepAlbum((kept) => {
        if (kept) say("The photo is in Mellowmug's album in this browser.", { link: lastPhotoLink });
      });
    },
    sharePicture(subject, body, path) {
      const mail = () => {
        const a = document.createElement("a");
        a.href = "mailto:?subject=" + encodeURIComponent(subject) + "&body=" + encodeURIComponent(body);
        a.click();
        if (path) say("Attach the photo to the mail:", { link: downloadLink(path, "Download it") });
      };
      if (!path || !navigator.share || !navigator.canShare) return mail();
      const file = pictureFile(path, "Mellowmug" + path.slice(path.lastIndexOf(".")));
      if (!navigator.canShare({ files: [file] })) return mail();
      navigator.share({ files: [file], title: subject, text: body }).catch((e) => {
        if (e.name !== "AbortError") mail(); // closing the sheet is an answer too
      });
    },
    // For the browser tests: where a named node is on the page, game time moved on, the frame.
    node(name) {
      return JSON.parse(Module.ccall("mm_web_node", "string", ["string"], [name]));
    },
    advance(seconds) {
      Module._mm_web_advance(seconds);
    },
    // The game's frame as the canvas should show it (its RGBA bytes, a copy).
    frame() {
      const at = Module._mm_web_frame();
      return at ? Module.HEAPU8.slice(at, at + canvas.width * canvas.height * 4) : null;
    },
    ended(code) {
      document.body.dataset.state = "ended";
      document.body.dataset.exitCode = String(code);
    },
  };

  // --- offline: the service worker keeps every file the game used -----------------------------

  function keepFilesOffline() {
    if (!navigator.serviceWorker) return;
    const used = performance
      .getEntriesByType("resource")
      .map((e) => new URL(e.name))
      .filter((u) => u.origin === location.origin)
      .map((u) => u.pathname.split("/").pop());
    navigator.serviceWorker.ready.then((reg) => reg.active && reg.active.postMessage({ keep: used }));
  }
  if (navigator.serviceWorker && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  // --- the first touch: sound, and the tilt where the browser asks for it ----------------------

  let asked = false;
  function firstTouch() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== "running") audio.resume().catch(() => {});
    if (asked) return;
    asked = true;
    // Some browsers let a page feel the tilt only after a tap and a grown-up's yes.
    for (const api of [window.DeviceMotionEvent, window.DeviceOrientationEvent]) {
      if (api && typeof api.requestPermission === "function") api.requestPermission().catch(() => {});
    }
  }
  for (const type of ["pointerup", "touchend", "keydown", "click"]) {
    document.addEventListener(type, firstTouch, { capture: true, passive: true });
  }
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());

  // --- loading ---------------------------------------------------------------------------------

  // ?threads=off runs the one-thread form where the threaded one could run too.
  const threaded =
    self.crossOriginIsolated === true && typeof SharedArrayBuffer === "function" && params.get("threads") !== "off";
  const variant = threaded ? "mt" : "st";
  const names = { "mellowmug.data": "its pictures and sounds", ["mellowmug-" + variant + ".wasm"]: "its program" };

  window.Module = {
    arguments: gameArguments(),
    canvas,
    page,
    variant,
    // Both forms of the game read the resources from one package.
    locateFile: (file) => file,
    preRun: [
      () => {
        const ENV = Module.ENV;
        ENV.MELLOWMUG_RESOURCES = "/res";
        ENV.XDG_DATA_HOME = "/data";
        ENV.XDG_PICTURES_DIR = ALBUM;
        mountAlbum();
      },
    ],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onAbort: (what) => {
      const text = String(what || "");
      if (/CompileError|LinkError|magic|wasm|WebAssembly|both async and sync/i.test(text))
        stop("Mellowmug could not start: its program file on the server is damaged or incomplete. Reload to try again.");
      else stop("Mellowmug stopped: " + text);
    },
    setStatus: () => {},
  };

  // A file the page needs that the server does not give is named on the page.
  const fetchFailed = (file, status) =>
    stop("Mellowmug could not load " + (names[file] || file) + " (" + file + ": " + status + "). Reload to try again.");
  const realFetch = window.fetch.bind(window);
  window.fetch = (input, init) =>
    realFetch(input, init).then((response) => {
      const file = String(input.url || input).split("/").pop();
      if (!response.ok && (file in names || file.startsWith("mellowmug"))) fetchFailed(file, response.status);
      return response;
    });
  const RealXHR = window.XMLHttpRequest;
  window.XMLHttpRequest = function () {
    const xhr = new RealXHR();
    // Heard before the loader's own handlers, which throw on a failed load.
    xhr.addEventListener("load", () => {
      if (xhr.status !== 200) fetchFailed(String(xhr.responseURL).split("/").pop() || "mellowmug.data", xhr.status);
    });
    xhr.addEventListener("error", () => fetchFailed("mellowmug.data", "no answer"));
    return xhr;
  };

  function load(src) {
    return new Promise((resolve) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => fetchFailed(src, "not found");
      document.body.append(script);
    });
  }
  load("mellowmug-data.js").then(() => load("mellowmug-" + variant + ".js"));
  window.addEventListener("error", (e) => {
    if (!started && e.message) stop("Mellowmug could not start: " + e.message);
  });
})();
