// A phone's slow link in front of the test's server, on 127.0.0.1 at a free port: each request
// waits the link's latency before it is passed on, and the bytes of all responses share the
// link's bandwidth. The browser's own throttling does not reach a service worker's downloads;
// this reaches everything the page and its worker fetch.
import http from 'node:http';

import { sleep } from './browser.mjs';

const PIECE = 8192;

export async function throttledProxy(target, { bitsPerSecond, latencyMs }) {
  let linkFreeAt = 0;
  // Sends bytes once the link has carried everything before them.
  const carry = async (response, bytes) => {
    for (let at = 0; at < bytes.length; at += PIECE) {
      const piece = bytes.subarray(at, at + PIECE);
      linkFreeAt = Math.max(Date.now(), linkFreeAt) + (piece.length * 8 * 1000) / bitsPerSecond;
      await sleep(linkFreeAt - Date.now());
      response.write(piece);
    }
  };
  const server = http.createServer(async (request, response) => {
    await sleep(latencyMs);
    const upstream = http.request(new URL(request.url, target), { method: request.method, headers: request.headers });
    upstream.on('response', async (reply) => {
      response.writeHead(reply.statusCode, reply.headers);
      try {
        for await (const chunk of reply) await carry(response, chunk);
        response.end();
      } catch {
        response.destroy();
      }
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}
