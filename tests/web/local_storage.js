// node has no localStorage: the page's store is tested on this stand-in, which can be told to
// refuse writes after a number of them (a full storage, or a tab closed halfway through a batch).
if (typeof globalThis.localStorage === "undefined") {
  const items = new Map();
  globalThis.decantStorage = { failAfter: -1, items };
  globalThis.localStorage = {
    get length() { return items.size; },
    key: (i) => Array.from(items.keys())[i] ?? null,
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => {
      const d = globalThis.decantStorage;
      if (d.failAfter === 0) throw new Error("QuotaExceededError");
      if (d.failAfter > 0) d.failAfter--;
      items.set(String(k), String(v));
    },
    removeItem: (k) => { items.delete(k); },
  };
}
