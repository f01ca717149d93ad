// The studio's page: colour pickers and hex fields with undo and a strip of the
// palettes tried, the before/after preview of the chosen app's scene (only
// "after" is drawn again as the colours change; a newer change supersedes an
// older drawing), colour-vision views, compare mode, the gallery of every app,
// the Palette as the tweak resolves it, presets, overrides and the device's rows.
// Every request carries the run's token; nothing is loaded from elsewhere.
"use strict";

const token = document.querySelector('meta[name="tintara-token"]').content;
const keys = ["primary", "secondary", "text"];
const $ = (id) => document.getElementById(id);
const view = (crypto.randomUUID ? crypto.randomUUID() : String(Math.random()).slice(2)).slice(0, 36);
let state = null;  // the last /api/state

async function api(method, path, body) {
  const init = { method, headers: { "X-Tintara-Token": token } };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/json";
    init.body = JSON.stringify(body);
  }
  const res = await fetch(path, init);
  const timing = /dur=([0-9.]+)/.exec(res.headers.get("Server-Timing") || "");
  let data = null;
  try { data = await res.json(); } catch (e) { data = { error: "the studio answered " + res.status }; }
  if (data && typeof data === "object" && timing) Object.defineProperty(data, "serverMs", { value: Number(timing[1]) });
  if (!res.ok) {
    const err = new Error(data && data.error ? data.error : "the studio answered " + res.status);
    err.status = res.status;
    err.body = data;
    throw err;
  }
  return data;
}

function say(text, isError) {
  const m = $("message");
  m.textContent = text;
  m.className = isError ? "error" : "";
  m.hidden = false;
  clearTimeout(say.timer);
  say.timer = setTimeout(() => { m.hidden = true; }, isError ? 6000 : 3000);
}

function status(text) { $("status").textContent = text; }

// "#rrggbb" for the colour input from a hex field's text, or null.
function pickerValue(text) {
  let t = String(text || "").trim().toLowerCase();
  if (/^#[0-9a-f]{3}$/.test(t)) t = "#" + t[1] + t[1] + t[2] + t[2] + t[3] + t[3];
  const m = /^(#[0-9a-f]{6})(:[0-9.]+)?$/.exec(t);
  return m ? m[1] : null;
}

function colours() {
  const out = {};
  for (const k of keys) out[k] = $(k + "-hex").value.trim();
  return out;
}

function coloursB() {
  const out = {};
  for (const k of keys) out[k] = $("b-" + k + "-hex").value.trim();
  return out;
}

function setColours(c) {
  for (const k of keys) {
    if (!c[k]) continue;
    $(k + "-hex").value = c[k];
    const p = pickerValue(c[k]);
    if (p) $(k + "-picker").value = p;
    $(k + "-hex").classList.remove("invalid");
  }
}

const samePalette = (a, b) => keys.every((k) => (a[k] || "").toLowerCase() === (b[k] || "").toLowerCase());
const describe = (c) => keys.map((k) => k + " " + (c[k] || "-")).join(", ");

// --- Undo, redo and the palettes tried ------------------------------------------------

const undoStack = [], redoStack = [];
let committed = null;      // the palette the last step ended with
let commitTimer = null;
const historyKey = () => "tintara.studio.history:" + (state ? state.device : "");

// A change of colours becomes one step once the edits pause (a picker dragged
// through many colours is one step).
function noteEdit() {
  clearTimeout(commitTimer);
  commitTimer = setTimeout(commitNow, 600);
}

function commitNow() {
  clearTimeout(commitTimer);
  commitTimer = null;
  const now = colours();
  if (committed && samePalette(now, committed)) return;
  if (committed) {
    undoStack.push(committed);
    if (!readHistory().length) remember(committed);  // where the session started is a palette tried too
  }
  if (undoStack.length > 200) undoStack.shift();
  redoStack.length = 0;
  committed = now;
  remember(now);
  showUndo();
}

function undo() {
  if (commitTimer) commitNow();
  if (!undoStack.length) return;
  redoStack.push(colours());
  committed = undoStack.pop();
  setColours(committed);
  showUndo();
  colourChanged(true);
}

function redo() {
  if (commitTimer) commitNow();
  if (!redoStack.length) return;
  undoStack.push(colours());
  committed = redoStack.pop();
  setColours(committed);
  showUndo();
  colourChanged(true);
}

function showUndo() {
  $("undo").disabled = !undoStack.length;
  $("redo").disabled = !redoStack.length;
}

// Colours set by the page itself (a fix, a candidate, a variant, the strip): one step at once.
function takeColours(c) {
  if (commitTimer) commitNow();
  setColours(c);
  commitNow();
  colourChanged(true);
}

function readHistory() {
  try {
    const list = JSON.parse(localStorage.getItem(historyKey()) || "[]");
    return Array.isArray(list) ? list.filter((c) => c && keys.every((k) => typeof c[k] === "string")).slice(0, 20) : [];
  } catch (e) {
    return [];
  }
}

function remember(c) {
  if (!keys.every((k) => c[k])) return;
  const list = [c].concat(readHistory().filter((h) => !samePalette(h, c))).slice(0, 20);
  try { localStorage.setItem(historyKey(), JSON.stringify(list)); } catch (e) { /* private mode: kept for this page */ }
  showHistory(list);
}

function paletteButton(c, label, onClick) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = "palette-button";
  b.setAttribute("aria-label", label);
  b.title = label;
  for (const k of keys) {
    const band = document.createElement("span");
    band.style.background = pickerValue(c[k]) || "#ffffff";
    b.append(band);
  }
  b.addEventListener("click", onClick);
  return b;
}

function showHistory(list) {
  const ul = $("history");
  ul.replaceChildren();
  if (!list.length) {
    const li = document.createElement("li");
    li.className = "empty";
    li.textContent = "none yet: the palettes you try appear here";
    ul.append(li);
    return;
  }
  const now = colours();
  list.forEach((c) => {
    const li = document.createElement("li");
    const b = paletteButton(c, "Return to " + describe(c), () => takeColours(c));
    if (samePalette(c, now)) b.setAttribute("aria-current", "true");
    li.append(b);
    ul.append(li);
  });
}

// --- Drawing -------------------------------------------------------------------------

// One drawing channel: at most one request in flight, the newest wish waiting;
// a response is shown only when newer than the one shown (never a stale one last).
class Channel {
  constructor(name) {
    this.view = view + "-" + name;
    this.generation = 0;
    this.shown = 0;
    this.busy = false;
    this.waiting = null;
  }
  ask(body, show, fail) {
    this.generation += 1;
    const job = { generation: this.generation, body, show, fail };
    if (this.busy) { this.waiting = job; return; }
    this.run(job);
  }
  async run(job) {
    this.busy = true;
    try {
      job.sent = performance.now();
      const r = await api("POST", "/api/preview",
        Object.assign({ view: this.view, generation: job.generation }, job.body));
      job.answered = performance.now();
      if (job.generation > this.shown) {
        await job.show(r, job.generation, job);
        this.shown = Math.max(this.shown, job.generation);
      }
    } catch (e) {
      if (!(e.status === 409 && e.body && e.body.superseded) && job.generation === this.generation && job.fail) job.fail(e);
    } finally {
      this.busy = false;
      const next = this.waiting;
      this.waiting = null;
      if (next) this.run(next);
      else if (this.idle) this.idle();
    }
  }
}

const mainChannel = new Channel("main");
const compareChannel = new Channel("compare");
const galleryChannel = new Channel("gallery");
let beforeId = null;        // the picture the "before" image shows
let textTimer = null;
let editStarted = new Map(); // generation -> performance mark name
window.studioRedraws = [];  // [{generation, app, ms}] from the edit to the new picture decoded

function chosenApp() { return $("app").value; }
function chosenScene() { return $("scene-choice").hidden ? "" : $("scene-choice").value; }

async function setImage(img, url) {
  if (!url) return;
  const next = new Image();
  next.src = url;
  try { await next.decode(); } catch (e) { /* shown as it comes */ }
  img.src = url;
}

// The colours changed (or the app): "after" is drawn again, then the gallery.
function colourChanged(now) {
  clearTimeout(textTimer);
  const mark = "edit-" + (mainChannel.generation + 1);
  performance.mark(mark);
  const go = () => { drawMain(mark); drawCompare(); restartGallery(); dropStaleVariants(); };
  if (now) go(); else textTimer = setTimeout(go, 150);
}

function drawMain(mark) {
  document.body.dataset.busy = "1";
  status("drawing…");
  const app = chosenApp();
  const body = Object.assign({ app, scene: chosenScene(), haveBefore: beforeId, withBefore: !$("compare").checked,
    pairs: false }, colours());
  mainChannel.idle = () => { document.body.dataset.busy = "0"; status(""); };
  mainChannel.ask(body, async (p, generation, job) => {
    for (const k of keys) $(k + "-hex").classList.remove("invalid");
    const shows = [setImage($("after"), p.after)];
    if (!$("compare").checked) {
      if (p.before) shows.push(setImage($("before"), p.before));
      beforeId = p.beforeId;
    }
    await Promise.all(shows);
    if (mark) {
      const end = "shown-" + generation;
      performance.mark(end);
      try {
        const m = performance.measure("redraw-" + generation, mark, end);
        window.studioRedraws.push({ generation, app, ms: m.duration, before: !!p.before,
          waited: job.sent - m.startTime, request: job.answered - job.sent, server: p.serverMs,
          network: networkOf(job.sent) });
      } catch (e) { /* the mark was cleared */ }
    }
    $("scene").textContent = p.scene;
    lastPreview = p;
    showPalette(p.palette, p.notes);
    showContrast(p.contrast);
    explainPairs(p, generation);
    document.body.dataset.previews = String(Number(document.body.dataset.previews) + 1);
  }, (e) => {
    const bad = keys.find((k) => e.message.startsWith(k + ":"));
    if (bad) $(bad + "-hex").classList.add("invalid");
    say(e.message, true);
  });
}

let lastPreview = null;

// The pairs that explain the drawn verdict come after the picture, worked out
// beside the drawings; only those of the picture shown last are kept.
async function explainPairs(p, generation) {
  if (!p.palette) return;
  const value = (c) => c.hex + (c.alpha < 1 ? ":" + c.alpha.toFixed(2) : "");
  try {
    const pairs = await api("POST", "/api/pairs",
      { primary: value(p.palette.primary), secondary: value(p.palette.secondary), text: value(p.palette.text) });
    if (generation !== mainChannel.shown && mainChannel.shown !== 0 && generation < mainChannel.shown) return;
    if (lastPreview !== p) return;
    p.contrast = Object.assign({}, pairs, { drawn: p.contrast ? p.contrast.drawn : undefined });
    showContrast(p.contrast);
    document.body.dataset.explained = String(Number(document.body.dataset.explained || 0) + 1);
  } catch (e) {
    say(e.message, true);
  }
}

// Where a request's time went, from the browser's resource timing: waiting for
// the first byte, and the answer's transfer.
function networkOf(sent) {
  const e = performance.getEntriesByType("resource").filter((r) => r.name.endsWith("/api/preview") && r.startTime >= sent - 1).shift();
  return e ? { queued: e.requestStart - e.startTime, firstByte: e.responseStart - e.requestStart, transfer: e.responseEnd - e.responseStart } : null;
}

function drawCompare() {
  if (!$("compare").checked) return;
  compareChannel.ask(Object.assign({ app: chosenApp(), scene: chosenScene(), withBefore: false }, coloursB()), async (p) => {
    await setImage($("before"), p.after);
    document.body.dataset.compared = String(Number(document.body.dataset.compared || 0) + 1);
  }, (e) => say("palette B: " + e.message, true));
}

function showCompareMode() {
  const on = $("compare").checked;
  $("compare-box").hidden = !on;
  $("before-caption").textContent = on ? "B" : "Before";
  $("after-caption").textContent = on ? "A (the colours on the left)" : "After";
  $("before").alt = on ? "Palette B on the same screen" : "Before: the screen without the tweak";
  $("after").alt = on ? "Palette A on the same screen" : "After: the screen with the tweak";
  beforeId = null;
  if (on && !coloursB().primary) for (const k of keys) $("b-" + k + "-hex").value = colours()[k];
  colourChanged(true);
}

// --- Light and dark variants ----------------------------------------------------------

let variantsFor = null;  // the palette the variants shown were found for
let variantsShown = [];

async function findVariants() {
  const from = colours();
  variantsFor = from;
  const ul = $("variants");
  ul.replaceChildren();
  $("find-variants").disabled = true;
  status("drawing every screen for the variants…");
  try {
    const r = await api("POST", "/api/variants", from);
    if (variantsFor !== from) return;  // the colours changed meanwhile
    const cards = [Object.assign({ name: "current" }, from)].concat(r.variants);
    variantsShown = cards;
    for (const v of cards) {
      const li = document.createElement("li");
      li.dataset.variant = v.name;
      const bands = document.createElement("div");
      bands.className = "bands";
      bands.setAttribute("aria-hidden", "true");
      for (const k of keys) {
        const band = document.createElement("span");
        band.style.background = pickerValue(v[k]) || "#ffffff";
        bands.append(band);
      }
      const title = document.createElement("strong");
      title.textContent = v.name === "current" ? "Current" : v.name === "dark" ? "Dark" : "Light";
      const what = document.createElement("span");
      what.className = "values";
      what.textContent = keys.map((k) => v[k]).join(" ");
      li.append(title, bands, what);
      if (v.name !== "current") {
        const verdict = document.createElement("span");
        verdict.className = v.passes ? "pass" : "fail";
        verdict.textContent = v.passes ? "✓ passes on every screen"
          : "✗ " + v.fails + " failures remain (fewest of " + v.tried + " tried)";
        li.append(verdict, button("Use", "", "Use the " + v.name + " variant", () => takeColours(v)));
      }
      ul.append(li);
    }
    document.body.dataset.variants = String(Number(document.body.dataset.variants || 0) + 1);
  } catch (e) {
    say(e.message, true);
  } finally {
    $("find-variants").disabled = false;
    status("");
  }
}

// Variants found for other colours are taken away once the colours change.
function dropStaleVariants() {
  if (variantsFor && !variantsShown.some((v) => samePalette(v, colours()))) {
    variantsFor = null;
    variantsShown = [];
    $("variants").replaceChildren();
  }
}

// --- Colour-vision views -------------------------------------------------------------

const visionNames = {
  protanopia: "protanopia", deuteranopia: "deuteranopia", tritanopia: "tritanopia", achromatopsia: "achromatopsia",
};

// SVG filters from the matrices the studio sends (linear RGB, as the simulation is defined).
function makeVisionFilters(matrices) {
  const defs = $("vision-filters");
  defs.replaceChildren();
  const ns = "http://www.w3.org/2000/svg";
  for (const [name, m] of Object.entries(matrices || {})) {
    const f = document.createElementNS(ns, "filter");
    f.id = "vision-" + name;
    f.setAttribute("color-interpolation-filters", "linearRGB");
    const cm = document.createElementNS(ns, "feColorMatrix");
    cm.setAttribute("type", "matrix");
    const rows = m.map((r) => r.concat([0, 0]).join(" "));
    rows.push("0 0 0 1 0");
    cm.setAttribute("values", rows.join(" "));
    f.append(cm);
    defs.append(f);
  }
}

function showVision() {
  const v = $("vision").value;
  document.body.dataset.vision = v;
  const filter = v ? "url(#vision-" + v + ")" : "";
  for (const id of ["before", "after", "large-before", "large-after"]) $(id).style.filter = filter;
  for (const img of document.querySelectorAll("#gallery img")) img.style.filter = filter;
  $("vision-note").hidden = !v;
  $("vision-note").textContent = v ? "Both pictures as seen with " + visionNames[v] + " (simulated)." : "";
  if (lastPreview) showContrast(lastPreview.contrast);
}

// --- The Palette and its contrast ------------------------------------------------------

function swatch(name, colour) {
  const box = document.createElement("div");
  box.className = "swatch";
  box.dataset.key = name;
  const chip = document.createElement("div");
  chip.className = "chip";
  const label = document.createElement("div");
  label.className = "label";
  if (colour) {
    chip.style.background = colour.hex;
    chip.style.opacity = colour.alpha;
    label.textContent = name + " " + colour.hex + (colour.alpha < 1 ? " · " + colour.alpha.toFixed(2) : "");
  } else {
    label.textContent = name + ": not recoloured";
  }
  box.append(chip, label);
  return box;
}

function showPalette(palette, notes) {
  $("swatches").replaceChildren(...keys.map((k) => swatch(k, palette ? palette[k] : null)));
  const n = $("notes");
  n.replaceChildren();
  if (!palette && !(notes || []).length) notes = ["the tweak is off in this app (switched off, or SpringBoard without its switch)"].concat(notes || []);
  for (const text of notes || []) {
    const li = document.createElement("li");
    li.textContent = text.replace(/^--/, "");
    n.append(li);
  }
}

// The contrast audit's pairs: every pair of colours the tweak puts together,
// with its WCAG ratio, what it needs, and the nearest passing colour one click
// away. The verdict is written out, not told by colour alone.
function showContrast(contrast) {
  const box = $("contrast-box");
  if (!contrast) { box.hidden = true; return; }
  box.hidden = false;
  const d = contrast.drawn;
  const failing = contrast.pairs ? contrast.pairs.filter((p) => p.required && !p.passes).length : 0;
  const drawnFails = d ? d.fails : 0;
  // The verdict is what is drawn on this screen; the pairs explain it.
  const parts = [];
  if (d)
    parts.push(drawnFails === 0 ? "as drawn, the tweak leaves every text and tinted control readable here"
      : "as drawn, " + drawnFails + (drawnFails === 1 ? " text or control falls" : " texts or controls fall") +
        " short because of the tweak" + (d.platformFails ? " (" + d.platformFails + " the app has without it)" : ""));
  if (contrast.pairs)
    parts.push(failing === 0 ? "every pair reaches what it needs (text 4.5:1, large text and controls 3:1)"
      : failing + (failing === 1 ? " pair falls" : " pairs fall") + " short" +
        (contrast.textPasses ? "; every text pair reaches 4.5:1" : ", text among them"));
  const passes = drawnFails === 0 && failing === 0;
  $("contrast-summary").textContent = (passes ? "Pass: " : "Fail: ") + parts.join(". ") + ".";
  $("contrast-summary").className = passes ? "pass" : "fail";
  showVisionFindings(contrast.vision);
  if (!contrast.pairs) return;  // the pairs of this picture are on their way
  const list = $("contrast");
  list.replaceChildren();
  for (const p of contrast.pairs) {
    const li = document.createElement("li");
    const kind = !p.required ? "info" : p.passes ? "pass" : "fail";
    li.className = kind;
    const sample = document.createElement("span");
    sample.className = "pair";
    // The sample is a picture of the pair (its "Aa" drawn by the style sheet), not text of the page.
    sample.setAttribute("aria-hidden", "true");
    sample.style.background = p.background.hex;
    sample.style.color = p.foreground.hex;
    const what = document.createElement("span");
    what.className = "what";
    what.textContent = p.what;
    const ratio = document.createElement("span");
    ratio.className = "ratio";
    const verdict = document.createElement("span");
    verdict.className = "verdict";
    verdict.textContent = kind === "info" ? "info" : kind === "pass" ? "✓ pass" : "✗ fail";
    ratio.append(verdict, document.createTextNode(p.ratio.toFixed(2) + (p.required ? " / " + p.required : "")));
    li.append(sample, what, ratio);
    if (!p.passes && p.suggestion) {
      const fix = document.createElement("button");
      fix.type = "button";
      fix.className = "small fix";
      fix.textContent = p.suggestion.key + " " + p.suggestion.value;
      fix.setAttribute("aria-label", "Use " + p.suggestion.value + " for " + p.suggestion.key + " (fixes " + p.what + ")");
      fix.title = "Use " + p.suggestion.value + " for " + p.suggestion.key + ", the nearest colour of the same hue that passes";
      fix.addEventListener("click", () => takeColours({ [p.suggestion.key]: p.suggestion.value }));
      li.append(fix);
    }
    list.append(li);
  }
}

// Where the accents stop being told apart with a colour-vision deficiency.
function showVisionFindings(vision) {
  const box = $("vision-box");
  if (!vision) { box.hidden = true; return; }
  box.hidden = false;
  const list = $("vision-findings");
  list.replaceChildren();
  $("vision-summary").textContent = vision.findings.length === 0
    ? "Pass: the accents stay apart for protanopia, deuteranopia and tritanopia."
    : "Fail: " + vision.findings.length + (vision.findings.length === 1 ? " pair runs" : " pairs run") +
      " together for some colour vision.";
  $("vision-summary").className = vision.findings.length === 0 ? "pass" : "fail";
  for (const f of vision.findings) {
    const li = document.createElement("li");
    li.className = "fail";
    const sample = document.createElement("span");
    sample.className = "chips";
    sample.setAttribute("aria-hidden", "true");
    for (const c of f.colours) {
      const chip = document.createElement("span");
      chip.style.background = c;
      sample.append(chip);
    }
    const what = document.createElement("span");
    what.className = "what";
    what.textContent = f.what + " with " + f.deficiency + " (" + f.colours.join(" and ") + ")";
    const verdict = document.createElement("span");
    verdict.className = "ratio";
    const v = document.createElement("span");
    v.className = "verdict";
    v.textContent = "✗ fail";
    verdict.append(v, document.createTextNode(f.distance.toFixed(2) + " / " + vision.threshold));
    li.append(sample, what, verdict);
    list.append(li);
  }
}

// --- The gallery -----------------------------------------------------------------------

let galleryItems = [];  // [{app, scene, label}]

function buildGallery() {
  galleryItems = [];
  for (const a of state.apps) {
    const scenes = a.bundleIdentifier === "com.apple.springboard" ? a.scenes.filter((s) => s !== "springboard") : [""];
    for (const s of scenes)
      galleryItems.push({ app: a.bundleIdentifier, scene: s, label: a.name + (s ? ": " + sceneLabel(s) : "") });
  }
  const ul = $("gallery");
  ul.replaceChildren();
  for (const item of galleryItems) {
    const li = document.createElement("li");
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("aria-label", "Open " + item.label + " large");
    const img = document.createElement("img");
    img.alt = "";
    const title = document.createElement("span");
    title.className = "title";
    title.textContent = item.label;
    const count = document.createElement("span");
    count.className = "count";
    count.textContent = "drawing…";
    b.append(img, title, count);
    b.addEventListener("click", () => openLarge(item));
    item.li = li; item.img = img; item.count = count; item.button = b;
    li.append(b);
    ul.append(li);
  }
}

// A scene's title without its app's name ("SpringBoard: volume HUD" -> "volume HUD").
function sceneLabel(name) {
  const title = (state && state.sceneTitles && state.sceneTitles[name]) || name;
  return title.replace(/^[^:]*:\s*/, "");
}

let galleryRound = 0;

// Draws every thumbnail again, the app in focus first; a newer colour change starts a new round.
function restartGallery() {
  if (!galleryItems.length) return;
  const round = ++galleryRound;
  const focus = chosenApp();
  const order = galleryItems.filter((i) => i.app === focus).concat(galleryItems.filter((i) => i.app !== focus));
  for (const item of galleryItems) {
    item.button.setAttribute("aria-current", item.app === focus ? "true" : "false");
    item.count.textContent = "drawing…";
  }
  let done = 0;
  const next = (i) => {
    if (round !== galleryRound || i >= order.length) return;
    if (mainChannel.busy || compareChannel.busy) { setTimeout(() => next(i), 40); return; }  // the preview first
    const item = order[i];
    galleryChannel.ask(Object.assign({ app: item.app, scene: item.scene, thumbnail: true, withBefore: false }, colours()),
      async (p) => {
        if (round !== galleryRound) return;
        await setImage(item.img, p.after);
        item.img.style.filter = $("vision").value ? "url(#vision-" + $("vision").value + ")" : "";
        item.preview = p;
        showCount(item, p);
        done += 1;
        document.body.dataset.gallery = String(Number(document.body.dataset.gallery) + 1);
        if (done === order.length) $("gallery-summary").textContent = galleryText();
        next(i + 1);
      }, () => { item.count.textContent = "could not be drawn"; next(i + 1); });
  };
  next(0);
}

const drawnOf = (p) => (p && p.contrast && p.contrast.drawn) || null;

function showCount(item, p) {
  const audit = drawnOf(p);
  if (!audit) {
    item.count.textContent = p.palette ? "drawn" : "not recoloured";
    item.count.className = "count";
    return;
  }
  item.count.textContent = audit.fails === 0 ? "✓ no failure the tweak causes"
    : "✗ " + audit.fails + (audit.fails === 1 ? " text or control fails" : " texts or controls fail") +
      " because of the tweak";
  item.count.className = "count " + (audit.fails === 0 ? "pass" : "fail");
}

function galleryText() {
  const audited = galleryItems.filter((i) => drawnOf(i.preview));
  if (!audited.length) return "Each installed app and SpringBoard's screens with the colours above; open one to see it large.";
  const fails = audited.reduce((n, i) => n + drawnOf(i.preview).fails, 0);
  return fails === 0 ? "Pass: no text or control fails because of the tweak on any screen."
    : "Fail: " + fails + " texts or controls fail because of the tweak across " +
      audited.filter((i) => drawnOf(i.preview).fails).length + " screens.";
}

// --- The large view ------------------------------------------------------------------

let largeItem = null;

async function openLarge(item) {
  largeItem = item || { app: chosenApp(), scene: chosenScene(), label: $("app").selectedOptions[0].text };
  $("large-title").textContent = largeItem.label;
  $("large-summary").textContent = "drawing…";
  const d = $("large");
  if (!d.open) d.showModal();
  await drawLarge();
}

async function drawLarge() {
  if (!largeItem) return;
  try {
    const p = await api("POST", "/api/preview",
      Object.assign({ app: largeItem.app, scene: largeItem.scene, pairs: false }, colours()));
    await Promise.all([setImage($("large-before"), p.before), setImage($("large-after"), p.after)]);
    const frame = $("large-after-frame");
    for (const o of frame.querySelectorAll(".outline")) o.remove();
    const drawn = drawnOf(p);
    const texts = drawn ? drawn.texts.concat(drawn.controls).filter((t) => t.causedByTweak) : [];
    const w = $("large-after").naturalWidth || 1;
    for (const t of texts) {
      const o = document.createElement("div");
      o.className = "outline";
      const [x, y, tw, th] = t.rect;
      o.style.left = (x / w * 100) + "%";
      o.style.top = (y / ($("large-after").naturalHeight || 1) * 100) + "%";
      o.style.width = (tw / w * 100) + "%";
      o.style.height = (th / ($("large-after").naturalHeight || 1) * 100) + "%";
      o.title = (t.text || t.control) + ": " + t.ratio.toFixed(2) + " of " + t.required;
      frame.append(o);
    }
    $("large-summary").textContent = !drawn ? p.scene
      : texts.length ? p.scene + ": " + texts.length + (texts.length === 1 ? " text or control fails" : " texts or controls fail") +
        " because of the tweak, outlined in red (the ratio shows on pointing at one)."
      : p.scene + ": no text or control fails because of the tweak.";
    showActualSize();
    document.body.dataset.large = String(Number(document.body.dataset.large || 0) + 1);
  } catch (e) {
    $("large-summary").textContent = e.message;
  }
}

function showActualSize() {
  const actual = $("one-to-one").checked;
  $("large").classList.toggle("actual", actual);
  for (const id of ["large-before", "large-after"]) {
    const img = $(id);
    img.style.width = actual && img.naturalWidth ? (img.naturalWidth / window.devicePixelRatio) + "px" : "";
  }
}

// --- Presets, overrides, apps -----------------------------------------------------------

function dots(p) {
  const box = document.createElement("span");
  box.className = "dots";
  box.setAttribute("aria-hidden", "true");
  for (const k of keys) {
    const d = document.createElement("span");
    d.className = "dot";
    if (p[k]) d.style.background = p[k].slice(0, 7);
    box.append(d);
  }
  return box;
}

function button(text, cls, label, onClick) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = "small " + (cls || "");
  b.textContent = text;
  if (label) b.setAttribute("aria-label", label);
  b.addEventListener("click", onClick);
  return b;
}

async function act(what, method, path, body, done) {
  try {
    status(what + "…");
    const r = await api(method, path, body);
    if (done) say(done(r));
    await refresh();
  } catch (e) {
    say(e.message, true);
  } finally {
    status("");
  }
}

function showPresets(presets) {
  const list = $("presets");
  list.replaceChildren();
  if (!presets.length) {
    const li = document.createElement("li");
    li.className = "empty";
    li.textContent = "no presets yet";
    list.append(li);
  }
  for (const p of presets) {
    const li = document.createElement("li");
    li.dataset.name = p.name;
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = p.name + (p.oldFormat ? " (old format)" : "");
    li.append(dots(p), name);
    li.append(button("Try", "quiet", "Try " + p.name + " on the page", () => takeColours(p)));
    li.append(button("Load", "", "Load " + p.name + " into the device", () => act("loading", "POST", "/api/presets/load", { name: p.name },
      () => "loaded " + p.name + " into the device's settings (respring for running apps)")));
    li.append(button("Delete", "danger", "Delete " + p.name, () => {
      if (confirm("Delete the preset " + p.name + "?"))
        act("deleting", "POST", "/api/presets/delete", { name: p.name }, () => "deleted " + p.name);
    }));
    list.append(li);
  }
  const sel = $("override-preset");
  sel.replaceChildren(...presets.map((p) => new Option(p.name, p.name)));
  $("use-override").disabled = !presets.length;  // an override is a preset's colours
  $("use-override").title = presets.length ? "" : "Save a preset first";
}

function showOverrides(overrides) {
  const list = $("overrides");
  list.replaceChildren();
  if (!overrides.length) {
    const li = document.createElement("li");
    li.className = "empty";
    li.textContent = "no app has an override";
    list.append(li);
  }
  for (const o of overrides) {
    const li = document.createElement("li");
    li.dataset.app = o.app;
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = (o.name || o.app) + (o.preset ? " · " + o.preset : "");
    li.append(dots(o), name);
    li.append(button("Clear", "quiet", "Clear the override of " + (o.name || o.app), () =>
      act("clearing", "POST", "/api/overrides/clear", { app: o.app }, () => "cleared the override of " + o.app)));
    list.append(li);
  }
}

function showApps(apps) {
  for (const id of ["app", "override-app"]) {
    const sel = $(id);
    const chosen = sel.value;
    sel.replaceChildren();
    if (id === "app") sel.append(new Option("Generic app (the default scene)", ""));
    for (const a of apps) {
      // The pane's override list holds the installed apps, not SpringBoard.
      if (id === "override-app" && a.bundleIdentifier === "com.apple.springboard") continue;
      const label = a.name + (a.scene ? "" : " (generic scene)") + (a.override ? " · override" : "");
      sel.append(new Option(label, a.bundleIdentifier));
    }
    if ([...sel.options].some((o) => o.value === chosen)) sel.value = chosen;
  }
  showScenes();
}

// The screens of an app with more than one built-in scene (SpringBoard's).
function showScenes() {
  const a = state && state.apps.find((x) => x.bundleIdentifier === chosenApp());
  const scenes = a ? a.scenes || [] : [];
  const sel = $("scene-choice");
  const chosen = sel.value;
  const several = scenes.length > 1;
  sel.hidden = !several;
  $("scene-choice-label").hidden = !several;
  sel.replaceChildren(...scenes.map((s) => new Option(s === a.scene ? "all screens in one picture" : sceneLabel(s), s)));
  if (several) sel.value = scenes.includes(chosen) ? chosen : a.scene;
}

async function refresh() {
  state = await api("GET", "/api/state");
  $("device").textContent = state.device;
  showApps(state.apps);
  showPresets(state.presets);
  showOverrides(state.overrides);
  const t = state.tools || {};
  $("from-image-box").hidden = !t.fromImage;
  $("theme-box").hidden = !t.theme;
  makeVisionFilters(state.vision);
  if (!galleryItems.length) buildGallery();
  beforeId = null;  // the device may have changed
  colourChanged(true);
}

async function savePreset(replace) {
  const name = $("preset-name").value;
  try {
    status("saving…");
    const r = await api("POST", "/api/presets/save", Object.assign({ name, replace: !!replace }, colours()));
    $("preset-name").value = "";
    say("saved the preset " + r.saved + " (the device's colours are unchanged)");
    await refresh();
  } catch (e) {
    if (e.status === 409 && e.body && e.body.exists) {
      if (confirm("A preset named " + name + " exists already. Replace it with the colours on the page?")) await savePreset(true);
      else say("nothing saved: " + name + " kept as it was");
    } else {
      say(e.message, true);
    }
  } finally {
    status("");
  }
}

function wire() {
  for (const k of keys) {
    $(k + "-picker").addEventListener("input", (e) => {
      $(k + "-hex").value = e.target.value;
      noteEdit();
      colourChanged(true);
    });
    $(k + "-hex").addEventListener("input", (e) => {
      const p = pickerValue(e.target.value);
      if (p) $(k + "-picker").value = p;
      noteEdit();
      colourChanged(false);
    });
    $("b-" + k + "-hex").addEventListener("input", () => { clearTimeout(wire.b); wire.b = setTimeout(drawCompare, 300); });
  }
  $("undo").addEventListener("click", undo);
  $("find-variants").addEventListener("click", findVariants);
  $("redo").addEventListener("click", redo);
  document.addEventListener("keydown", (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
    const k = e.key.toLowerCase();
    // Text fields keep their own undo of typing.
    if (e.target instanceof HTMLInputElement && e.target.type === "text") return;
    if (k === "z" && !e.shiftKey) { e.preventDefault(); undo(); }
    else if ((k === "z" && e.shiftKey) || k === "y") { e.preventDefault(); redo(); }
  });
  $("app").addEventListener("change", () => { beforeId = null; showScenes(); colourChanged(true); });
  $("scene-choice").addEventListener("change", () => { beforeId = null; colourChanged(true); });
  $("vision").addEventListener("change", showVision);
  $("compare").addEventListener("change", showCompareMode);
  $("swap").addEventListener("click", () => {
    const a = colours(), b = coloursB();
    for (const k of keys) $("b-" + k + "-hex").value = a[k];
    takeColours(b);
  });
  $("open-large").addEventListener("click", () => openLarge(null));
  $("close-large").addEventListener("click", () => $("large").close());
  $("large").addEventListener("close", () => { largeItem = null; });
  $("one-to-one").addEventListener("change", showActualSize);
  $("apply").addEventListener("click", () => act("applying", "POST", "/api/settings", colours(),
    () => "the colours are the device's settings now (respring for running apps)"));
  $("revert").addEventListener("click", async () => {
    try { takeColours((await api("GET", "/api/state")).settings); } catch (e) { say(e.message, true); }
  });
  $("save-preset").addEventListener("click", () => savePreset(false));
  $("preset-name").addEventListener("keydown", (e) => { if (e.key === "Enter") savePreset(false); });
  $("use-override").addEventListener("click", () => act("saving", "POST", "/api/overrides/use",
    { app: $("override-app").value, preset: $("override-preset").value },
    (r) => r.app + " uses " + r.preset + " from its next start"));
  $("image-file").addEventListener("change", (e) => { paletteFromPicture(e.target.files[0]); e.target.value = ""; });
  const drop = $("drop");
  drop.addEventListener("dragover", (e) => { e.preventDefault(); drop.classList.add("over"); });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", (e) => {
    e.preventDefault();
    drop.classList.remove("over");
    paletteFromPicture(e.dataTransfer.files[0]);
  });
  $("export").addEventListener("click", exportTheme);
  $("import").addEventListener("click", () => $("import-file").click());
  $("import-file").addEventListener("change", (e) => { importTheme(e.target.files[0]); e.target.value = ""; });
  $("respring").addEventListener("click", () => act("respringing", "POST", "/api/respring", {},
    (r) => r.restarted ? "SpringBoard restarted" : "SpringBoard did not restart"));
  $("reset").addEventListener("click", () => {
    if (confirm("Remove every preset and per-app override? The colours stay."))
      act("resetting", "POST", "/api/reset", {}, () => "every preset and override removed");
  });
  window.addEventListener("resize", () => { if ($("large").open) showActualSize(); });
}

// --- From a picture ---------------------------------------------------------------------

let thumbUrl = null;

async function paletteFromPicture(file) {
  if (!file) return;
  try {
    status("reading the picture…");
    const res = await fetch("/api/palette-from-image?name=" + encodeURIComponent(file.name), {
      method: "POST", headers: { "X-Tintara-Token": token, "Content-Type": file.type || "application/octet-stream" },
      body: file,
    });
    const data = await res.json();
    if (!res.ok) throw new Error(data.error || "the studio answered " + res.status);
    if (thumbUrl) URL.revokeObjectURL(thumbUrl);
    thumbUrl = URL.createObjectURL(file);
    $("picture-thumb").src = thumbUrl;
    $("picture-thumb").alt = "The picture " + file.name;
    $("picture-result").hidden = false;
    $("picture-summary").textContent = "From " + file.name + ": three palettes, each drawn on every screen (the one " +
      "with the fewest failures taken: text " + data.textRatio.toFixed(1) + ":1 and secondary " +
      data.secondaryRatio.toFixed(1) + ":1 on primary), then the picture's colours to use one by one:";
    showCandidates(data);
    takeColours(data);
    say("colours from " + file.name + " (not stored until you apply them)");
  } catch (e) {
    say(e.message, true);
  } finally {
    status("");
  }
}

function showCandidates(data) {
  const ul = $("candidates");
  ul.replaceChildren();
  for (const palette of data.palettes || []) {
    const li = document.createElement("li");
    li.dataset.palette = palette.name;
    li.append(paletteButton(palette, "Use the " + palette.name + " palette: " + describe(palette), () => takeColours(palette)));
    const label = document.createElement("span");
    label.textContent = palette.name + (palette.name === data.chosen ? " (taken)" : "") +
      (palette.passes ? ": ✓ passes on every screen" : ": ✗ " + palette.fails + " failures the tweak causes");
    li.append(label);
    ul.append(li);
  }
  for (const c of (data.candidates || []).slice(0, 8)) {
    const li = document.createElement("li");
    li.dataset.colour = c.colour;
    const chip = document.createElement("span");
    chip.className = "chip";
    chip.style.background = c.colour;
    chip.setAttribute("aria-hidden", "true");
    const hex = document.createElement("span");
    hex.className = "hex";
    hex.textContent = c.colour;
    li.append(chip, hex);
    for (const k of keys)
      li.append(button(k[0].toUpperCase() + k.slice(1), "quiet", "Use " + c.colour + " as " + k, () => takeColours({ [k]: c.colour })));
    ul.append(li);
  }
}

// --- Theme files --------------------------------------------------------------------------

async function exportTheme() {
  try {
    const r = await api("GET", "/api/theme");
    const blob = new Blob([JSON.stringify(r.theme, null, 2) + "\n"], { type: "application/json" });
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = "tintara-theme.json";
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    say("exported the theme" + (r.notices.length ? " (" + r.notices.join("; ") + ")" : ""));
  } catch (e) {
    say(e.message, true);
  }
}

async function importTheme(file) {
  if (!file) return;
  try {
    let theme;
    try { theme = JSON.parse(await file.text()); } catch (e) { throw new Error(file.name + " is not JSON"); }
    let plan;
    try { plan = await api("POST", "/api/theme/check", theme); } catch (e) { throw new Error(file.name + ": " + e.message); }
    const changing = plan.changes.filter((c) => c.action !== "unchanged");
    if (!changing.length) { say("the theme changes nothing on this device"); return; }
    const lines = changing.map((c) => c.action + " " + c.path).join("\n");
    if (!confirm("Import " + file.name + "? It will\n" + lines)) return;
    await act("importing", "POST", "/api/theme/import", theme, (r) =>
      "imported " + file.name + ": " + r.changes.filter((c) => c.action !== "unchanged").length + " files written");
    takeColours((await api("GET", "/api/state")).settings);
  } catch (e) {
    say(e.message, true);
  }
}

async function start() {
  wire();
  try {
    state = await api("GET", "/api/state");
    setColours(state.settings);
    committed = colours();
    showHistory(readHistory());
    await refresh();
  } catch (e) {
    document.body.dataset.busy = "0";
    say(e.message, true);
  }
}

start();
