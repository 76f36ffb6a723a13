#!/usr/bin/env node
// Serves one folder (the web build) over HTTP, read-only, with the MIME types the browser
// insists on, and a file's precompressed copy (FILE.br, FILE.gz, written by package.mjs) with
// its Content-Encoding when the browser accepts it. ./web.sh serve runs it on every address of
// the machine; the browser test on 127.0.0.1 at a free port.
//
//   node scripts/web/server.mjs FOLDER [PORT]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a request path names inside root, or null when it names nothing there: paths are
// decoded, then resolved, and anything that lands outside root (.., encoded dots, symlinks) is refused.
function resolveInside(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const candidate = path.resolve(root, `.${path.posix.normalize(`/${decoded}`)}`);
  let real;
  try {
    real = fs.realpathSync(candidate);
  } catch {
    return null;
  }
  const relative = path.relative(root, real);
  if (relative.startsWith('..') || path.isAbsolute(relative)) return null;
  return real;
}

// The encodings a request accepts ("br;q=1, gzip" -> br, gzip); q=0 refuses one.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The compressed copy of the file a request path names that the request accepts (Brotli
// before gzip), held to the same rule as the file itself; null for none.
function chooseVariant(root, requestPath, acceptEncoding) {
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const copy = accepted.has(encoding) ? resolveInside(root, requestPath + suffix) : null;
    const stat = copy ? fs.statSync(copy) : null;
    if (stat?.isFile()) return { path: copy, size: stat.size, encoding };
  }
  return null;
}

// Serves `folder` on host:port (port 0: a free one). Each response is told to onServed with
// its path, status, encoding and body bytes (the test adds up what a page load transferred).
export async function serveFolder(folder, { host = '127.0.0.1', port = 0, onServed = () => {} } = {}) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    const file = resolveInside(root, pathname);
    let stat = null;
    if (file) {
      try {
        stat = fs.statSync(file);
      } catch {
        stat = null;
      }
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      onServed({ path: pathname, status: 404, encoding: null, bytes: 0 });
      return;
    }
    const variant = chooseVariant(root, pathname, request.headers['accept-encoding']);
    const body = variant ?? { path: file, size: stat.size, encoding: null };
    const headers = {
      'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': body.size,
      // The service worker keeps the offline copy; the browser asks again every time.
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (body.encoding) headers['Content-Encoding'] = body.encoding;
    response.writeHead(200, headers);
    onServed({ path: pathname, status: 200, encoding: body.encoding, bytes: request.method === 'HEAD' ? 0 : body.size });
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(body.path).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  return {
    origin: `http://${host === '0.0.0.0' ? 'localhost' : host}:${address.port}`,
    port: address.port,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: node scripts/web/server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serveFolder(folder, {
    host: '0.0.0.0',
    port: Number(port),
    onServed: ({ path: served, status, encoding, bytes }) => {
      console.log(`${new Date().toISOString()} ${status} ${served} ${encoding ?? 'identity'} ${bytes} bytes`);
    },
  }).catch((error) => {
    console.error(`web: cannot serve ${folder} on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
