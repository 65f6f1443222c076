// The page around the game: checks for WebGL 2, shows the loading bar while quiverfall.data and
// .wasm arrive, starts the game on the canvas, and says in one clear line what went wrong
// instead of ever leaving a blank canvas. Everything comes from this page's own folder.
"use strict";

(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const bar = document.getElementById("bar");
  const statusLine = document.getElementById("status");
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  let started = false;
  let failed = false;

  function progress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
    if (text) statusLine.textContent = text;
  }

  // One message on the page in place of the game.
  function fail(text) {
    if (failed) return;
    failed = true;
    cover.classList.remove("gone");
    cover.classList.add("failed");
    statusLine.textContent = text;
    canvas.hidden = true;
    window.qfFailure = text;
  }

  // A line above the game that does not stop it.
  function warn(text) {
    notice.textContent = text;
    notice.hidden = false;
    window.qfNotice = text;
  }

  if (!document.createElement("canvas").getContext("webgl2")) {
    fail("Quiverfall needs WebGL 2, which this browser does not offer (or has switched off). " +
         "Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.");
    return;
  }

  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // "?level=STAGE:INDEX" opens that level at once (measuring, trying a level out).
  const programArguments = ["--data-dir", "/data"];
  const level = new URLSearchParams(location.search).get("level");
  if (level && /^\d{1,2}:\d{1,3}$/.test(level)) programArguments.push("--level", level);

  window.Module = {
    canvas: canvas,
    arguments: programArguments,
    // "Downloading data... (loaded/total)" while the data file arrives.
    setStatus: function (text) {
      if (failed || started) return;
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) progress(Number(m[1]) / Math.max(Number(m[2]), 1), "Loading… " + Math.round(Number(m[2]) / 1048576 * 10) / 10 + " MB");
      else if (text) progress(0.98, "Starting…");
    },
    // The game's first drawn frame: the cover goes.
    qfFirstFrame: function () {
      started = true;
      progress(1);
      cover.classList.add("gone");
      window.qfFirstFrameMs = performance.now();
      canvas.focus();
    },
    onStorageRefused: function () {
      warn("This browser lets this page store nothing: progress lasts only until the tab closes.");
    },
    onStorageError: function () {
      warn("Progress could not be saved in this browser's storage; it is kept while the tab is open.");
    },
    onAbort: function () {
      fail("Quiverfall stopped with an error. Reload the page to start again.");
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // A failed download of the data or the code arrives as an error from the loader.
  window.addEventListener("error", function (event) {
    const text = String((event && event.message) || "");
    if (started) return;
    if (/NetworkError|quiverfall\.(data|wasm)|Failed to fetch|404|status/i.test(text) || event.target !== window)
      fail("The game's files could not be downloaded. Check the connection and reload the page.");
    else fail("Quiverfall could not start: " + text);
  }, true);
  window.addEventListener("unhandledrejection", function (event) {
    if (!started) fail("The game's files could not be downloaded. Check the connection and reload the page.");
    void event;
  });

  progress(0.02, "Loading…");
  const script = document.createElement("script");
  script.src = "quiverfall.js";
  script.onerror = function () { fail("The game's files could not be downloaded. Check the connection and reload the page."); };
  document.body.appendChild(script);
})();
