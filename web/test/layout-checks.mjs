// What a player must be able to read and press, checked on the page as it
// stands: no visible text cut short, none under 14 CSS px, every control at
// least 48x48 CSS px and not covered by anything else at its centre, and no
// two of the texts and controls drawn over each other (a control's own
// words aside). Returns one line per fault, empty when the screen is fine.
export function layoutFaults(page) {
    return page.evaluate(() => {
        const faults = [];
        const visible = (e) => {
            const r = e.getBoundingClientRect();
            if (r.width < 1 || r.height < 1) return false;
            const style = getComputedStyle(e);
            return style.visibility !== "hidden" && style.display !== "none" && Number(style.opacity) > 0;
        };
        const name = (e) => (e.textContent || e.placeholder || e.getAttribute("aria-label") || e.tagName).trim().slice(0, 40);
        // Text the player reads: every element with a text node of its own;
        // behind a panel that covers the screen only the panel's.
        const cover = [...document.querySelectorAll("#overlay .cover")].some((c) => !c.hidden);
        const texts = [...document.querySelectorAll(cover ? "#overlay *" : "#ui *, #overlay *")].filter((e) =>
            [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()) && visible(e));
        // The game's widgets drawn before its last dialog backdrop lie under
        // it: they show through dimmed but are not read or pressed.
        const widgets = [...document.querySelectorAll("#ui > .w")];
        const backdrop = widgets.map((w) => w.classList.contains("modal")).lastIndexOf(true);
        const underBackdrop = (e) => {
            const w = e.closest("#ui > .w");
            return w !== null && widgets.indexOf(w) < backdrop;
        };
        for (const e of texts) {
            const size = parseFloat(getComputedStyle(e).fontSize);
            if (size < 14) faults.push(`"${name(e)}" is ${size.toFixed(1)} px`);
            if (e.scrollWidth > e.clientWidth + 0.5 && getComputedStyle(e).display !== "inline")
                faults.push(`"${name(e)}" is cut (${e.scrollWidth} in ${e.clientWidth})`);
        }
        const controls = [...document.querySelectorAll("#ui button, #ui input, #overlay button, #overlay input, #overlay select")]
            .filter((e) => visible(e) && !e.disabled && !e.closest("[hidden]"));
        for (const e of controls) {
            // A check box or slider counts with the row that holds it: the label takes its presses.
            const target = e.closest("label") || e;
            const r = target.getBoundingClientRect();
            if (r.width < 47.5 || r.height < 47.5) faults.push(`"${name(target)}" is ${r.width.toFixed(0)}x${r.height.toFixed(0)}`);
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            if (x < 0 || y < 0 || x > innerWidth || y > innerHeight) {
                faults.push(`"${name(target)}" is off screen`);
                continue;
            }
            const top = document.elementFromPoint(x, y);
            if (top !== target && !target.contains(top)) faults.push(`"${name(target)}" is covered by ${top ? top.className || top.tagName : "nothing"}`);
        }
        // Where each text's lines are drawn: the em of each line (a line box
        // holds the font's leading above and below it, which may touch the
        // next text's), and where each control is.
        const boxes = [];
        for (const e of texts) {
            if (underBackdrop(e)) continue;
            const em = parseFloat(getComputedStyle(e).fontSize);
            for (const n of e.childNodes) {
                if (n.nodeType !== Node.TEXT_NODE || !n.textContent.trim()) continue;
                const range = document.createRange();
                range.selectNodeContents(n);
                for (const r of range.getClientRects()) {
                    const inset = Math.max(0, (r.height - em) / 2);
                    boxes.push({ e, left: r.left, right: r.right, top: r.top + inset, bottom: r.bottom - inset });
                }
            }
        }
        for (const e of controls) {
            if (underBackdrop(e)) continue;
            const r = (e.closest("label") || e).getBoundingClientRect();
            boxes.push({ e: e.closest("label") || e, left: r.left, right: r.right, top: r.top, bottom: r.bottom });
        }
        const reported = new Set();
        for (let i = 0; i < boxes.length; ++i) {
            for (let j = i + 1; j < boxes.length; ++j) {
                const a = boxes[i], b = boxes[j];
                // A control's words, a row and its box: one thing.
                if (a.e === b.e || a.e.contains(b.e) || b.e.contains(a.e)) continue;
                const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
                const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
                if (across <= 0.5 || down <= 0.5) continue;
                const what = `"${name(a.e)}" and "${name(b.e)}" overlap`;
                if (!reported.has(what)) faults.push(what);
                reported.add(what);
            }
        }
        return faults;
    });
}
