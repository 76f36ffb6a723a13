// Headless Chromium driven over the DevTools protocol on --remote-debugging-pipe: fd 3 carries
// commands to the browser, fd 4 its replies and events, each message JSON ended by a NUL byte.
// No npm package and no network: the browser is Debian's, the page comes from 127.0.0.1.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const COMMAND_TIMEOUT_MS = 30_000;
const STDERR_LINES_KEPT = 40;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Browser {
  static async launch(executable) {
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'er-web-profile-'));
    const args = [
      '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--mute-audio', `--user-data-dir=${userDataDir}`, '--remote-debugging-pipe',
    ];
    // Chromium's sandbox refuses to start as root; as any other user it stays on.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, userDataDir);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', (error) => reject(new Error(`cannot start ${executable}: ${error.message}`)));
    });
    const { product } = await browser.send('Browser.getVersion');
    browser.product = product;
    return browser;
  }

  constructor(child, userDataDir) {
    this.child = child;
    this.userDataDir = userDataDir;
    this.nextId = 1;
    this.pending = new Map();
    this.sessions = new Map();
    this.stderrTail = [];
    this.exited = null;
    let incoming = Buffer.alloc(0);
    child.stdio[4].on('data', (data) => {
      incoming = Buffer.concat([incoming, data]);
      let end;
      while ((end = incoming.indexOf(0)) >= 0) {
        const message = JSON.parse(incoming.subarray(0, end).toString('utf8'));
        incoming = incoming.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => {
      this.stderrTail.push(...text.split('\n').filter(Boolean));
      this.stderrTail.splice(0, Math.max(0, this.stderrTail.length - STDERR_LINES_KEPT));
    });
    child.on('exit', (code, signal) => {
      this.exited = signal ? `signal ${signal}` : `code ${code}`;
      for (const { reject, method } of this.pending.values()) {
        reject(new Error(`the browser exited (${this.exited}) during ${method}`));
      }
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      clearTimeout(waiting.timer);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
    } else if (message.sessionId) {
      this.sessions.get(message.sessionId)?.event(message.method, message.params);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`the browser has exited (${this.exited})`));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no reply from the browser in ${COMMAND_TIMEOUT_MS / 1000} s`));
      }, COMMAND_TIMEOUT_MS);
      this.pending.set(id, { resolve, reject, method, timer });
      this.child.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  // A fresh browser context has its own storage (IndexedDB included), like a new profile.
  async newContext() {
    const { browserContextId } = await this.send('Target.createBrowserContext', { disposeOnDetach: true });
    return browserContextId;
  }

  async newPage(browserContextId = undefined) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.sessions.set(sessionId, page);
    await Promise.all([
      page.send('Runtime.enable'), page.send('Page.enable'), page.send('Log.enable'),
    ]);
    return page;
  }

  async close() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.userDataDir, { recursive: true, force: true });
  }
}

function remoteValueText(value) {
  if (value.type === 'string') return value.value;
  if (value.value !== undefined) return String(value.value);
  return value.description ?? value.type;
}

// One tab: its console (game output), its page errors and a few helpers to drive it.
export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.lines = [];
    this.listeners = new Set();
    this.fingers = [];  // the touch points down, as last given to touch()
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  event(method, params) {
    if (method === 'Runtime.consoleAPICalled') {
      this.addLine(params.type, params.args.map(remoteValueText).join(' '));
    } else if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      this.addLine('exception', details.exception?.description ?? details.text);
    } else if (method === 'Log.entryAdded') {
      const { level, text, url } = params.entry;
      this.addLine(`browser-${level}`, url ? `${text} (${url})` : text);
    }
  }

  addLine(kind, text) {
    for (const part of text.split('\n')) this.lines.push({ kind, text: part });
    for (const listener of this.listeners) listener();
  }

  tail(count = 25) {
    return this.lines.slice(-count).map(({ kind, text }) => `    [${kind}] ${text}`).join('\n');
  }

  // Index of the first line at or after `from` that matches, or -1.
  findLine(pattern, from = 0) {
    for (let i = from; i < this.lines.length; i++) if (pattern.test(this.lines[i].text)) return i;
    return -1;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`page script failed: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  async navigate(url) {
    this.lines = [];
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
  }

  // The text of the page's #error element while it is shown, else null.
  visibleError() {
    return this.evaluate(`(() => {
      const element = document.getElementById('error');
      if (!element) return null;
      const style = getComputedStyle(element);
      const text = element.textContent.trim();
      return style.display !== 'none' && style.visibility !== 'hidden' && text ? text : null;
    })()`);
  }

  // Game frames run so far; -1 until the module is there and its WebAssembly is instantiated
  // (before that emscripten's export wrappers throw).
  frameCount() {
    return this.evaluate(`(() => {
      try {
        return Module._er_frame_count();
      } catch {
        return -1;
      }
    })()`);
  }

  // Waits until `check` returns a value other than undefined/false; it is asked after every
  // console line and every half second. Fails early when the game aborts or shows its error box.
  async waitFor(what, timeoutMs, check) {
    const deadline = Date.now() + timeoutMs;
    let wake = () => {};
    const listener = () => wake();
    this.listeners.add(listener);
    try {
      let lastErrorCheck = 0;
      for (;;) {
        const value = await check();
        if (value !== undefined && value !== false) return value;
        const stopped = this.lines.find(({ kind, text }) => kind === 'exception' || /^Aborted\(/.test(text));
        if (stopped) throw new Error(`the game stopped while waiting for ${what}: ${stopped.text}`);
        if (Date.now() - lastErrorCheck > 2000) {
          lastErrorCheck = Date.now();
          const shown = await this.visibleError();
          if (shown) throw new Error(`the page shows an error while waiting for ${what}: ${shown}`);
        }
        if (Date.now() > deadline) throw new Error(`timed out after ${Math.round(timeoutMs / 1000)} s waiting for ${what}`);
        await new Promise((resolve) => {
          wake = resolve;
          setTimeout(resolve, 500);
        });
      }
    } finally {
      this.listeners.delete(listener);
    }
  }

  async waitForLine(pattern, timeoutMs, from = 0) {
    const index = await this.waitFor(`console line ${pattern}`, timeoutMs, () => {
      const found = this.findLine(pattern, from);
      return found >= 0 ? found : undefined;
    });
    return { index, text: this.lines[index].text };
  }

  async waitForFrames(count, timeoutMs) {
    const start = await this.frameCount();
    return this.waitFor(`${count} more game frames`, timeoutMs, async () => {
      const now = await this.frameCount();
      return now >= start + count ? now : undefined;
    });
  }

  async emulatePhone({ width, height, scale, landscape = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: scale, mobile: true,
      screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // A finger down at (x, y) in CSS pixels, held a moment so the game sees press and release
  // in different frames, then lifted.
  async tap(x, y, holdMs = 150) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(holdMs);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // Touch points down now (each {x, y, id} in CSS pixels); fingers left out are lifted, an
  // empty list lifts them all. Chromium's touchMove moves the points it lists and presses new
  // ones but lifts none; a touchEnd lifts the points it lists where they are (all of them when
  // it lists none).
  async touch(points) {
    const lifted = this.fingers.filter((down) => !points.some((p) => p.id === down.id));
    if (lifted.length) {
      await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: points.length ? lifted : [] });
    }
    if (points.length) {
      const type = this.fingers.length > lifted.length ? 'touchMove' : 'touchStart';
      await this.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    }
    this.fingers = points.map((p) => ({ ...p }));
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // Reads a file of the page's emscripten file system.
  async readFile(filePath) {
    const base64 = await this.evaluate(`(() => {
      const bytes = Module.FS.readFile(${JSON.stringify(filePath)});
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    })()`);
    return Buffer.from(base64, 'base64');
  }

  close() {
    return this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
  }
}
