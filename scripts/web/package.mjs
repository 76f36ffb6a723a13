#!/usr/bin/env node
// Finishes the browser build's folder after the link (run by CMake, and by the browser test on
// a copy): writes element-run.html from app/web's with the sizes of the game's files, the
// service worker sw.js with the size and SHA-256 of every file of the build and a version
// derived from them, and beside each file that compresses a .gz and a .br copy for the server.
//
//   node scripts/web/package.mjs PAGE_DIR BUILD_DIR     (PAGE_DIR: app/web)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

// The files of one build, in the order the page needs them; sw.js stores all of them.
export const PAGE_FILES = ['element-run.html', 'element-run.js', 'element-run.wasm', 'element-run.data',
  'manifest.webmanifest', 'element-run-64.png', 'element-run-128.png', 'element-run-256.png'];
const GAME_FILES = ['element-run.js', 'element-run.wasm', 'element-run.data'];
// PNG is compressed already.
const COMPRESSED_TYPES = ['.html', '.js', '.wasm', '.data', '.webmanifest'];
const SIZES_MARK = '/*@sizes*/{}';

const gzip = promisify(zlib.gzip);
const brotli = promisify(zlib.brotliCompress);

async function writeCompressed(file) {
  const bytes = fs.readFileSync(file);
  const [gz, br] = await Promise.all([
    gzip(bytes, { level: 9 }),
    brotli(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  ]);
  fs.writeFileSync(`${file}.gz`, gz);
  fs.writeFileSync(`${file}.br`, br);
}

export async function packagePage(pageDir, buildDir) {
  const at = (name) => path.join(buildDir, name);
  const sizes = Object.fromEntries(GAME_FILES.map((name) => [name, fs.statSync(at(name)).size]));
  const page = fs.readFileSync(path.join(pageDir, 'element-run.html'), 'utf8');
  if (!page.includes(SIZES_MARK)) throw new Error(`${pageDir}/element-run.html has no ${SIZES_MARK} to fill in`);
  fs.writeFileSync(at('element-run.html'), page.replace(SIZES_MARK, JSON.stringify(sizes)));

  const files = {};
  for (const name of PAGE_FILES) {
    const bytes = fs.readFileSync(at(name));
    files[name] = { size: bytes.length, sha256: crypto.createHash('sha256').update(bytes).digest('hex') };
  }
  const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const worker = fs.readFileSync(path.join(pageDir, 'service-worker.js'), 'utf8');
  fs.writeFileSync(at('sw.js'), `const BUILD = ${JSON.stringify({ version, files })};\n${worker}`);

  const compressed = [...PAGE_FILES, 'sw.js'].filter((name) => COMPRESSED_TYPES.includes(path.extname(name)));
  await Promise.all(compressed.map((name) => writeCompressed(at(name))));
  return { version, files };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [pageDir, buildDir] = process.argv.slice(2);
  if (!pageDir || !buildDir) {
    console.error('usage: node scripts/web/package.mjs PAGE_DIR BUILD_DIR');
    process.exit(2);
  }
  packagePage(pageDir, buildDir).then(({ version }) => {
    console.log(`web: packaged ${buildDir} (build ${version}, service worker sw.js, .gz and .br copies)`);
  }, (error) => {
    console.error(`web: packaging ${buildDir} failed: ${error.message}`);
    process.exit(1);
  });
}
