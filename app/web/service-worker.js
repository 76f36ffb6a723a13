// The page's offline copy (sw.js: scripts/web/package.mjs puts this build's BUILD above this).
// Installing downloads every file of the build, checks each against the build's SHA-256 and
// stores them in a cache named after the build; a file that is not this build's fails the
// install, so a cache never holds a mix of two builds. Once active, the worker drops the other
// builds' caches and answers the page's requests for these files from its cache, so the page
// starts and plays with the network off.
/* global BUILD */
const CACHE = `element-run-${BUILD.version}`;
const PROGRESS_EVERY_MS = 100;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// Tells the pages how far the download is, for their progress bar.
async function report(loaded, total) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) page.postMessage({ type: 'element-run-progress', loaded, total });
}

async function store() {
  const names = Object.keys(BUILD.files);
  const total = names.reduce((sum, name) => sum + BUILD.files[name].size, 0);
  let loaded = 0;
  let reported = 0;
  const cache = await caches.open(CACHE);
  await Promise.all(names.map(async (name) => {
    const response = await fetch(name, { cache: 'no-store' });
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const chunks = [];
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      if (Date.now() - reported >= PROGRESS_EVERY_MS) {
        reported = Date.now();
        report(loaded, total);
      }
    }
    const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== BUILD.files[name].sha256) {
      throw new Error(`${name} on the server is not the file of build ${BUILD.version}`);
    }
    const type = response.headers.get('Content-Type');
    await cache.put(name, new Response(bytes, { headers: type ? { 'Content-Type': type } : {} }));
  }));
  report(total, total);
}

self.addEventListener('install', (event) => {
  event.waitUntil(store().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('element-run-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'element-run.html';
  if (!Object.hasOwn(BUILD.files, name)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((stored) => stored ?? fetch(request)));
});
