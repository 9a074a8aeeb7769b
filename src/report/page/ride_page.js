// The ride page's chart: the rides of the page's data block drawn with uPlot. Drag across the
// chart to zoom into a time range, double-click to see the whole ride again; the legend shows the
// time under the cursor and every channel of every ride at that moment, and a click on an entry
// hides or shows it. The lead ride's airtime is shaded, every ride's peaks are marked with their
// value and time (a label that would cover another is left out), and the limit lines are drawn
// in their colours.
//
// The data lists the channels (key, legend name, scale) and labels the axes; it holds each ride's
// samples (or their reduction) on its own clock in milliseconds under each channel's key, a null
// for a reading that is not a number, and the moment at which the ride lines up with the others.
// The chart's time is the lead ride's own clock, in seconds.
"use strict";

(function () {
  const data = JSON.parse(document.getElementById("ride-data").textContent);
  const channels = data.channels;
  const lead = data.rides[0];
  const several = data.rides.length > 1;

  // Seconds on the chart for a time of `ride`'s clock.
  const chartTime = (ride, ms) => (ms + lead.align_ms - ride.align_ms) / 1000;
  const secondsText = (s) => s.toFixed(3) + " s";
  const numberOrNull = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);

  // One table per ride for uPlot.join: its times, then its channels. A reading that is not a
  // number stays null, which uPlot draws as a gap.
  const tables = data.rides.map((ride) => [
    ride.time_ms.map((ms) => chartTime(ride, ms)),
    ...channels.map((c) => ride[c.key].map(numberOrNull)),
  ]);
  const joined = uPlot.join(tables);
  const times = joined[0];

  // For every ride, the joined index of its sample whose reading holds at each joined index (a
  // reading lasts until the ride's next sample), -1 before its first sample; and its last time.
  const held = data.rides.map((ride, r) => {
    const own = joined[1 + r * channels.length];
    const index = new Int32Array(times.length);
    let last = -1;
    for (let i = 0; i < times.length; i++) {
      if (own[i] !== undefined) last = i;
      index[i] = last;
    }
    return index;
  });
  // A ride's times may go backwards now and then: its last moment is its largest time.
  const lastTime = tables.map((t) => t[0].reduce((top, x) => (x > top ? x : top), -Infinity));

  function readingAt(u, seriesIdx, idx) {
    if (idx == null) return "--";
    const r = Math.floor((seriesIdx - 1) / channels.length);
    const at = held[r][idx];
    if (at < 0 || times[idx] > lastTime[r]) return "--";
    const v = u.data[seriesIdx][at];
    return v === null || v === undefined ? "not a number" : String(v);
  }

  const series = [{ label: "time", value: (u, v) => (v == null ? "--" : secondsText(v)) }];
  data.rides.forEach((ride) => {
    channels.forEach((c, k) => {
      series.push({
        label: several ? c.name + " \u2013 " + ride.name : c.name,
        scale: c.scale,
        stroke: ride.colors[k],
        width: 1.25,
        spanGaps: false,
        points: { show: false },
        value: (u, v, seriesIdx, idx) => readingAt(u, seriesIdx, idx),
      });
    });
  });

  // The G scale takes in the limit lines, so that each shows where it lies against the ride.
  const limitValues = data.limits.map((l) => l.value);
  function gRange(u, min, max) {
    const lo = Math.min(min ?? 0, ...limitValues);
    const hi = Math.max(max ?? 1, ...limitValues);
    const pad = (hi - lo) * 0.05 || 1;
    return [lo - pad, hi + pad];
  }
  function speedRange(u, min, max) {
    const lo = Math.min(min ?? 0, 0);
    const hi = Math.max(max ?? 1, lo + 1);
    return [lo, hi + (hi - lo) * 0.05];
  }

  const px = () => uPlot.pxRatio;

  // The lead ride's airtime is shaded while the series it is read from is shown.
  const airtimeSeries = 1 + channels.findIndex((c) => c.key === data.airtime_channel);
  function shadeAirtime(u) {
    if (!u.series[airtimeSeries].show || !lead.airtime.length) return;
    const { ctx } = u;
    const { top, height } = u.bbox;
    ctx.save();
    ctx.fillStyle = data.airtime_shade;
    for (const [from, to] of lead.airtime) {
      const x0 = u.valToPos(chartTime(lead, from), "x", true);
      const x1 = u.valToPos(chartTime(lead, to), "x", true);
      const left = Math.max(x0, u.bbox.left);
      const right = Math.min(x1, u.bbox.left + u.bbox.width);
      if (right > left) ctx.fillRect(left, top, Math.max(right - left, px()), height);
    }
    ctx.restore();
  }

  function drawLimits(u) {
    const { ctx } = u;
    const { left, width } = u.bbox;
    ctx.save();
    ctx.lineWidth = px();
    for (const limit of data.limits) {
      const y = Math.round(u.valToPos(limit.value, "g", true)) + 0.5;
      ctx.strokeStyle = limit.color;
      ctx.beginPath();
      ctx.moveTo(left, y);
      ctx.lineTo(left + width, y);
      ctx.stroke();
    }
    ctx.restore();
  }

  // Every shown series' peaks get a marker; a label that would cover one already placed is left
  // out, and the lead ride's are placed first.
  function drawPeaks(u) {
    const { ctx } = u;
    const box = u.bbox;
    const size = 4 * px();
    const placed = [];
    const overlaps = (a) =>
      placed.some((b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h);
    ctx.save();
    ctx.font = 11 * px() + "px DejaVu Sans, Arial, sans-serif";
    ctx.textBaseline = "middle";
    ctx.lineWidth = px();
    data.rides.forEach((ride, r) => {
      for (const peak of ride.peaks) {
        const s = u.series[1 + r * channels.length + peak.channel];
        if (!s.show) continue;
        const t = chartTime(ride, peak.time_ms);
        if (t < u.scales.x.min || t > u.scales.x.max) continue;
        const x = u.valToPos(t, "x", true);
        const y = u.valToPos(peak.value, s.scale, true);
        if (y < box.top || y > box.top + box.height) continue;
        ctx.fillStyle = ride.colors[peak.channel];
        ctx.strokeStyle = "#000";
        ctx.beginPath();
        ctx.moveTo(x, y - size);
        ctx.lineTo(x + size, y);
        ctx.lineTo(x, y + size);
        ctx.lineTo(x - size, y);
        ctx.closePath();
        ctx.fill();
        ctx.stroke();
        const w = ctx.measureText(peak.text).width;
        const onRight = x + size * 2 + w < box.left + box.width;
        const ty = Math.min(Math.max(y + (peak.upward ? -1 : 1) * 3 * size, box.top + 6 * px()),
                            box.top + box.height - 6 * px());
        const label = { x: onRight ? x + size * 1.5 : x - size * 1.5 - w, y: ty - 7 * px(),
                        w: w + 2 * px(), h: 14 * px() };
        if (overlaps(label)) continue;
        placed.push(label);
        ctx.fillStyle = "rgba(255,255,255,0.8)";
        ctx.fillRect(label.x - px(), label.y, label.w, label.h);
        ctx.fillStyle = "#222";
        ctx.fillText(peak.text, label.x, ty);
      }
    });
    ctx.restore();
  }

  // The time span shown, in words beside the chart.
  const spanText = document.getElementById("span");
  function showSpan(u) {
    if (u.scales.x.min == null) return;
    spanText.textContent =
      "Shown: " + secondsText(u.scales.x.min) + " to " + secondsText(u.scales.x.max) + ".";
  }

  const holder = document.getElementById("chart");
  function chartSize() {
    const width = Math.max(320, Math.floor(holder.clientWidth || 800));
    return { width, height: Math.round(Math.min(Math.max(width * 0.42, 300), 620)) };
  }

  const options = {
    ...chartSize(),
    series,
    scales: {
      x: { time: false },
      g: { range: gRange },
      speed: { range: speedRange },
    },
    axes: [
      { scale: "x", label: "time (s)" },
      { scale: "g", label: data.axis_labels.g },
      { scale: "speed", side: 1, label: data.axis_labels.speed, grid: { show: false } },
    ],
    cursor: { drag: { x: true, y: false, setScale: true } },
    legend: { live: true },
    hooks: {
      drawClear: [shadeAirtime],
      draw: [drawLimits, drawPeaks],
      setScale: [(u, key) => key === "x" && showSpan(u)],
      ready: [showSpan, () => performance.mark("chart-ready")],
    },
  };

  const chart = new uPlot(options, joined, holder);
  window.addEventListener("resize", () => chart.setSize(chartSize()));
  // For a look from the browser's console.
  window.ridePage = { chart, data };
})();
