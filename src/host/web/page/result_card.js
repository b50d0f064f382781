// The result card of a course that has come to its end, beside or below the picture: made out by
// the program (its text and its lines), shown as page text, copied as text, printed on its own.
// It stays until the next course ends or the page goes; nothing of it is stored.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const card = document.getElementById("card");
  const heading = document.getElementById("card-heading");
  const lines = document.getElementById("card-lines");
  const problems = document.getElementById("card-problems");
  const note = document.getElementById("card-note");
  const copyButton = document.getElementById("card-copy");
  const printButton = document.getElementById("card-print");
  const said = document.getElementById("card-said");
  // The blank the program's text puts between the parts of a line.
  const GAP = "\u3000";
  let text = "";
  // For tests: the card's text as the program wrote it, "" while there is none.
  status.cardText = "";

  // The program's blank between two parts of a line: in the text (for reading and for
  // selecting), out of the layout.
  function gap() {
    const span = document.createElement("span");
    span.className = "gap";
    span.textContent = GAP;
    return span;
  }
  // A line's parts into `element`, each in a span of the class `classes` gives it.
  function partsInto(element, parts, classes) {
    parts.forEach((part, i) => {
      if (i > 0) element.appendChild(gap());
      const span = document.createElement("span");
      span.className = classes[i];
      span.textContent = part;
      element.appendChild(span);
    });
    return element;
  }
  // A problem's line: its number, compound and points, then how it went and the hint, if used,
  // together in the last column.
  function problemLine(parts) {
    const li = partsInto(document.createElement("li"), parts.slice(0, 3),
                         ["number", "compound", "points"]);
    const how = partsInto(document.createElement("span"), parts.slice(3), ["outcome", "hint"]);
    how.className = "how";
    li.append(gap(), how);
    return li;
  }

  // `cardText`: the card as text; `cardLines`: its lines { kind, parts } (web_host.cpp).
  page.showCard = (cardText, cardLines) => {
    text = cardText;
    status.cardText = cardText;
    heading.textContent = "";
    lines.replaceChildren();
    problems.replaceChildren();
    note.replaceChildren();
    for (const { kind, parts } of cardLines) {
      if (kind === "H") {
        heading.textContent = parts.join(GAP);
      } else if (kind === "P") {
        problems.appendChild(problemLine(parts));
      } else {
        const p = partsInto(document.createElement("p"), parts, ["label", "value"]);
        p.className = { T: "when", S: "score", N: "note" }[kind] || "";
        (kind === "N" ? note : lines).appendChild(p);
      }
    }
    said.textContent = "";
    card.hidden = false;
    document.documentElement.classList.add("carded");
    status.card = true;
  };

  // What became of a copy, said politely. The line becomes a live region only when the learner
  // first copies, and is told a moment later, so that until then the page's live regions are
  // only those that tell what the drill does.
  async function tell(message) {
    if (!said.hasAttribute("role")) {
      said.setAttribute("role", "status");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    said.textContent = message;
  }

  // The Clipboard API where the page may use it; otherwise the text selected in a field of its
  // own and copied as a selection is.
  function copyBySelection() {
    const field = document.createElement("textarea");
    field.value = text;
    field.setAttribute("readonly", "");
    field.className = "unseen";
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try {
      copied = document.execCommand("copy");
    } catch {}
    field.remove();
    return copied;
  }
  async function copy() {
    said.textContent = "";
    let copied = false;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      try {
        await navigator.clipboard.writeText(text);
        copied = true;
      } catch {}
    }
    if (!copied) copied = copyBySelection();
    if (copied) {
      await tell("コピーしました。");
      return;
    }
    // Nothing could be copied: the card's text is selected, for the learner to copy.
    const range = document.createRange();
    range.selectNodeContents(card.querySelector(".card-body"));
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    await tell("コピーできませんでした。選んだ文字をコピーしてください。");
  }
  copyButton.addEventListener("click", (e) => {
    page.pointerClickDone(e);
    copy();
  });
  printButton.addEventListener("click", (e) => {
    page.pointerClickDone(e);
    window.print();
  });

  // Where the card waits below the page's window, a button in the key line leads to it.
  const toCard = document.createElement("button");
  toCard.id = "to-card";
  toCard.type = "button";
  toCard.textContent = "結果の記録へ";
  document.getElementById("bar").appendChild(toCard);
  heading.tabIndex = -1;
  toCard.addEventListener("click", (e) => {
    page.pointerClickDone(e);
    card.scrollIntoView({ block: "start" });
    if (e.detail === 0) heading.focus({ preventScroll: true });
  });

  // Once the program has ended, a card below the page's window is brought into it.
  const ended = page.ended;
  page.ended = (error) => {
    const started = ended(error);
    if (!card.hidden && card.getBoundingClientRect().top >= window.innerHeight) {
      card.scrollIntoView({ block: "start" });
    }
    return started;
  };
})();
