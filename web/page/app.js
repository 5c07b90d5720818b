// SPDX-License-Identifier: GPL-3.0-or-later
// The page: three views over the engine in WebAssembly. Every text shown
// comes from the engine; this script only reads the form, lays the answers
// out and offers them as downloads. Nothing is stored and nothing is sent.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const views = ["interpret", "practice", "export"];
  let engine = null;
  let practice = null;
  let pictures = null;
  let lastNotice = "";

  // Each verdict and reading spoken once, by the one live region.
  function announce(text) {
    const region = $("announcer");
    region.textContent = "";
    window.setTimeout(() => { region.textContent = text; }, 50);
  }

  function download(name, type, data) {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    window.setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // A number as typed: a point or a comma for decimals; NaN otherwise.
  function number(text) {
    const t = text.trim().replace(",", ".");
    return /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t) ? Number(t) : NaN;
  }

  function showView() {
    const name = views.includes(location.hash.slice(1)) ? location.hash.slice(1) : "interpret";
    for (const view of views) {
      $(view).hidden = view !== name;
      const link = $("link-" + view);
      if (view === name) link.setAttribute("aria-current", "page");
      else link.removeAttribute("aria-current");
    }
    if (name === "practice" && practice && !$("case-values").textContent) nextCase();
    return name;
  }

  // Interpret
  function interpret(event) {
    if (event) event.preventDefault();
    const optional = (id) => {
      const text = $(id).value.trim();
      return text === "" ? null : number(text);
    };
    const answer = engine.interpret(number($("pco2").value), number($("hco3").value),
      optional("ph"), $("units").value,
      { na: optional("na"), k: optional("k"), cl: optional("cl"), albumin: optional("albumin") });
    if (answer.error !== undefined) {
      $("interpret-error").textContent = answer.error;
      $("interpret-result").hidden = true;
      announce(answer.error);
      return null;
    }
    $("interpret-error").textContent = "";
    $("case").textContent = answer.statusLines.join("\n");
    $("diagnosis").textContent = answer.diagnosis;
    $("electrolytes-result").hidden = answer.electrolytes === undefined;
    $("electrolytes").textContent =
      answer.electrolytes === undefined ? "" : answer.electrolytes.lines.join("\n");
    $("working").textContent = answer.working;
    $("copenhagen").textContent = answer.copenhagen.lines.join("\n");
    $("report-text").textContent = answer.text;
    pictures = answer.pictures;
    drawMap();
    $("interpret-result").hidden = false;
    announce(answer.diagnosis);
    window.tolvaneLastInterpretation = answer;
    return answer;
  }

  function currentView() {
    return document.querySelector("input[name=view]:checked").value;
  }

  function drawMap() {
    if (!pictures) return;
    const svg = pictures[currentView()];
    const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
    const root = doc.documentElement;
    root.setAttribute("role", "img");
    root.removeAttribute("width");
    root.removeAttribute("height");
    const figure = $("map");
    figure.replaceChildren(document.importNode(root, true));
    const title = root.querySelector("title");
    const desc = root.querySelector("desc");
    $("map-caption").textContent =
      (title ? title.textContent : "") + (desc ? ": " + desc.textContent : "");
  }

  async function copyText() {
    const text = $("report-text").textContent;
    try {
      await navigator.clipboard.writeText(text);
      $("copy-said").textContent = "Copied.";
    } catch (e) {
      // Without the clipboard (a page from the disk in some browsers):
      // select the text so that the user copies it.
      const range = document.createRange();
      $("report-text").hidden = false;
      range.selectNodeContents($("report-text"));
      const selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      $("copy-said").textContent = "Selected: press Ctrl+C to copy.";
    }
    announce($("copy-said").textContent);
  }

  // Practice
  function showStep(step) {
    $("case-values").textContent = step.values;
    if (step.done) {
      $("step-form").hidden = true;
      $("case-diagnosis").textContent = "The program's diagnosis:\n" + step.diagnosis;
      $("next-case").focus();
      return;
    }
    $("step-form").hidden = false;
    $("step-question").textContent =
      "Step " + (step.index + 1) + " of " + step.steps + ": " + step.question;
    const choices = $("choices");
    choices.replaceChildren();
    step.choices.forEach((choice, i) => {
      const label = document.createElement("label");
      const input = document.createElement("input");
      input.type = "radio";
      input.name = "choice";
      input.value = String(i);
      input.id = "choice-" + i;
      label.append(input, " " + choice);
      choices.append(label);
    });
    const isNumber = step.choices.length === 0;
    $("number-field").hidden = !isNumber;
    $("number-answer").value = "";
    if (isNumber) {
      $("unit").textContent = step.unit;
      $("number-answer").focus();
    } else {
      $("choice-0").focus();
    }
  }

  function nextCase() {
    const step = practice.nextCase($("ask-sbe").checked, $("case-source").value);
    for (const id of ["verdict", "step-working", "case-steps", "case-diagnosis"]) $(id).textContent = "";
    if (step.error !== undefined) {
      $("case-values").textContent = step.error;
      $("step-form").hidden = true;
      return;
    }
    showStep(step);
    // Kinds the bank leaves out are said once, not with every case.
    if (step.notice && step.notice !== lastNotice) $("verdict").textContent = step.notice;
    lastNotice = step.notice;
    announce($("case-values").textContent + ". " + $("step-question").textContent);
  }

  function graded(answer) {
    if (answer.error !== undefined) {
      $("verdict").textContent = answer.error;
      announce(answer.error);
      return;
    }
    $("verdict").textContent = answer.verdict;
    $("step-working").textContent = answer.working.join("\n");
    const steps = $("case-steps");
    steps.textContent += (steps.textContent ? "\n" : "") + answer.record;
    $("score").textContent = practice.score();
    const summary = practice.summary();
    $("summary").textContent = summary ? "By kind of disorder:\n" + summary : "";
    showStep(answer.next);
    announce(answer.verdict + (answer.next.done ? " The case is done." : ""));
  }

  function check(event) {
    event.preventDefault();
    if (!$("number-field").hidden) {
      graded(practice.answerNumber(number($("number-answer").value)));
      return;
    }
    const chosen = document.querySelector("input[name=choice]:checked");
    graded(chosen ? practice.answerChoice(Number(chosen.value))
      : { error: "Choose an answer first." });
  }

  // Export
  function exportSet(event) {
    event.preventDefault();
    const format = $("export-format").value;
    const cases = number($("export-cases").value);
    const answer = engine.examFile(format, Number.isInteger(cases) ? cases : -1,
      $("export-seed").value.trim(), $("part-primary").checked,
      $("part-compensation").checked, $("part-second").checked, $("part-sbe").checked,
      $("export-category").value, $("export-source").value, $("export-clinical").checked);
    if (answer.error !== undefined) {
      $("export-said").textContent = answer.error;
      return;
    }
    const names = { moodle: ["exam.xml", "application/xml"], gift: ["exam.gift.txt", "text/plain"],
      qti: ["exam.zip", "application/zip"] };
    download(names[format][0], names[format][1], answer.bytes);
    let said = "Wrote " + answer.cases + " cases to " + names[format][0] + " (" +
      answer.formatName + ", seed " + answer.seed + ")";
    if (answer.sourceText) said += " from " + answer.sourceText;
    if (answer.skipped > 0) {
      said += "; " + answer.skipped + " drawn cases of unknown acid-base status were left out";
    }
    $("export-said").textContent = (answer.notice ? answer.notice + " " : "") + said + ".";
  }

  function start(module) {
    engine = module;
    practice = new module.Practice();
    $("loading").hidden = true;
    $("score").textContent = practice.score();
    $("interpret-form").addEventListener("submit", interpret);
    $("copy-text").addEventListener("click", copyText);
    for (const radio of document.querySelectorAll("input[name=view]")) {
      radio.addEventListener("change", drawMap);
    }
    $("download-picture").addEventListener("click", () => {
      if (pictures) download("acid-base-map-" + currentView() + ".svg", "image/svg+xml",
        pictures[currentView()]);
    });
    $("next-case").addEventListener("click", nextCase);
    $("step-form").addEventListener("submit", check);
    $("show-answer").addEventListener("click", () => graded(practice.showAnswer()));
    $("download-results").addEventListener("click", () =>
      download("practice-results.csv", "text/csv", practice.resultsCsv()));
    $("export-form").addEventListener("submit", exportSet);
    window.addEventListener("hashchange", () => {
      const name = showView();
      // To the view, unless the view has put the focus on its first control.
      if (!$(name).contains(document.activeElement)) $(name + "-heading").focus();
    });
    // The page stores nothing: no field comes back from an earlier visit.
    for (const form of document.forms) form.reset();
    showView();
    interpret();
    window.tolvaneEngine = module;
    window.tolvaneReady = performance.now();
    document.body.dataset.ready = "true";
  }

  TolvaneModule().then(start);
})();
