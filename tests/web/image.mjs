// What the browser test looks for in a frame: that it is a real picture, that the HUD sits in
// its anchored places, and how far two frames of the same moment differ.

// The HUD of the main scene in canvas units of its 720 x 1280 reference (y down from the top),
// each box relative to its anchor on the screen's top edge (ax: 0 left, 0.5 centre, 1 right).
const REFERENCE = { width: 720, height: 1280, match: 0.5 };
export const HUD = [
  { name: 'restart key', ax: 0, x: 24, y: 24, w: 88, h: 88, look: 'orange' },
  { name: 'level pill', ax: 0.5, x: -120, y: 28, w: 240, h: 76, look: 'darker' },
  { name: 'coin pill', ax: 1, x: -192, y: 28, w: 168, h: 76, look: 'darker' },
  { name: 'gear', ax: 1, x: -116, y: 116, w: 80, h: 80, look: 'white' },
];

// Canvas units to pixels, as the canvas scaler does: between following the width and the height.
function canvasScale(width, height) {
  const { width: rw, height: rh, match } = REFERENCE;
  return 2 ** ((1 - match) * Math.log2(width / rw) + match * Math.log2(height / rh));
}

// A HUD box in pixels of a width x height frame.
function hudBox(element, width, height) {
  const scale = canvasScale(width, height);
  return {
    x0: element.ax * width + element.x * scale,
    y0: element.y * scale,
    x1: element.ax * width + (element.x + element.w) * scale,
    y1: (element.y + element.h) * scale,
  };
}

// The centre of a HUD element in CSS pixels of a viewport, for touching it.
export function hudCentre(name, viewportWidth, viewportHeight, pixelRatio) {
  const element = HUD.find((e) => e.name === name);
  const box = hudBox(element, viewportWidth * pixelRatio, viewportHeight * pixelRatio);
  return { x: (box.x0 + box.x1) / 2 / pixelRatio, y: (box.y0 + box.y1) / 2 / pixelRatio };
}

// A point given in canvas units from the screen's bottom-left corner (where the QA console
// sits), in CSS pixels of a viewport (y down), for touching it.
export function bottomLeftPoint(x, y, viewportWidth, viewportHeight, pixelRatio) {
  const scale = canvasScale(viewportWidth * pixelRatio, viewportHeight * pixelRatio) / pixelRatio;
  return { x: x * scale, y: viewportHeight - y * scale };
}

// Where the runner is across the frame: the mean x of the dark blue-grey pixels of its status
// plate, which lies on the track below its feet, in the middle band of the frame (below the HUD,
// above the near track). Returns that x and how many pixels there are.
export function runnerColumn(image) {
  let sum = 0;
  let count = 0;
  for (let y = Math.floor(image.height * 0.35); y < Math.floor(image.height * 0.9); y++) {
    for (let x = 0; x < image.width; x++) {
      const i = (y * image.width + x) * 4;
      const [r, g, b] = [image.data[i], image.data[i + 1], image.data[i + 2]];
      if (Math.max(r, g, b) < 100 && b - r >= 8 && b - r <= 50 && Math.min(r, g) >= 25) {
        sum += x;
        count++;
      }
    }
  }
  return { x: count ? sum / count : NaN, count };
}

const luma = (r, g, b) => 0.299 * r + 0.587 * g + 0.114 * b;
const isOrange = (r, g, b) => r >= 170 && r - g >= 80 && r - b >= 120;
const isWhite = (r, g, b) => Math.min(r, g, b) >= 225;

function inside(box, x, y) {
  return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
}

function grow(box, by) {
  return { x0: box.x0 - by, y0: box.y0 - by, x1: box.x1 + by, y1: box.y1 + by };
}

// Statistics of the pixels in a region: the share of orange and of white ones, the median luma.
function regionStats(image, accept) {
  const lumas = [];
  let orange = 0;
  let white = 0;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (!accept(x + 0.5, y + 0.5)) continue;
      const i = (y * image.width + x) * 4;
      const [r, g, b] = [image.data[i], image.data[i + 1], image.data[i + 2]];
      lumas.push(luma(r, g, b));
      if (isOrange(r, g, b)) orange++;
      if (isWhite(r, g, b)) white++;
    }
  }
  lumas.sort((a, b) => a - b);
  const count = lumas.length;
  return { count, orange: orange / count, white: white / count, median: lumas[count >> 1] ?? 0 };
}

// Compares each HUD element's box with the band of sky around it (other HUD boxes left out):
// the restart key is orange where the sky is not, the pills darker than it, the gear whiter.
// Returns one line per element and the list of those that are not where they should be.
export function checkHud(image) {
  const scale = canvasScale(image.width, image.height);
  const boxes = HUD.map((element) => hudBox(element, image.width, image.height));
  const report = [];
  const failures = [];
  HUD.forEach((element, index) => {
    const box = boxes[index];
    const core = grow(box, -0.15 * Math.min(box.x1 - box.x0, box.y1 - box.y0));
    const outer = grow(box, 28 * scale);
    const gap = grow(box, 8 * scale);
    const near = boxes.map((other) => grow(other, 8 * scale));
    const inner = regionStats(image, (x, y) => inside(core, x, y));
    const around = regionStats(image, (x, y) => inside(outer, x, y) && !inside(gap, x, y)
      && !near.some((other, j) => j !== index && inside(other, x, y)));
    let ok;
    let measured;
    if (element.look === 'orange') {
      ok = inner.orange >= 0.4 && around.orange <= 0.1;
      measured = `orange ${pct(inner.orange)} inside, ${pct(around.orange)} around`;
    } else if (element.look === 'darker') {
      ok = inner.median <= around.median - 15 && inner.median <= 0.8 * around.median;
      measured = `median luma ${inner.median.toFixed(0)} inside, ${around.median.toFixed(0)} around`;
    } else {
      ok = inner.white >= 0.15 && inner.white >= around.white + 0.1;
      measured = `white ${pct(inner.white)} inside, ${pct(around.white)} around`;
    }
    const where = `(${box.x0.toFixed(0)},${box.y0.toFixed(0)})-(${box.x1.toFixed(0)},${box.y1.toFixed(0)})`;
    report.push(`${ok ? 'ok ' : 'BAD'} ${element.name} at ${where}: ${measured}`);
    if (!ok) failures.push(element.name);
  });
  return { report, failures };
}

const pct = (share) => `${(100 * share).toFixed(1)}%`;

// The number of distinct RGB colours: a blank or one-colour frame has a handful, a drawn scene thousands.
export function distinctColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.data.length; i += 4) {
    seen.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
  }
  return seen.size;
}

// Pixels whose largest per-channel RGB difference exceeds threshold, and an image that shows them
// in red over a faded copy of the first frame.
export function compareFrames(a, b, threshold, { flipB = false } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`frames differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const diff = new Uint8Array(a.data.length);
  let differing = 0;
  for (let y = 0; y < a.height; y++) {
    const yb = flipB ? a.height - 1 - y : y;
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      const j = (yb * a.width + x) * 4;
      const delta = Math.max(
        Math.abs(a.data[i] - b.data[j]), Math.abs(a.data[i + 1] - b.data[j + 1]), Math.abs(a.data[i + 2] - b.data[j + 2]),
      );
      const grey = luma(a.data[i], a.data[i + 1], a.data[i + 2]) * 0.3 + 150;
      if (delta > threshold) {
        differing++;
        diff.set([255, 0, 0, 255], i);
      } else {
        diff.set([grey, grey, grey, 255], i);
      }
    }
  }
  return { differing, share: differing / (a.width * a.height), diff: { width: a.width, height: a.height, data: diff } };
}
