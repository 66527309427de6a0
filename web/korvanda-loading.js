// SPDX-License-Identifier: LGPL-3.0-or-later
// Loading: fetches the program's WebAssembly and its data package with a
// progress bar, checks each against the build's size and SHA-256, fetches a
// damaged copy once more from the network, says when the network is slow or
// the connection dropped (with Retry), and starts the program's script once
// both are here. Failures are said in words a learner can act on.
import { digestHex } from './korvanda-sha256.js';

const SLOW_MS = 5000;

// A failure in words, from the page's texts (korvanda-texts.js).
export function failureText(texts, kind, file) {
  const say = texts.failures[kind] || texts.failures.internal;
  return say(file);
}

const RETRYABLE = ['unreachable', 'dropped', 'damaged-offline'];

class Problem extends Error {
  constructor(kind, file) {
    super(`${file}: ${kind}`);
    this.kind = kind;
    this.file = file;
  }
}

export class Loader {
  constructor({ build, state, telemetry, elements, texts, onFailure, onRetry }) {
    this.onRetry = onRetry;
    this.texts = texts;
    this.build = build;
    this.state = state;
    this.telemetry = telemetry;
    this.status = elements.status;
    this.progress = elements.progress;
    this.retry = elements.retry;
    this.onFailure = onFailure;
    this.received = {};
    this.lastByteMs = 0;
    this.attempt = 0;
    this.retry.addEventListener('click', () => this.again());
  }

  // Loads the two files, then runs the program's script with them.
  start(module) {
    this.module = module;
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return this.fail(new Problem('webassembly'));
    }
    if (!this.build) return this.fail(new Problem('missing', 'korvanda-build.js'));
    const attempt = ++this.attempt;
    this.received = { 'korvanda.wasm': 0, 'korvanda.data': 0 };
    this.showProgress();
    this.watchForSilence(attempt);
    // Compiled as it streams in, and used once its bytes are checked.
    const wasm = this.load('korvanda.wasm', attempt).then(async (bytes) => (await this.streamed) ||
      WebAssembly.compile(bytes).catch(() => {
        throw new Problem('damaged', 'korvanda.wasm');
      }));
    const data = this.load('korvanda.data', attempt);
    Promise.all([data, wasm]).then(([dataBytes, compiled]) => {
      if (attempt === this.attempt) this.runProgram(dataBytes, compiled);
    }, (problem) => {
      if (attempt === this.attempt) this.fail(problem);
    });
  }

  again() {
    this.retry.hidden = true;
    this.status.className = '';
    this.status.textContent = this.texts.loading;
    this.state.failure = null;
    this.state.phase = 'loading';
    if (this.scriptAdded) {
      window.location.reload();
      return;
    }
    this.onRetry();
    this.start(this.module);
  }

  fail(problem) {
    const kind = problem && problem.kind ? problem.kind : 'internal';
    const file = problem && problem.file ? problem.file : null;
    if (this.state.failure || this.state.phase === 'ended') return;
    if (!(problem instanceof Problem)) console.error(problem);
    this.state.failure = { kind, file };
    this.state.phase = 'failed';
    this.progress.hidden = true;
    this.status.textContent = failureText(this.texts, kind, file);
    this.status.className = 'failure';
    this.retry.hidden = !RETRYABLE.includes(kind);
    this.onFailure();
  }

  showProgress() {
    if (this.state.failure) return;
    const total = this.build.files['korvanda.wasm'].size + this.build.files['korvanda.data'].size;
    const got = this.received['korvanda.wasm'] + this.received['korvanda.data'];
    const percent = Math.min(100, Math.floor((100 * got) / total));
    this.progress.hidden = false;
    this.progress.value = percent;
    this.telemetry.loadedPercent = percent;
    if (!this.slow) {
      this.status.textContent = this.texts.progress(percent, Math.round(got / 1024), Math.round(total / 1024));
    }
  }

  // Five seconds without a byte: the page says the network is slow.
  watchForSilence(attempt) {
    this.lastByteMs = Date.now();
    this.slow = false;
    const check = () => {
      if (attempt !== this.attempt || this.state.phase !== 'loading' || this.state.failure) return;
      if (this.scriptAdded) return;
      if (Date.now() - this.lastByteMs >= SLOW_MS) {
        this.slow = true;
        this.telemetry.slow = true;
        this.status.textContent = this.texts.slow(SLOW_MS / 1000, this.progress.value);
      }
      setTimeout(check, 1000);
    };
    setTimeout(check, 1000);
  }

  // The file's bytes once they are the build's own: a copy that is not
  // (a damaged cache, a half-copied site) is fetched once more past every
  // cache, and only then called damaged.
  async load(name, attempt) {
    let bytes = await this.fetchBytes(name, attempt, 'default');
    if (await this.isBuilds(name, bytes)) return bytes;
    this.received[name] = 0;
    try {
      bytes = await this.fetchBytes(name, attempt, 'reload');
    } catch (problem) {
      throw problem.kind === 'unreachable' || problem.kind === 'dropped' ? new Problem('damaged-offline', name) : problem;
    }
    if (await this.isBuilds(name, bytes)) return bytes;
    throw new Problem('damaged', name);
  }

  async isBuilds(name, bytes) {
    const expected = this.build.files[name];
    if (bytes.byteLength !== expected.size) return false;
    return (await digestHex(bytes)) === expected.sha256;
  }

  async fetchBytes(name, attempt, cache) {
    let response;
    try {
      response = await fetch(name, { cache });
    } catch {
      throw new Problem('unreachable', name);
    }
    // The offline copy's worker: its copy is damaged and the network is not there.
    if (response.headers.get('X-Korvanda-Damaged')) throw new Problem('damaged-offline', name);
    if (!response.ok) throw new Problem(response.status === 404 ? 'missing' : 'unreachable', name);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      this.received[name] = whole.byteLength;
      this.showProgress();
      return new Uint8Array(whole);
    }
    let body = response.body;
    if (name === 'korvanda.wasm') {
      this.streamed = null;
      if (typeof WebAssembly.compileStreaming === 'function' && body.tee) {
        const [compiling, counted] = body.tee();
        body = counted;
        this.streamed = WebAssembly.compileStreaming(new Response(compiling,
          { headers: { 'Content-Type': 'application/wasm' } })).catch(() => null);
      }
    }
    const reader = body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch {
        throw new Problem('dropped', name);
      }
      if (part.done) break;
      if (attempt !== this.attempt) throw new Problem('superseded', name);
      chunks.push(part.value);
      length += part.value.length;
      this.lastByteMs = Date.now();
      this.received[name] = length;
      this.showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The program's script runs with the data package in hand and the
  // compiled WebAssembly, both checked.
  runProgram(data, compiled) {
    const module = this.module;
    module.getPreloadedPackage = () => data.buffer;
    module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), () => {
        this.fail(new Problem('damaged', 'korvanda.wasm'));
      });
      return {};
    };
    // A script that does not parse is damaged.
    window.addEventListener('error', (event) => {
      if (this.state.phase === 'loading' && /korvanda\.js$/.test(event.filename || '')) {
        this.fail(new Problem('damaged', 'korvanda.js'));
      }
    });
    this.status.textContent = this.texts.starting;
    this.progress.value = 100;
    this.scriptAdded = true;
    const script = document.createElement('script');
    script.src = 'korvanda.js';
    script.onerror = () => {
      fetch('korvanda.js', { method: 'HEAD' }).then((response) => {
        this.fail(new Problem(response.status === 404 ? 'missing' : 'unreachable', 'korvanda.js'));
      }, () => this.fail(new Problem('unreachable', 'korvanda.js')));
    };
    document.body.appendChild(script);
  }
}
