// The studio's page: colour pickers and hex fields, the before/after preview of
// the chosen app's scene (redrawn, debounced, as the colours change), the
// Palette as the tweak resolves it, presets, overrides and the device's rows.
// Every request carries the run's token; nothing is loaded from elsewhere.
"use strict";

const token = document.querySelector('meta[name="tintara-token"]').content;
const keys = ["primary", "secondary", "text"];
const $ = (id) => document.getElementById(id);
let state = null;          // the last /api/state
let previewTimer = null;   // debounce of the preview
let previewInFlight = false, previewAgain = false;

async function api(method, path, body) {
  const init = { method, headers: { "X-Tintara-Token": token } };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/json";
    init.body = JSON.stringify(body);
  }
  const res = await fetch(path, init);
  let data = null;
  try { data = await res.json(); } catch (e) { data = { error: "the studio answered " + res.status }; }
  if (!res.ok) throw new Error(data && data.error ? data.error : "the studio answered " + res.status);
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
  let t = text.trim().toLowerCase();
  if (/^#[0-9a-f]{3}$/.test(t)) t = "#" + t[1] + t[1] + t[2] + t[2] + t[3] + t[3];
  const m = /^(#[0-9a-f]{6})(:[0-9.]+)?$/.exec(t);
  return m ? m[1] : null;
}

function colours() {
  const out = {};
  for (const k of keys) out[k] = $(k + "-hex").value.trim();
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

function schedulePreview(delay) {
  clearTimeout(previewTimer);
  previewTimer = setTimeout(preview, delay === undefined ? 250 : delay);
}

async function preview() {
  if (previewInFlight) { previewAgain = true; return; }
  previewInFlight = true;
  document.body.dataset.busy = "1";
  status("drawing…");
  try {
    const body = Object.assign({ app: $("app").value }, colours());
    const p = await api("POST", "/api/preview", body);
    for (const k of keys) $(k + "-hex").classList.remove("invalid");
    $("before").src = p.before;
    $("after").src = p.after;
    $("scene").textContent = p.scene;
    showPalette(p.palette, p.notes);
    showContrast(p.contrast);
    document.body.dataset.previews = String(Number(document.body.dataset.previews) + 1);
    status("");
  } catch (e) {
    status("");
    const bad = keys.find((k) => e.message.startsWith(k + ":"));
    if (bad) $(bad + "-hex").classList.add("invalid");
    say(e.message, true);
  } finally {
    previewInFlight = false;
    document.body.dataset.busy = "0";
    if (previewAgain) { previewAgain = false; schedulePreview(0); }
  }
}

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
  const s = $("swatches");
  s.replaceChildren(...keys.map((k) => swatch(k, palette ? palette[k] : null)));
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
// with its WCAG ratio, what it needs, and the nearest passing colour one click away.
function showContrast(contrast) {
  const box = $("contrast-box");
  if (!contrast) { box.hidden = true; return; }
  box.hidden = false;
  const failing = contrast.pairs.filter((p) => !p.passes).length;
  $("contrast-summary").textContent = failing === 0
    ? "Every pair reaches what it needs (text 4.5:1, large text and controls 3:1)."
    : failing + (failing === 1 ? " pair falls" : " pairs fall") + " short" +
      (contrast.textPasses ? "; every text pair reaches 4.5:1." : ", text among them.");
  // The verdict is what is drawn on this screen; the pairs explain it.
  if (contrast.drawn) {
    const d = contrast.drawn;
    $("contrast-summary").textContent = (d.fails === 0
      ? "As drawn, the tweak leaves every text and tinted control readable here"
      : "As drawn, " + d.fails + (d.fails === 1 ? " text or control falls" : " texts or controls fall") +
        " short because of the tweak") +
      (d.platformFails ? " (" + d.platformFails + " the app has without it)" : "") + ". Pairs: " +
      $("contrast-summary").textContent;
  }
  const drawnFails = contrast.drawn ? contrast.drawn.fails : 0;
  $("contrast-summary").className = failing === 0 && drawnFails === 0 ? "pass" : "fail";
  const list = $("contrast");
  list.replaceChildren();
  for (const p of contrast.pairs) {
    const li = document.createElement("li");
    li.className = p.passes ? "pass" : "fail";
    const sample = document.createElement("span");
    sample.className = "pair";
    sample.textContent = "Aa";
    sample.style.background = p.background.hex;
    sample.style.color = p.foreground.hex;
    sample.style.opacity = 1;
    const what = document.createElement("span");
    what.className = "what";
    what.textContent = p.what;
    const ratio = document.createElement("span");
    ratio.className = "ratio";
    ratio.textContent = p.ratio.toFixed(2) + (p.required ? " / " + p.required : "");
    li.append(sample, what, ratio);
    if (!p.passes && p.suggestion) {
      const fix = document.createElement("button");
      fix.type = "button";
      fix.className = "small fix";
      fix.textContent = p.suggestion.key + " " + p.suggestion.value;
      fix.title = "Use " + p.suggestion.value + " for " + p.suggestion.key + ", the nearest colour of the same hue that passes";
      fix.addEventListener("click", () => {
        setColours({ [p.suggestion.key]: p.suggestion.value });
        schedulePreview(0);
      });
      li.append(fix);
    }
    list.append(li);
  }
}

function dot(hex) {
  const d = document.createElement("span");
  d.className = "dot";
  if (hex) d.style.background = hex.slice(0, 7);
  return d;
}

function button(text, cls, onClick) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = "small " + (cls || "");
  b.textContent = text;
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
    if (p.primary) li.style.background = p.primary.slice(0, 7);
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = p.name + (p.oldFormat ? " (old format)" : "");
    if (p.text) name.style.color = p.text.slice(0, 7);
    li.append(name, dot(p.secondary));
    li.append(button("Try", "quiet", () => { setColours(p); schedulePreview(0); }));
    li.append(button("Load", "", () => act("loading", "POST", "/api/presets/load", { name: p.name },
      () => "loaded " + p.name + " into the device's settings (respring for running apps)")));
    li.append(button("Delete", "danger", () => {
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
    if (o.primary) li.style.background = o.primary.slice(0, 7);
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = o.name || o.app;
    if (o.text) name.style.color = o.text.slice(0, 7);
    li.append(name, dot(o.secondary));
    li.append(button("Clear", "quiet", () => act("clearing", "POST", "/api/overrides/clear", { app: o.app },
      () => "cleared the override of " + o.app)));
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
  schedulePreview(0);
}

function wire() {
  for (const k of keys) {
    $(k + "-picker").addEventListener("input", (e) => {
      $(k + "-hex").value = e.target.value;
      schedulePreview();
    });
    $(k + "-hex").addEventListener("input", (e) => {
      const p = pickerValue(e.target.value);
      if (p) $(k + "-picker").value = p;
      schedulePreview(400);
    });
  }
  $("app").addEventListener("change", () => schedulePreview(0));
  $("apply").addEventListener("click", () => act("applying", "POST", "/api/settings", colours(),
    () => "the colours are the device's settings now (respring for running apps)"));
  $("revert").addEventListener("click", async () => {
    try { setColours((await api("GET", "/api/state")).settings); schedulePreview(0); } catch (e) { say(e.message, true); }
  });
  const savePreset = () => act("saving", "POST", "/api/presets/save",
    Object.assign({ name: $("preset-name").value }, colours()), (r) => {
      $("preset-name").value = "";
      return "saved the preset " + r.saved;
    });
  $("save-preset").addEventListener("click", savePreset);
  $("preset-name").addEventListener("keydown", (e) => { if (e.key === "Enter") savePreset(); });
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
  $("import-file").addEventListener("change", (e) => { importTheme(e.target.files[0]); e.target.value = ""; });
  $("respring").addEventListener("click", () => act("respringing", "POST", "/api/respring", {},
    (r) => r.restarted ? "SpringBoard restarted" : "SpringBoard did not restart"));
  $("reset").addEventListener("click", () => {
    if (confirm("Remove every preset and per-app override? The colours stay."))
      act("resetting", "POST", "/api/reset", {}, () => "every preset and override removed");
  });
}

async function paletteFromPicture(file) {
  if (!file) return;
  try {
    status("reading the picture…");
    const res = await fetch("/api/palette-from-image", {
      method: "POST", headers: { "X-Tintara-Token": token, "Content-Type": file.type || "application/octet-stream" },
      body: file,
    });
    const data = await res.json();
    if (!res.ok) throw new Error(data.error || "the studio answered " + res.status);
    setColours(data);
    schedulePreview(0);
    say("colours from " + file.name + ": text " + data.textRatio.toFixed(1) + ":1 and secondary " +
        data.secondaryRatio.toFixed(1) + ":1 on primary (not stored until you apply them)");
  } catch (e) {
    say(e.message, true);
  } finally {
    status("");
  }
}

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
    const plan = await api("POST", "/api/theme/check", theme);
    const changing = plan.changes.filter((c) => c.action !== "unchanged");
    if (!changing.length) { say("the theme changes nothing on this device"); return; }
    const lines = changing.map((c) => c.action + " " + c.path).join("\n");
    if (!confirm("Import " + file.name + "? It will\n" + lines)) return;
    await act("importing", "POST", "/api/theme/import", theme, (r) =>
      "imported " + file.name + ": " + r.changes.filter((c) => c.action !== "unchanged").length + " files written");
    const s = await api("GET", "/api/state");
    setColours(s.settings);
    schedulePreview(0);
  } catch (e) {
    say(e.message, true);
  }
}

async function start() {
  wire();
  try {
    await refresh();
    setColours(state.settings);
  } catch (e) {
    document.body.dataset.busy = "0";
    say(e.message, true);
  }
}

start();
