// The page's service worker: keeps one build of the game (the page, its code, every asset) in a
// cache named after that build, and serves the game from it, so that it starts and plays with
// the network gone. The build step fills in BUILD (a hash of every file) and FILES.
//
// A new build's worker fetches all of its files, checks them against its hash (a file from
// another build, or one cut short, fails the install and the old build stays), and waits until
// no page of the old build is open: a running game never gets a file of another build. Once it
// takes over, it deletes every other build's cache.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `ninepiece-${BUILD}`;
const START = new URL('./', self.location).href;

async function hex(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The same hash the build step makes: over each file's name and the hash of its bytes.
async function buildHash(responses) {
  let list = '';
  for (let i = 0; i < FILES.length; i++) {
    list += `${FILES[i]} ${await hex(await responses[i].clone().arrayBuffer())}\n`;
  }
  return (await hex(new TextEncoder().encode(list))).slice(0, 16);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(async (name) => {
      const response = await fetch(new Request(name, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return response;
    }));
    const got = await buildHash(responses);
    if (got !== BUILD) throw new Error(`the files served are not build ${BUILD} (they hash to ${got})`);
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((name, i) => cache.put(new URL(name, self.location).href, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('ninepiece-') && name !== CACHE) await caches.delete(name);
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(START)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? new URL('index.html', START).href : request.url;
    return (await cache.match(key, { ignoreSearch: true })) || fetch(request);
  })());
});
