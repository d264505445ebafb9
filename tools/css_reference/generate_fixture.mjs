// Writes tests/data/css/css_colours.tsv: what colorjs.io, the CSS Color 4 reference library kept
// by the standard's editors (from the npm registry), gives for the CSS notations, so that the
// tests compare against it with no Node and no network.
//
//   mkdir -p /tmp/cssref && (cd /tmp/cssref && npm install colorjs.io)
//   node tools/css_reference/generate_fixture.mjs /tmp/cssref > tests/data/css/css_colours.tsv
//
// Lines, tab-separated:
//   print  RRGGBB  notation  code     the reference's coordinates of the 8-bit colour, written at
//                                     the precision the notation uses (modern syntax, trailing
//                                     zeros dropped, hue 0 where the chroma or saturation is 0)
//   read   text    RRGGBB    excess   the reference's reading of an opaque CSS colour, gamut-mapped
//                                     into sRGB by CSS Color 4's method; excess is how far its
//                                     farthest sRGB channel lies outside 0-1
//   alpha  text                       a colour the reference reads with an alpha other than 1
//   bad    text    verdict            a text CSS does not take as a colour ("refused" when the
//                                     reference refuses it too, "lenient" when it reads it)
//   name   name    RRGGBB             every named colour the reference knows
import path from "node:path";
import { pathToFileURL } from "node:url";

const folder = process.argv[2] ?? "/tmp/cssref";
const { default: Color } = await import(
    pathToFileURL(path.join(folder, "node_modules/colorjs.io/dist/color.js")).href);

// Digits after the point of each notation's three numbers, the scale each is written at and
// its suffix; the same choice the colour engine makes.
const notations = {
    hsl: { space: "hsl", decimals: [1, 1, 1], scale: [1, 1, 1], suffix: ["", "%", "%"], hue: 0, chroma: 1 },
    hwb: { space: "hwb", decimals: [1, 1, 1], scale: [1, 1, 1], suffix: ["", "%", "%"], hue: 0 },
    lab: { space: "lab", decimals: [2, 2, 2], scale: [1, 1, 1], suffix: ["", "", ""] },
    lch: { space: "lch", decimals: [2, 2, 2], scale: [1, 1, 1], suffix: ["", "", ""], hue: 2, chroma: 1 },
    oklab: { space: "oklab", decimals: [2, 5, 5], scale: [100, 1, 1], suffix: ["%", "", ""] },
    oklch: { space: "oklch", decimals: [2, 5, 2], scale: [100, 1, 1], suffix: ["%", "", ""], hue: 2, chroma: 1 },
};

function fixed(value, decimals) {
    let text = value.toFixed(decimals);
    if (decimals > 0) {
        text = text.replace(/0+$/, "").replace(/\.$/, "");
    }
    return text === "-0" ? "0" : text;
}

function hex(rgb) {
    return rgb.map(c => c.toString(16).padStart(2, "0")).join("");
}

function bytes(color) {
    return color.coords.map(c => Math.round(Math.min(Math.max(c, 0), 1) * 255));
}

function code(name, rgb) {
    const n = notations[name];
    const coords = new Color("srgb", rgb.map(c => c / 255)).to(n.space).coords;
    const texts = coords.map((c, i) => fixed((Number.isNaN(c) || c === null ? 0 : c) * n.scale[i], n.decimals[i]));
    if (n.hue !== undefined) {
        // A grey's hue means nothing: the reference gives none (NaN) or any angle.
        const grey = name === "hwb" ? rgb[0] === rgb[1] && rgb[1] === rgb[2] : texts[n.chroma] === "0";
        if (grey) {
            texts[n.hue] = "0";
        }
    }
    return `${name}(${texts.map((t, i) => t + n.suffix[i]).join(" ")})`;
}

const out = [];

// ---- printing ----
const colours = [
    [0, 0, 0], [255, 255, 255], [1, 1, 1], [128, 128, 128], [119, 119, 119], [254, 254, 254],
    [255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 255, 0], [0, 255, 255], [255, 0, 255],
    [255, 0, 1], [255, 1, 0], [255, 0, 2], [254, 0, 255], [1, 0, 0], [0, 0, 1], [0, 1, 0],
    [2, 1, 0], [1, 0, 1], [255, 255, 254], [254, 255, 255], [255, 254, 255], [200, 100, 50],
    [255, 128, 0], [102, 51, 153], [51, 102, 153], [6, 254, 255], [2, 252, 6], [10, 254, 246],
    [128, 128, 129], [127, 128, 128],
];
let seed = 20261214;
function next() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed >> 16;
}
for (let i = 0; i < 200; ++i) {
    colours.push([next() & 255, next() & 255, next() & 255]);
}
for (const rgb of colours) {
    for (const name of Object.keys(notations)) {
        const text = code(name, rgb);
        // The reference reading the code back must land on the same 8-bit colour.
        const back = bytes(new Color(text).to("srgb"));
        if (hex(back) !== hex(rgb)) {
            throw new Error(`${text} reads back as #${hex(back)}, not #${hex(rgb)}`);
        }
        out.push(["print", hex(rgb), name, text]);
    }
}

// ---- reading ----
const reads = [
    // names and hex, any case
    "rebeccapurple", "RebeccaPurple", "ORANGE", "  teal  ", "#abc", "#ABC", "#c86432", "#C86432",
    "#aBcDeF", "#abcf", "#abcdefff", "#ABCDEFFF",
    // rgb: modern, legacy, percentages, fractions, rgba, units of case
    "rgb(200 100 50)", "RGB(200 100 50)", "rgb(200,100,50)", "rgb( 200 , 100 , 50 )",
    "rgba(200, 100, 50)", "rgba(200 100 50)", "rgb(200, 100, 50, 1)", "rgb(200 100 50 / 1)",
    "rgb(200 100 50 / 100%)", "rgba(200,100,50,100%)", "rgb(78.43% 39.22% 19.61%)",
    "rgb(78.43%, 39.22%, 19.61%)", "rgb(10% 20 30)", "rgb(127.5 0 0)", "rgb(127.4 0.6 254.5)",
    "rgb(none 128 none)", "rgb(+1e2 .5e1 0.5)", "rgb(2e0 3E0 4)",
    // hsl: modern and legacy, angles, numbers for the percentages, hues around the circle
    "hsl(20 60% 49.02%)", "hsl(20, 60%, 49.02%)", "hsla(20, 60%, 49.02%, 1)", "hsl(20 60 49.02)",
    "hsl(20deg 60% 49%)", "hsl(0.3491rad 60% 49%)", "hsl(22.22grad 60% 49%)",
    "hsl(0.0556turn 60% 49%)", "hsl(380 60% 49%)", "hsl(-340 60% 49%)",
    "hsl(720 100% 50%)", "hsl(359.9 100% 50%)", "hsl(0.1 100% 50%)", "hsl(none 0% 50%)",
    "hsl(120 100% 25%)", "hsl(240 100% 50% / 1)", "hsla(240deg, 100%, 50%, 100%)",
    // hwb
    "hwb(20 19.61% 21.57%)", "hwb(20 19.61 21.57)", "hwb(90 0% 0%)", "hwb(0 60% 60%)",
    "hwb(200 30% 80%)", "hwb(none 100% 0%)", "hwb(180 0% 100%)",
    // lab, lch
    "lab(54.22 38.2 46.25)", "lab(54.22% 30.56% 37%)", "lab(0 0 0)", "lab(100 0 0)",
    "lab(50 0 0)", "lch(54.22 59.98 50.45)", "lch(54.22 39.99% 50.45deg)", "lch(50 0 0)",
    "lch(29.57 131.2 301.37)", "LCH(70 20 none)",
    // oklab, oklch
    "oklab(61.38% 0.10045 0.10074)", "oklab(0.6138 0.10045 0.10074)",
    "oklab(61.38% 25.11% 25.19%)", "oklch(61.38% 0.14226 45.08)", "oklch(0.6138 0.14226 45.08)",
    "oklch(61.38% 35.57% 45.08deg)", "oklch(62.8% 0.25768 29.23)", "oklch(100% 0 0)",
    "oklch(0% 0 0)", "oklch(50% 0 none)", "OKLCH(0.5 0.1 0.5turn)",
    // outside sRGB: gamut-mapped
    "oklch(70% 0.4 30)", "oklch(60% 0.3 145)", "oklch(50% 0.37 264)", "oklch(90% 0.2 100)",
    "oklch(20% 0.2 300)", "oklch(99% 0.1 200)", "oklch(5% 0.1 30)", "oklab(0.7 0.3 0.1)",
    "lab(50 100 0)", "lab(90 -60 90)", "lch(50 130 180)", "lch(95 100 60)", "lab(20 0 -90)",
];
for (const text of reads) {
    const color = new Color(text);
    if (color.alpha !== 1) {
        throw new Error(`${text} has alpha ${color.alpha}`);
    }
    const srgb = color.to("srgb");
    const excess = Math.max(0, ...srgb.coords.map(c => Math.max(-c, c - 1)));
    const shown = srgb.inGamut() ? srgb : srgb.toGamut({ method: "css", space: "srgb" });
    out.push(["read", text, hex(bytes(shown)), excess.toFixed(6)]);
}

const translucent = [
    "rgb(0 0 0 / 0.5)", "rgb(0 0 0 / 50%)", "rgba(1, 2, 3, 0)", "rgb(1 2 3 / 0.99)",
    "hsl(20 60% 49% / .5)", "hsla(20, 60%, 49%, 0.1)", "hwb(20 10% 10% / 0)",
    "lab(50 10 10 / 0.5)", "lch(50 10 10 / 10%)", "oklab(0.5 0.1 0.1 / 0.5)",
    "oklch(50% 0.1 10 / 0.25)", "#abcd", "#aabbcc80", "#AABBCC00", "transparent", "TRANSPARENT",
    "rgb(0 0 0 / none)",
];
for (const text of translucent) {
    const color = new Color(text);
    if (!(color.alpha < 1)) {
        throw new Error(`${text} is opaque`);
    }
    out.push(["alpha", text]);
}

const bad = [
    "", "   ", "#", "#ab", "#abcde", "#abcdefa", "#abcdefabc", "#ggg", "#12345g", "notacolour",
    "oranje", "currentcolor", "rgb", "rgb()", "rgb(1 2)", "rgb(1 2 3 4)", "rgb(1, 2 3)",
    "rgb(1 2, 3)", "rgb(1,2)", "rgb(1,2,3,)", "rgb(1, 2, 3, 4, 5)", "rgb(1 2 3 /)",
    "rgb(1 2 3 / 1 / 1)", "rgb(10%, 20, 30)", "rgb(none, 0, 0)", "rgb(1 2 3", "rgb 1 2 3",
    "rgb (1 2 3)", "rgb(1 2 3) x", "rgb(a b c)", "rgb(1px 2 3)", "rgb(1deg 2 3)", "rgb(1..2 0 0)",
    "rgb(1e 0 0)", "rgb(- 0 0)", "rgb(1% 2% 3%%)", "hsl(20% 60% 49%)", "hsl(20, 60, 49)",
    "hsl(20 60% 49% 1)", "hwb(20, 10%, 10%)", "lab(50, 10, 10)", "lch(50 10 10%deg)",
    "oklch(50% 0.1 10%)", "oklch(50% 0.1deg 10)", "rgb(1 2 3)(",
    "cmyk(0 0 0 0)", "rgbx(1 2 3)", "rgb(1e999 0 0)", "red blue", "red,", "#abc def",
];
for (const text of bad) {
    let verdict = "refused";
    try {
        new Color(text);
        verdict = "lenient";
    } catch {
        // refused, as CSS does
    }
    out.push(["bad", text, verdict]);
}

// ---- the named colours ----
const keywords = (await import(pathToFileURL(path.join(folder,
    "node_modules/colorjs.io/src/keywords.js")).href)).default;
for (const name of Object.keys(keywords).sort()) {
    const rgb = keywords[name].map(c => Math.round(c * 255));
    out.push(["name", name, hex(rgb)]);
}

for (const row of out) {
    if (row.some(cell => cell.includes("\t") || cell.includes("\n"))) {
        throw new Error(`cannot write ${JSON.stringify(row)}`);
    }
    process.stdout.write(row.join("\t") + "\n");
}
