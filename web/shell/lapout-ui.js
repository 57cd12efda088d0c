// The page's HTML layer over the WebGL canvas. The game (lapout.js) sends
// the state of its widgets whenever something shown changes; this script
// keeps one element per widget (real buttons and a real text field, text set
// by the browser so it stays sharp at any size), draws the ad service's
// banner and full-screen ads and the pause panel, and plays sounds through
// Web Audio. What the player does goes back through the exported lapout_*
// functions.
"use strict";

(function () {
    const ui = document.getElementById("ui");
    const overlay = document.getElementById("overlay");
    const status = document.getElementById("status");
    const widgets = new Map();
    let last = null;
    let shown = false;

    function call(name, types, args) {
        if (window.Module && Module.calledRun) Module.ccall(name, null, types, args);
    }

    function rgba(c) {
        return `rgba(${Math.round(c[0] * 255)}, ${Math.round(c[1] * 255)}, ${Math.round(c[2] * 255)}, ${c[3]})`;
    }

    // The screen's safe area: clear of notches, rounded corners and the home
    // bar (env(safe-area-inset-*), read through a probe styled with them).
    const safeProbe = Object.assign(document.createElement("div"), { className: "safe-probe" });
    document.body.appendChild(safeProbe);
    function safeArea() {
        const style = getComputedStyle(safeProbe);
        const px = (name) => parseFloat(style[name]) || 0;
        return { left: px("paddingLeft"), top: px("paddingTop"), right: px("paddingRight"), bottom: px("paddingBottom") };
    }

    // Uniform scale of the layout canvas to the safe area, centred in it. The
    // game chose the canvas for the window's shape, so it fills the area.
    function fitOf(canvas) {
        const width = window.innerWidth;
        const height = window.innerHeight;
        const safe = safeArea();
        const innerW = Math.max(1, width - safe.left - safe.right);
        const innerH = Math.max(1, height - safe.top - safe.bottom);
        const scale = Math.max(0.01, Math.min(innerW / canvas[0], innerH / canvas[1]));
        return {
            width, height, scale,
            left: safe.left + (innerW - canvas[0] * scale) / 2,
            top: safe.top + (innerH - canvas[1] * scale) / 2,
        };
    }

    function part(entry, name, make) {
        if (!entry[name]) {
            entry[name] = make();
            entry.root.appendChild(entry[name]);
        }
        return entry[name];
    }

    function drop(entry, name) {
        if (entry[name]) {
            entry[name].remove();
            entry[name] = null;
        }
    }

    function makeButton(entry) {
        const button = document.createElement("button");
        button.type = "button";
        button.addEventListener("click", (event) => {
            call("lapout_click", ["string"], [entry.id]);
            // A pointer's click leaves no focus behind, so Space jumps
            // rather than pressing this button again; the keyboard keeps it.
            if (event.detail > 0) button.blur();
        });
        return button;
    }

    function makeField(entry) {
        const input = document.createElement("input");
        input.type = "text";
        input.maxLength = 40;
        input.autocomplete = "off";
        input.spellcheck = false;
        input.addEventListener("input", () => call("lapout_type", ["string", "string"], [entry.id, input.value]));
        // Enter, or leaving the field after changing it: the player is done.
        input.addEventListener("change", () => call("lapout_end_edit", ["string"], [entry.id]));
        input.addEventListener("keydown", (event) => {
            if (event.key === "Enter") input.blur();
        });
        return input;
    }

    function place(entry, w, fit) {
        const style = entry.root.style;
        if (w.full) {
            // Backgrounds, a dialog's backdrop and the fade cover the whole
            // window, the bands beside the canvas included.
            style.left = "0px";
            style.top = "0px";
            style.width = fit.width + "px";
            style.height = fit.height + "px";
        } else {
            style.left = fit.left + w.x * fit.scale + "px";
            style.top = fit.top + w.y * fit.scale + "px";
            style.width = w.w * fit.scale + "px";
            style.height = w.h * fit.scale + "px";
        }
    }

    // A control's words: the size its height asks for, smaller where they would
    // not fit across, never under the body size (the game made the control
    // wide enough for its words at that size).
    const kBodyPx = 16;
    function fitWords(element, px) {
        let size = Math.max(kBodyPx, px);
        element.style.fontSize = size + "px";
        while (size > kBodyPx && element.scrollWidth > element.clientWidth) {
            size = Math.max(kBodyPx, size - 2);
            element.style.fontSize = size + "px";
        }
    }

    function update(entry, w, fit, order) {
        place(entry, w, fit);
        entry.root.style.zIndex = String(order);
        // A dialog's backdrop takes every press that misses the dialog's own
        // controls, so none reaches the canvas or anything under it.
        entry.root.classList.toggle("modal", !!w.modal);
        if (w.image) {
            const fill = part(entry, "fill", () => Object.assign(document.createElement("div"), { className: "fill" }));
            fill.style.width = w.image.fill * 100 + "%";
            fill.style.background = rgba(w.image.rgba);
        } else drop(entry, "fill");
        if (w.marker) {
            const marker = part(entry, "marker", () => Object.assign(document.createElement("div"), { className: "marker" }));
            marker.textContent = w.marker === "star" ? "\u2605" : "\u2715";
            marker.setAttribute("aria-label", w.marker === "star" ? "you" : "out");
            // A square in the row's first line: a long name's further lines
            // run below the name's first, clear of it.
            const side = (w.markSide || w.h) * fit.scale;
            marker.style.width = side + "px";
            marker.style.height = side + "px";
            marker.style.fontSize = Math.max(14, side * 0.6) + "px";
        } else drop(entry, "marker");
        if (w.button) {
            const button = part(entry, "button", () => makeButton(entry));
            if (button.textContent !== w.button.text) button.textContent = w.button.text;
            button.disabled = !w.button.enabled;
            entry.wordsPx = w.h * fit.scale * 0.45;
        } else drop(entry, "button");
        if (w.field) {
            const input = part(entry, "input", () => makeField(entry));
            // While the player types, the field keeps its own text.
            if (document.activeElement !== input && input.value !== w.field.text) input.value = w.field.text;
            input.placeholder = w.field.placeholder;
            input.maxLength = w.field.limit > 0 ? w.field.limit : 64;
            input.setAttribute("aria-label", w.field.placeholder || "Name");
            input.disabled = !w.field.enabled;
            input.style.fontSize = w.h * fit.scale * 0.5 + "px";
        } else drop(entry, "input");
        if (w.label) {
            const text = part(entry, "text", () => {
                const box = Object.assign(document.createElement("div"), { className: "text" });
                box.appendChild(document.createElement("span"));
                return box;
            });
            const line = text.firstChild;
            const size = w.label.size * fit.scale;
            const box = `${w.label.text}|${size}|${entry.root.style.width}|${entry.root.style.height}`;
            if (line.textContent !== w.label.text) line.textContent = w.label.text;
            text.style.justifyContent = { left: "flex-start", center: "center", right: "flex-end" }[w.label.align] || "flex-start";
            line.style.textAlign = w.label.align || "left";
            text.style.color = rgba(w.label.rgba);
            if (entry.fitted !== box) {
                entry.fitted = box;
                entry.fit = () => fitLabel(text, line, size);  // once it is in the page and measurable
            }
        } else drop(entry, "text");
    }

    // The label's own size: the game made its box wide and tall enough for
    // its words, wrapped, in the widest font the page may draw with. Should a
    // font still need more lines than that, smaller, down to the least text
    // size a player can read, and below that the lines stand out of the box
    // rather than lose a word.
    const kLeastPx = 14;
    function fitLabel(box, line, size) {
        const least = Math.min(size, kLeastPx);
        let pixels = size;
        box.style.fontSize = pixels + "px";
        // The box holds a whole size for the first line and a line's height
        // for each further one: the first line's leading may stand out.
        const over = () => line.scrollHeight > box.clientHeight + 0.2 * pixels + 1;
        for (let k = 0; k < 12 && over() && pixels > least; ++k) {
            pixels = Math.max(least, pixels * 0.92);
            box.style.fontSize = pixels + "px";
        }
    }

    function renderWidgets(state, fit) {
        const seen = new Set();
        state.widgets.forEach((w, order) => {
            seen.add(w.id);
            let entry = widgets.get(w.id);
            if (!entry) {
                entry = { id: w.id, root: Object.assign(document.createElement("div"), { className: "w" }) };
                widgets.set(w.id, entry);
            }
            update(entry, w, fit, order);
            // Drawing order is element order too, so screen readers and Tab follow it.
            if (ui.children[order] !== entry.root) ui.insertBefore(entry.root, ui.children[order] || null);
            // Measured once it is in the page and placed.
            if (entry.button) fitWords(entry.button, entry.wordsPx);
        });
        for (const entry of widgets.values()) {
            if (!entry.fit) continue;
            entry.fit();
            entry.fit = null;
        }
        for (const [id, entry] of widgets) {
            if (!seen.has(id)) {
                entry.root.remove();
                widgets.delete(id);
            }
        }
    }

    // The buzz when the player's runner is out is the page's own setting,
    // kept beside the game's in its format; on unless turned off.
    const kBuzzKey = "Buzz When Out";
    const buzzOn = () => localStorage.getItem(kBuzzKey) !== "int:0";
    function buzz() {
        if (buzzOn() && navigator.vibrate) navigator.vibrate(120);
    }

    // A race on a phone or tablet asks for the whole screen, held sideways,
    // where the browser allows it: only just after a tap (Play, Next race),
    // and a refusal changes nothing.
    function askForTheScreen() {
        const activation = navigator.userActivation;
        if (!document.fullscreenEnabled || document.fullscreenElement || (activation && !activation.isActive)) return;
        if (!window.matchMedia("(pointer: coarse)").matches) return;
        document.documentElement.requestFullscreen({ navigationUI: "hide" })
            .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
            .catch(() => {});
    }

    // The overlays are built once and shown or hidden, so a slider being
    // dragged or a focused button survives every update.
    const layer = {};
    function buildOverlays() {
        layer.banner = Object.assign(document.createElement("div"), { className: "banner", hidden: true });
        layer.banner.setAttribute("aria-label", "Advertisement");
        layer.banner.innerHTML = '<span class="tag">Ad</span><span class="who"></span>';

        layer.pauseButton = Object.assign(document.createElement("button"), {
            className: "pause-button", type: "button", textContent: "\u275a\u275a", hidden: true,
        });
        layer.pauseButton.setAttribute("aria-label", "Pause");
        layer.pauseButton.addEventListener("click", () => call("lapout_toggle_pause", [], []));
        // On the menu the same panel holds the settings, reached by touch too.
        layer.settingsButton = Object.assign(document.createElement("button"), {
            className: "settings-button", type: "button", textContent: "Settings", hidden: true,
        });
        layer.settingsButton.addEventListener("click", () => call("lapout_toggle_pause", [], []));

        layer.ad = Object.assign(document.createElement("div"), { className: "cover", hidden: true });
        layer.ad.innerHTML = '<div class="panel" role="dialog" aria-modal="true"><p class="mark"></p><h2 class="title"></h2>' +
            '<div class="progress"><div></div></div><p class="note"></p><button type="button" class="close"></button></div>';
        layer.ad.querySelector(".close").addEventListener("click", () => call("lapout_close_ad", [], []));

        // The ad service's notice before an interstitial and intro before a rewarded video.
        layer.adBreak = Object.assign(document.createElement("div"), { className: "cover opaque", hidden: true });
        layer.adBreak.innerHTML = '<div class="panel" role="dialog" aria-modal="true"><h2 class="title"></h2><p class="note"></p>' +
            '<div class="answers"><button type="button" data-watch="1"></button><button type="button" data-watch="0"></button></div></div>';
        layer.adBreak.querySelectorAll("button[data-watch]").forEach((b) =>
            b.addEventListener("click", () => call("lapout_answer_intro", ["number"], [Number(b.dataset.watch)])));

        layer.pause = Object.assign(document.createElement("div"), { className: "cover", hidden: true });
        // Two columns, side by side where the screen is wide enough (a phone
        // held sideways), so the panel fits its height without scrolling.
        layer.pause.innerHTML = '<div class="panel columns" role="dialog" aria-modal="true" aria-labelledby="paused-title">' +
            '<div class="column"><h2 id="paused-title">Paused</h2>' +
            '<button type="button" data-choice="Resume">Resume</button>' +
            '<button type="button" class="secondary" data-choice="Restart">Restart</button>' +
            '<button type="button" class="secondary" data-choice="Menu">Menu</button></div>' +
            '<div class="column"><h2>Sound</h2>' +
            ["master:Master", "effects:Effects", "ambience:Ambience", "music:Music"].map((s) => {
                const [key, name] = s.split(":");
                return `<label>${name}<input type="range" min="0" max="1" step="0.05" data-level="${key}"><span></span></label>`;
            }).join("") +
            '<label class="toggle"><input type="checkbox" data-look="shake">Screen shake</label>' +
            '<label class="toggle"><input type="checkbox" data-look="vibrate">Buzz when you are out</label>' +
            '<ul class="keys"><li>Jump: Space, Up, W, click or tap</li><li>Pause and resume: Esc or P</li></ul></div></div>';
        layer.pause.querySelectorAll("button[data-choice]").forEach((b) =>
            b.addEventListener("click", () => call("lapout_pause_choice", ["string"], [b.dataset.choice])));
        layer.sliders = [...layer.pause.querySelectorAll("input[data-level]")];
        layer.sliders.forEach((s) => s.addEventListener("input", () => {
            const v = Object.fromEntries(layer.sliders.map((x) => [x.dataset.level, Number(x.value)]));
            s.nextElementSibling.textContent = Math.round(s.value * 100) + "%";
            call("lapout_levels", ["number", "number", "number", "number"], [v.master, v.effects, v.ambience, v.music]);
        }));
        layer.shake = layer.pause.querySelector("input[data-look=shake]");
        layer.shake.addEventListener("change", () => call("lapout_screen_shake", ["number"], [layer.shake.checked ? 1 : 0]));
        layer.vibrate = layer.pause.querySelector("input[data-look=vibrate]");
        layer.vibrate.checked = buzzOn();
        layer.vibrate.addEventListener("change", () => localStorage.setItem(kBuzzKey, layer.vibrate.checked ? "int:1" : "int:0"));
        // Watch mode's bar: the labels come from the game, and a press sends the label back.
        layer.watch = Object.assign(document.createElement("div"), { className: "watch-bar", hidden: true });
        layer.watch.setAttribute("role", "toolbar");
        layer.watch.innerHTML = '<p><span class="title"></span> <span class="clock"></span></p>' +
            '<button type="button" data-watch="pause"></button><button type="button" data-watch="restart"></button>' +
            '<span class="speeds"></span><input type="range" class="scrub" min="0" step="1" aria-label="Position">' +
            '<button type="button" data-watch="back"></button>';
        layer.watch.addEventListener("click", (event) => {
            const button = event.target.closest("button");
            if (button) call("lapout_watch", ["string"], [button.textContent]);
        });
        layer.scrub = layer.watch.querySelector(".scrub");
        layer.scrub.addEventListener("input", () => call("lapout_watch_seek", ["number"], [Number(layer.scrub.value)]));
        buildFriends();
        overlay.append(layer.banner, layer.pauseButton, layer.settingsButton, layer.friendsButton, layer.onlineBar,
            layer.waiting, layer.friends, layer.room, layer.ad, layer.adBreak, layer.pause, layer.watch);
    }

    // Race friends: the form, the room's lobby with its link and QR code, and
    // over the race the room's roster, "Waiting for NAME" and Leave.
    function buildFriends() {
        layer.friendsButton = Object.assign(document.createElement("button"), {
            className: "friends-button", type: "button", textContent: "Race friends", hidden: true,
        });
        layer.friendsButton.addEventListener("click", () => call("lapout_friends_open", [], []));

        layer.friends = Object.assign(document.createElement("div"), { className: "cover", hidden: true });
        layer.friends.innerHTML = '<form class="panel friends" role="dialog" aria-modal="true" aria-labelledby="friends-title" novalidate>' +
            '<h2 id="friends-title">Race friends</h2>' +
            '<label class="field name"><span class="question">Your name</span><input name="name" maxlength="24" autocomplete="nickname"><span class="note"></span></label>' +
            '<section><h3>Create a room</h3><p class="level"></p>' +
            '<div class="row"><label class="field">Players<select name="players"></select></label>' +
            '<button type="button" data-act="create">Create a room</button></div></section>' +
            '<section><h3>Join with a code</h3>' +
            '<div class="row"><label class="field">Room code<input name="code" maxlength="12" autocomplete="off" autocapitalize="characters" spellcheck="false" placeholder="K7M2QX"></label>' +
            '<button type="button" data-act="join">Join with a code</button></div></section>' +
            '<details><summary>More</summary><label class="field">Server<input name="server" maxlength="120" autocomplete="off" spellcheck="false"></label>' +
            '<p class="note">Rooms are made on this server.</p></details>' +
            '<p class="error" role="alert" hidden></p>' +
            '<button type="button" class="secondary" data-act="close">Close</button></form>';
        const form = layer.friends.querySelector("form");
        layer.friendsForm = form;
        const submit = (action) => {
            call("lapout_friends_submit", ["string", "string", "string", "number", "string"],
                [action, form.elements.name.value, form.elements.server.value, Number(form.elements.players.value), form.elements.code.value]);
        };
        form.querySelector("[data-act=create]").addEventListener("click", () => submit("create"));
        form.querySelector("[data-act=join]").addEventListener("click", () => submit("join"));
        form.querySelector("[data-act=close]").addEventListener("click", () => call("lapout_friends_close", [], []));
        form.elements.code.addEventListener("keydown", (e) => { if (e.key === "Enter") submit("join"); });
        // What the last try said is wrong goes once the player corrects it.
        form.addEventListener("input", () => { form.querySelector(".error").hidden = true; });
        // Keys typed into the form are the form's, not a jump or a pause.
        form.addEventListener("keydown", (e) => { if (e.key !== "Escape") e.stopPropagation(); });

        layer.room = Object.assign(document.createElement("div"), { className: "cover", hidden: true });
        layer.room.innerHTML = '<div class="panel room" role="dialog" aria-modal="true" aria-labelledby="room-title">' +
            '<h2 id="room-title">Online room</h2><p class="connecting">Connecting to the server…</p>' +
            '<div class="lobby"><p class="mark">Room code</p><p class="code-line"><span class="code"></span>' +
            '<button type="button" class="secondary small" data-copy="code">Copy</button></p>' +
            '<p class="count"></p><ul class="roster"></ul>' +
            '<div class="invite"><canvas class="qr" aria-label="QR code of the room\'s link"></canvas>' +
            '<div><p class="mark">Friends open this link or scan the code</p><p class="link"></p>' +
            '<button type="button" class="secondary small" data-copy="link">Copy link</button></div></div></div>' +
            '<p class="message" role="alert"></p>' +
            '<button type="button" data-act="leave">Leave</button></div>';
        layer.room.querySelector("[data-act=leave]").addEventListener("click", () => call("lapout_friends_leave", [], []));
        layer.room.querySelectorAll("button[data-copy]").forEach((b) => b.addEventListener("click", () => {
            const room = last && last.friends && last.friends.room;
            if (room) copyText(b, b.dataset.copy === "code" ? room.code : room.link);
        }));

        layer.onlineBar = Object.assign(document.createElement("div"), { className: "online-bar", hidden: true });
        layer.onlineBar.innerHTML = '<div class="online-roster"><p class="mark"></p><ul></ul></div>' +
            '<div class="corner"><p class="ask" hidden>Leave the race? The others race on.</p>' +
            '<button type="button" data-act="leave">Leave</button><button type="button" class="secondary" data-act="stay" hidden>Keep racing</button></div>';
        layer.onlineBar.querySelector("[data-act=leave]").addEventListener("click", () => call("lapout_friends_leave", [], []));
        layer.onlineBar.querySelector("[data-act=stay]").addEventListener("click", () => call("lapout_friends_stay", [], []));
        layer.waiting = Object.assign(document.createElement("p"), { className: "waiting", hidden: true });
        layer.waiting.setAttribute("role", "status");
    }

    // The clipboard API needs a secure page; a page on the local network is
    // not one, so the old way serves there.
    function copyText(button, text) {
        const done = () => {
            const label = button.textContent;
            button.textContent = "Copied";
            setTimeout(() => { button.textContent = label; }, 1500);
        };
        if (navigator.clipboard && window.isSecureContext) {
            navigator.clipboard.writeText(text).then(done, () => {});
            return;
        }
        const area = Object.assign(document.createElement("textarea"), { value: text, readOnly: true });
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        try { if (document.execCommand("copy")) done(); } catch (e) { /* nothing to copy with */ }
        area.remove();
    }

    // The room's link as a QR code (Debian's qrcode-generator), drawn cell by
    // cell at the screen's own pixels so a phone's camera reads sharp edges.
    let qrShown = "";
    function drawQr(canvas, text) {
        if (qrShown === text) return;
        qrShown = text;
        const ctx = canvas.getContext("2d");
        if (!text || typeof qrcode !== "function") {
            canvas.hidden = true;
            return;
        }
        const code = qrcode(0, "M");
        code.addData(text);
        code.make();
        const cells = code.getModuleCount() + 8;  // a quiet zone of 4 cells around
        const ratio = Math.max(1, Math.round(window.devicePixelRatio || 1));
        const cell = Math.max(2, Math.floor(168 * ratio / cells));
        canvas.width = canvas.height = cells * cell;
        canvas.style.width = canvas.style.height = cells * cell / ratio + "px";
        ctx.fillStyle = "#fff";
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.fillStyle = "#000";
        for (let r = 0; r < code.getModuleCount(); ++r)
            for (let c = 0; c < code.getModuleCount(); ++c)
                if (code.isDark(r, c)) ctx.fillRect((c + 4) * cell, (r + 4) * cell, cell, cell);
        canvas.hidden = false;
    }

    function renderFriends(state, blocked) {
        const friends = state.friends || {};
        layer.friendsButton.hidden = !friends.button || blocked || state.playing;
        const f = friends.form;
        const wasOpen = !layer.friends.hidden;
        layer.friends.hidden = !f;
        if (f) {
            const form = layer.friendsForm;
            const players = form.elements.players;
            if (players.options.length !== f.max - f.min + 1) {
                players.replaceChildren(...Array.from({ length: f.max - f.min + 1 }, (_, k) =>
                    Object.assign(document.createElement("option"), { value: String(f.min + k), textContent: String(f.min + k) })));
            }
            if (!wasOpen) {
                form.elements.name.value = f.name;
                form.elements.server.value = f.server;
                form.elements.code.value = f.code;
                players.value = String(f.players);
            } else if (f.code && !form.elements.code.value) {
                form.elements.code.value = f.code;  // a room's link filled it in
            }
            form.querySelector(".level").textContent = `A new room races on level ${f.level}`;
            // A player who never chose a name is asked for one first.
            form.querySelector(".name .question").textContent = f.nameNeeded ? f.nameQuestion : "Your name";
            form.querySelector(".name .note").textContent = f.nameNeeded ? f.nameDetail : "";
            form.elements.name.placeholder = "Your name";
            const error = form.querySelector(".error");
            if (error.textContent !== f.error) {
                error.textContent = f.error;
                error.hidden = !f.error;
            }
            if (!wasOpen) (f.nameNeeded ? form.elements.name : form.querySelector("[data-act=create]")).focus({ preventScroll: true });
        }
        const room = friends.room;
        const lobby = room && (room.phase === "joining" || room.phase === "lobby");
        const stopped = room && room.phase === "stopped";
        layer.room.hidden = !(lobby || stopped);
        if (lobby || stopped) {
            const panel = layer.room;
            const hasCode = !!room.code && !stopped;
            panel.querySelector(".connecting").hidden = hasCode || stopped;
            panel.querySelector(".lobby").hidden = !hasCode;
            panel.querySelector(".code").textContent = room.code;
            const joined = room.roster.length;
            const awaited = Math.max(0, room.players - joined);
            panel.querySelector(".count").textContent = `${joined} of ${room.players} players here` +
                (awaited > 0 ? `, waiting for ${awaited} more` : ", starting");
            const names = room.roster.map((p) => p.name).join("\n");
            const list = panel.querySelector(".roster");
            if (list.dataset.names !== names) {
                list.dataset.names = names;
                list.replaceChildren(...room.roster.map((p) => Object.assign(document.createElement("li"), { textContent: p.name })));
            }
            panel.querySelector(".link").textContent = room.link;
            drawQr(panel.querySelector(".qr"), hasCode ? room.link : "");
            const message = panel.querySelector(".message");
            message.textContent = room.message;
            message.hidden = !room.message;
            panel.querySelector("[data-act=leave]").textContent = stopped ? "Back to the menu" : "Leave";
        }
        const racing = room && (room.phase === "racing" || room.phase === "finished");
        layer.onlineBar.hidden = !racing;
        if (racing) {
            const bar = layer.onlineBar;
            bar.querySelector(".mark").textContent = `Online race · Room ${room.code}`;
            const gone = room.roster.filter((p) => p.left);
            bar.querySelector(".online-roster").hidden = gone.length === 0;
            const lines = gone.map((p) => p.name + " left");
            const list = bar.querySelector("ul");
            if (list.dataset.lines !== lines.join("\n")) {
                list.dataset.lines = lines.join("\n");
                list.replaceChildren(...lines.map((t) => Object.assign(document.createElement("li"), { textContent: t, className: "left" })));
            }
            const corner = bar.querySelector(".corner");
            corner.hidden = !room.corner || blocked;
            corner.querySelector(".ask").hidden = !room.leaveOffered;
            corner.querySelector("[data-act=stay]").hidden = !room.leaveOffered;
            corner.classList.toggle("asking", room.leaveOffered);
        }
        layer.waiting.hidden = !(racing && room.message);
        if (racing) layer.waiting.textContent = room.message;
        return !!room;
    }

    function renderWatch(watch) {
        layer.watch.hidden = !watch;
        if (!watch) return;
        const bar = layer.watch;
        bar.querySelector(".title").textContent = watch.title;
        bar.querySelector(".clock").textContent = `${(watch.frame / watch.fps).toFixed(1)} s of ${(watch.frames / watch.fps).toFixed(1)} s`;
        bar.querySelector("[data-watch=pause]").textContent = watch.pause;
        bar.querySelector("[data-watch=restart]").textContent = watch.restart;
        bar.querySelector("[data-watch=back]").textContent = watch.back;
        const speeds = bar.querySelector(".speeds");
        if (speeds.children.length !== watch.speeds.length) {
            speeds.replaceChildren(...watch.speeds.map((label) =>
                Object.assign(document.createElement("button"), { type: "button", textContent: label })));
        }
        [...speeds.children].forEach((b, i) => b.classList.toggle("current", i === watch.speed));
        layer.scrub.max = String(watch.frames);
        if (document.activeElement !== layer.scrub) layer.scrub.value = String(watch.frame);
    }

    function renderOverlays(state, fit) {
        const banner = state.banner;
        layer.banner.hidden = !banner;
        if (banner) {
            const height = Math.max(32, 56 * fit.scale);
            Object.assign(layer.banner.style, { height: height + "px", top: banner.top ? "0px" : "", bottom: banner.top ? "" : "0px" });
            layer.banner.querySelector(".tag").textContent = banner.test ? "Test ad" : "Ad";
            layer.banner.querySelector(".who").textContent = banner.advertiser;
        }
        const ad = state.ad;
        layer.ad.hidden = !ad;
        if (ad) {
            layer.ad.querySelector(".title").textContent = `${ad.rewarded ? "Rewarded video" : "Advertisement"} from ${ad.advertiser}`;
            layer.ad.querySelector(".progress > div").style.width = ad.progress * 100 + "%";
            layer.ad.querySelector(".note").textContent = ad.note;
            layer.ad.querySelector(".mark").textContent = ad.test ? "Test ad" : "Ad";
            const close = layer.ad.querySelector(".close");
            close.textContent = ad.close;
            close.disabled = !ad.closable;
        }
        const notice = state.notice, intro = state.intro;
        layer.adBreak.hidden = !notice && !intro;
        if (notice || intro) {
            layer.adBreak.querySelector(".title").textContent = notice ? notice.text : intro.title;
            layer.adBreak.querySelector(".note").textContent = notice ? (notice.test ? "Test ad" : "Ad") : intro.detail;
            const [watch, decline] = layer.adBreak.querySelectorAll("button[data-watch]");
            layer.adBreak.querySelector(".answers").hidden = !intro;
            if (intro) { watch.textContent = intro.watch; decline.textContent = intro.decline; }
        }
        if (state.playing && !(last && last.playing)) askForTheScreen();
        const wasPaused = !layer.pause.hidden;
        layer.pause.hidden = !state.paused;
        layer.pauseButton.hidden = state.paused || !!ad || !!notice || !!intro || !state.playing;
        // Not over a dialog: the dialog takes every press until it is answered.
        const modal = state.widgets.some((w) => w.modal);
        const blocked = state.paused || !!ad || !!notice || !!intro || modal;
        const inRoom = renderFriends(state, blocked);
        const friendsShown = !!(state.friends && state.friends.form);
        layer.settingsButton.hidden = blocked || !state.menu || inRoom || friendsShown;
        // Online there is no pause: the room's corner offers leaving instead.
        if (inRoom) layer.pauseButton.hidden = true;
        // On the menu the panel is the settings: nothing to restart or leave.
        layer.pause.querySelector("#paused-title").textContent = state.menu ? "Settings" : "Paused";
        for (const b of layer.pause.querySelectorAll("button[data-choice=Restart], button[data-choice=Menu]")) b.hidden = state.menu;
        for (const s of layer.sliders) {
            if (document.activeElement === s) continue;
            s.value = state.levels[s.dataset.level];
            s.nextElementSibling.textContent = Math.round(s.value * 100) + "%";
        }
        layer.shake.checked = state.screenShake;
        renderWatch(state.watch);
        if (state.paused && !wasPaused) layer.pause.querySelector("button").focus({ preventScroll: true });
    }

    function render(state) {
        const fit = fitOf(state.canvas);
        renderWidgets(state, fit);
        renderOverlays(state, fit);
        last = state;
        if (!shown) {
            shown = true;
            status.classList.add("hidden");
            performance.mark("lapout-first-frame");
            // Opened from a room's link: its lobby, once the game is up.
            if (window.location.hash) call("lapout_friends_invite", ["string"], [window.location.hash]);
        }
    }

    function fatal(text) {
        console.error("lapout: " + text);
        status.textContent = "Lapout cannot start: " + text;
        status.classList.remove("hidden");
        status.classList.add("error");
    }

    // After the first visit the game starts and plays with no network.
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("sw.js").catch((e) => console.warn("lapout: no offline copy: " + e.message));
    }

    buildOverlays();
    window.addEventListener("resize", () => last && render(last));
    // No pinch zoom on browsers that ignore the viewport's user-scalable.
    document.addEventListener("gesturestart", (e) => e.preventDefault());
    document.addEventListener("touchmove", (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
    // `state()` is what the game last sent; `current()` says whether it was
    // laid out for the window as it is now (not before a resize).
    const current = () => !!last && Math.abs(last.css[0] - window.innerWidth) <= 1 && Math.abs(last.css[1] - window.innerHeight) <= 1;
    // The tags over the humans' runners ("You · 2nd", friends' names online),
    // placed by the game in window pixels clear of the controls, under the
    // widgets' layer. Sent apart from the state: they move nearly every frame.
    const tagLayer = Object.assign(document.createElement("div"), { id: "tags" });
    tagLayer.setAttribute("aria-hidden", "true");
    document.body.insertBefore(tagLayer, ui);
    let lastTags = [];
    function tags(list) {
        lastTags = list;
        while (tagLayer.children.length > list.length) tagLayer.lastChild.remove();
        list.forEach((t, i) => {
            let entry = tagLayer.children[i];
            if (!entry) {
                entry = Object.assign(document.createElement("div"), { className: "runner-tag" });
                entry.append(document.createElement("span"), document.createElement("i"));
                tagLayer.append(entry);
            }
            entry.classList.toggle("you", t.you);
            const words = entry.firstChild;
            if (words.textContent !== t.text) words.textContent = t.text;
            Object.assign(words.style, {
                left: t.x + "px", top: t.y + "px", minWidth: t.w + "px", height: t.h + "px",
                lineHeight: t.h + "px", fontSize: t.size + "px",
            });
            // Down at the head, or up at the feet when the tag hangs under them.
            const arrow = t.h * 0.45;
            Object.assign(entry.lastChild.style, {
                left: t.tipX - arrow + "px", top: (t.below ? t.tipY : t.tipY - arrow * 1.2) + "px",
                borderWidth: t.below ? `0 ${arrow}px ${arrow * 1.2}px ${arrow}px` : `${arrow * 1.2}px ${arrow}px 0 ${arrow}px`,
                borderColor: t.below ? "transparent transparent #fff transparent" : "",
            });
        });
    }

    window.LapoutUi = { render, fatal, state: () => last, current, buzz, tags, shownTags: () => lastTags };

    // Sound: one gain node per group (effects, ambience, music) under which
    // every sound gets its own gain and pan. The game decides what sounds and
    // how loud (web/WebSound.cpp); this only plays it. Browsers allow audio
    // only after a gesture, so the context starts on the first click, tap or key.
    const audio = {
        context: null, groups: null, gains: { effects: 1, ambience: 1, music: 1 },
        buffers: new Map(), copies: new Map(), loops: new Map(), musicFile: "", musicVoice: null,
        started: 0,  // sounds begun, for the browser test
        unlock() {
            if (!audio.context) {
                const Context = window.AudioContext || window.webkitAudioContext;
                if (!Context) return;
                audio.context = new Context();
                audio.groups = {};
                for (const name of ["effects", "ambience", "music"]) {
                    audio.groups[name] = audio.context.createGain();
                    audio.groups[name].connect(audio.context.destination);
                }
                audio.levels(audio.gains.effects, audio.gains.ambience, audio.gains.music);
            }
            if (audio.context.state === "suspended") audio.context.resume();
        },
        // The decoded clip, or null while it decodes (then `ready` runs once it can play).
        buffer(file, ready) {
            const cached = audio.buffers.get(file);
            if (cached instanceof AudioBuffer) return cached;
            if (Array.isArray(cached)) cached.push(ready);
            if (cached) return null;
            let bytes;
            try {
                bytes = Module.FS.readFile(file);
            } catch (e) {
                audio.buffers.set(file, "missing");
                console.warn(`lapout: sound ${file} is missing`);
                return null;
            }
            const waiting = [ready];
            audio.buffers.set(file, waiting);
            audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
                .then((decoded) => {
                    audio.buffers.set(file, decoded);
                    waiting.forEach((f) => f(decoded));
                })
                .catch(() => {
                    audio.buffers.set(file, "undecodable");
                    console.warn(`lapout: sound ${file} cannot be decoded`);
                });
            return null;
        },
        voice(buffer, group, gain, pan, loop) {
            const ctx = audio.context;
            const source = ctx.createBufferSource();
            const level = ctx.createGain();
            source.buffer = buffer;
            source.loop = loop;
            level.gain.value = gain;
            let tail = source.connect(level);
            if (pan !== 0 && ctx.createStereoPanner) {
                const panner = ctx.createStereoPanner();  // equal power, like the desktop's
                panner.pan.value = pan;
                tail = tail.connect(panner);
            }
            tail.connect(audio.groups[group] || audio.groups.effects);
            source.start();
            ++audio.started;
            return { source, level };
        },
        fadeOut(voice, ms) {
            const now = audio.context.currentTime;
            voice.level.gain.setValueAtTime(voice.level.gain.value, now);
            voice.level.gain.linearRampToValueAtTime(0, now + ms / 1000);
            voice.source.stop(now + ms / 1000 + 0.05);
        },
        play(file, group, gain, pan, loopKey, mostCopies) {
            if (!audio.context) return;
            const asked = performance.now();
            const go = (buffer) => {
                if (loopKey) {
                    if (!audio.loops.has(loopKey) || audio.loops.get(loopKey) !== pending) return;
                    audio.loops.set(loopKey, audio.voice(buffer, group, gain, pan, true));
                    return;
                }
                // A sound decoded too late is news nobody should hear now.
                if (performance.now() - asked > 500) return;
                // Copies started together add up in phase: past a few, another adds only loudness.
                const copies = audio.copies.get(file) || 0;
                if (copies >= mostCopies) return;
                audio.copies.set(file, copies + 1);
                audio.voice(buffer, group, gain, pan, false).source.onended = () => audio.copies.set(file, (audio.copies.get(file) || 1) - 1);
            };
            const pending = { pending: true };
            if (loopKey) audio.loops.set(loopKey, pending);
            const buffer = audio.buffer(file, go);
            if (buffer) go(buffer);
        },
        stop(prefix, fadeMs) {
            for (const [key, voice] of audio.loops) {
                if (!key.startsWith(prefix)) continue;
                if (voice.source) audio.fadeOut(voice, fadeMs);
                audio.loops.delete(key);
            }
        },
        music(file, fadeMs) {
            audio.musicFile = file;
            if (!audio.context) return;
            if (audio.musicVoice) audio.fadeOut(audio.musicVoice, fadeMs);
            audio.musicVoice = null;
            if (!file) return;
            const go = (buffer) => {
                if (audio.musicFile !== file || audio.musicVoice) return;
                const voice = audio.voice(buffer, "music", 0, 0, true);
                voice.level.gain.setValueAtTime(0, audio.context.currentTime);
                voice.level.gain.linearRampToValueAtTime(1, audio.context.currentTime + fadeMs / 1000);
                audio.musicVoice = voice;
            };
            const buffer = audio.buffer(file, go);
            if (buffer) go(buffer);
        },
        levels(effects, ambience, music) {
            audio.gains = { effects, ambience, music };
            if (!audio.groups) return;
            for (const name of Object.keys(audio.groups)) {
                audio.groups[name].gain.setValueAtTime(audio.gains[name], audio.context.currentTime);
            }
        },
    };
    // The first gesture starts the context; the music the game asked for then begins.
    const start = () => {
        const had = !!audio.context;
        audio.unlock();
        if (!had && audio.context && audio.musicFile) audio.music(audio.musicFile, 900);
    };
    for (const type of ["pointerdown", "keydown", "touchend"]) window.addEventListener(type, start, true);
    window.LapoutAudio = audio;

    window.Module = {
        canvas: document.getElementById("canvas"),
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        setStatus: (text) => { if (!shown && text) status.textContent = text; },
        onAbort: (what) => fatal(String(what)),
    };
})();
