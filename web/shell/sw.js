// The page's service worker: keeps this build's files so that the game
// starts and plays with no network after the first visit. The build writes
// FILES below (each file the page loads, with the SHA-256 of its bytes), so a
// new build is a new worker: it fetches the new files, checks each against
// its hash, and only then takes over and drops the old build's copies. A
// file the server sends with other bytes than the build made (a deploy half
// done) fails the install, and the old build keeps running until the next try.
"use strict";

const FILES = {};  // written by the build
const VERSION = "";  // written by the build: a hash of FILES
const CACHE = "lapout-" + VERSION;

function hex(buffer) {
    return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(cache, name, hash) {
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.clone().arrayBuffer();
    const got = hex(await crypto.subtle.digest("SHA-256", bytes));
    if (got !== hash) throw new Error(`${name}: its bytes are not this build's`);
    await cache.put(name, response);
}

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        await Promise.all(Object.entries(FILES).map(([name, hash]) => fetchChecked(cache, name, hash)));
        await self.skipWaiting();
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith("lapout-") && name !== CACHE) await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// This build's files from the cache, whatever the query (?seed=5); the page
// itself for any visit to the folder. Anything else goes to the network.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET") return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    let name = url.pathname.slice(scope.pathname.length);
    if (name === "" && request.mode === "navigate") name = "index.html";
    if (!(name in FILES)) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        return (await cache.match(name)) || fetch(request);
    })());
});
