// The page side of the browser edition: reads the edition and the settings
// from the address, starts the program with the canvas as its screen,
// queues the page's keys and events for it, and, when the run ends, keeps
// its last screen with a way to start it again.
"use strict";

(() => {
    // The address's settings, as the environment's PRISMO_ settings.
    const settings = {
        speed: "PRISMO_SPEED",
        clock: "PRISMO_CLOCK",
        adapter: "PRISMO_ADAPTER",
        figures: "PRISMO_FIGURES",
    };
    const programs = ["prismo", "vgaprism"];
    // Event kinds as the program reads them (web_page.h).
    const KEY_DOWN = 1, RESIZED = 3, HIDDEN = 4, SHOWN = 5;

    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", {alpha: false});
    const words = document.getElementById("words");
    const said = document.getElementById("said");
    const again = document.getElementById("again");
    const ending = document.getElementById("ending");
    const note = document.getElementById("note");
    const guide = document.getElementById("guide");

    // What a test or a curious user can read of the run.
    const state = {phase: "loading", status: null, said: [], notes: [], puts: 0, titleAt: null,
                   program: null};
    window.prismoPage = state;

    let page = null;  // the running program's side of the page

    // The canvas counts what is put on it: a run's first put is its title.
    const put = context.putImageData.bind(context);
    context.putImageData = (...args) => {
        if (state.titleAt === null)
            state.titleAt = performance.now();
        state.puts += 1;
        put(...args);
    };
    let noteTimer = null;

    function address() {
        const query = new URLSearchParams(location.search);
        const env = {};
        let program = "prismo";
        for (const [name, value] of query) {
            if (name === "program") {
                if (!programs.includes(value))
                    return {error: "program=" + JSON.stringify(value) + " is not valid: it accepts " +
                                   programs.join(" or ")};
                program = value;
            } else if (name in settings) {
                env[settings[name]] = value;
            } else {
                return {error: JSON.stringify(name) + " is not a setting: the settings are program, " +
                               Object.keys(settings).join(", ")};
            }
        }
        return {program, env};
    }

    // The program names its settings as the environment has them; the page
    // names them as the address does.
    function inAddressTerms(line) {
        for (const [name, variable] of Object.entries(settings))
            line = line.split(variable + "=").join(name + "=");
        return line;
    }

    // The last screen of a run that ended stays as it is: a canvas sized
    // anew would be blank.
    function sizeCanvas() {
        if (!page)
            return;
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(box.width * ratio));
        const height = Math.max(1, Math.round(box.height * ratio));
        if (canvas.width === width && canvas.height === height)
            return;
        canvas.width = width;
        canvas.height = height;
        queue({kind: RESIZED});
    }

    function queue(event) {
        if (!page)
            return;
        page.events.push(event);
        if (page.wake)
            page.wake();
    }

    // The guide shows while the pointer moves, for a note, and on a new
    // page; then it gets out of the picture's way.
    let guideTimer = null;
    function showGuide() {
        guide.classList.remove("faded");
        clearTimeout(guideTimer);
        guideTimer = setTimeout(() => guide.classList.add("faded"), 4000);
    }

    function showNote(text) {
        state.notes.push(text);
        showGuide();
        note.textContent = text;
        clearTimeout(noteTimer);
        noteTimer = setTimeout(() => { note.textContent = ""; }, 3000);
    }

    function toggleFullScreen() {
        if (document.fullscreenElement)
            document.exitFullscreen().catch(() => {});
        else if (canvas.requestFullscreen)
            canvas.requestFullscreen().catch((error) => showNote("no full screen: " + error.message));
    }

    function offerFile(name, bytes) {
        const url = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
        const link = document.createElement("a");
        link.href = url;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }

    function tell(lines, hint) {
        said.textContent = lines.join("\n");
        ending.textContent = hint ? state.program + " has ended: any key, or" : "";
        again.hidden = !hint;
        words.hidden = lines.length === 0 && !hint;
    }

    function ended(status) {
        if (state.phase === "ended")
            return;
        page = null;
        state.phase = "ended";
        state.status = status;
        tell(state.said, true);
        again.focus();
    }

    // Keys the browser keeps: reloading, its full screen, its tools, its
    // tabs and windows.
    function browserKeeps(e) {
        if (e.key === "F5" || e.key === "F11" || e.key === "F12")
            return true;
        if (e.ctrlKey && e.shiftKey && ["I", "J", "C", "i", "j", "c"].includes(e.key))
            return true;
        return e.ctrlKey && !e.altKey &&
               ["r", "w", "t", "n", "q", "l", "R", "W", "T", "N", "Tab", "PageUp", "PageDown"]
                   .includes(e.key);
    }

    function modifiers(e) {
        const altGr = e.getModifierState && e.getModifierState("AltGraph");
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGr ? 2 : 0) | (e.altKey && !altGr ? 4 : 0) |
               (e.repeat ? 8 : 0);
    }

    window.addEventListener("keydown", (e) => {
        if (browserKeeps(e))
            return;
        if (state.phase === "ended") {
            if (e.key !== "Tab" && !e.repeat && e.target !== again) {
                e.preventDefault();
                start();
            }
            return;
        }
        e.preventDefault();
        queue({kind: KEY_DOWN, key: e.key, code: e.code, modifiers: modifiers(e)});
    });
    canvas.addEventListener("dblclick", toggleFullScreen);
    document.addEventListener("pointermove", showGuide);
    again.addEventListener("click", () => start());
    document.addEventListener("visibilitychange",
                              () => queue({kind: document.hidden ? HIDDEN : SHOWN}));
    if (window.ResizeObserver)
        new ResizeObserver(sizeCanvas).observe(canvas);
    window.addEventListener("resize", sizeCanvas);

    // The modules of a page in one file carry their code with them.
    function wasmOf(program) {
        const inline = window.prismoWasm && window.prismoWasm[program];
        if (!inline)
            return undefined;
        const text = atob(inline);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i)
            bytes[i] = text.charCodeAt(i);
        return bytes;
    }

    function loadScript(program) {
        const factory = window["start_" + program];
        if (factory)
            return Promise.resolve(factory);
        return new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = program + ".js";
            script.onload = () => resolve(window["start_" + program]);
            script.onerror = () => reject(new Error("cannot load " + script.src));
            document.head.appendChild(script);
        });
    }

    function start() {
        const wanted = address();
        if (wanted.error) {
            state.phase = "ended";
            state.said = [wanted.error];
            tell(state.said, false);
            return;
        }
        const program = wanted.program;
        document.title = program;
        state.program = program;
        state.phase = "running";
        state.status = null;
        state.said = [];
        state.titleAt = null;
        tell([], false);
        canvas.focus();
        const ours = {canvas, context, events: [], wake: null, note: showNote, toggleFullScreen,
                      offerFile, images: {}};
        page = ours;
        const line = [];
        loadScript(program)
            .then((factory) => factory({
                page: ours,
                thisProgram: program,
                wasmBinary: wasmOf(program),
                // No terminal: no input, the text screen is on the canvas,
                // and what goes to standard error is said under it.
                stdin: () => null,
                stdout: () => {},
                stderr: (byte) => {
                    if (byte !== 10) {
                        line.push(byte);
                        return;
                    }
                    const text = new TextDecoder().decode(new Uint8Array(line.splice(0)));
                    state.said.push(inAddressTerms(text).replace(/^[a-z]+: /, ""));
                    if (state.phase === "ended")
                        tell(state.said, true);
                },
                preRun: [(module) => Object.assign(module.ENV, wanted.env)],
                onExit: (status) => { if (page === ours) ended(status); },
                onAbort: (what) => {
                    state.said.push("the program stopped: " + what);
                    if (page === ours) ended(-1);
                },
            }))
            .catch((error) => {
                state.said.push(String(error && error.message || error));
                if (page === ours) ended(-1);
            });
        sizeCanvas();
    }

    for (const link of document.querySelectorAll("#editions a")) {
        // The other edition with the same settings.
        const query = new URLSearchParams(location.search);
        query.set("program", new URL(link.href).searchParams.get("program"));
        link.search = "?" + query.toString();
    }
    showGuide();
    start();
})();
