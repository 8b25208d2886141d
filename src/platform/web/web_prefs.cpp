// The preference store in the browser: one localStorage entry per key. localStorage is written
// before setItem returns, so a write that returned outlives closing the tab; a batch is written
// first as one journal entry and then applied, so a tab closed halfway through keeps all of it
// (the journal is replayed on the next start) or none.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs_mirror.h"
#include "platform/web/web_store.h"

// Bytes travel as JS strings of char codes 0-255, so no value is changed by a text encoding.
// clang-format off
EM_JS(int, decant_storage_set, (const char* k, int kn, const char* v, int vn), {
    const s = (p, n) => { let r = ""; for (let i = 0; i < n; ++i) r += String.fromCharCode(HEAPU8[p + i]); return r; };
    try { localStorage.setItem(s(k, kn), s(v, vn)); return 1; } catch (e) { console.warn("decant: storage: " + e); return 0; }
});
EM_JS(int, decant_storage_remove, (const char* k, int kn), {
    let key = ""; for (let i = 0; i < kn; ++i) key += String.fromCharCode(HEAPU8[k + i]);
    try { localStorage.removeItem(key); return 1; } catch (e) { return 0; }
});
// Every entry whose key starts with the prefix, packed as [key length][key][value length][value]
// (lengths as 4 bytes, little end first) in one malloc'd buffer; *size is set to its length.
EM_JS(char*, decant_storage_load, (const char* prefix, int* size), {
    const pre = UTF8ToString(prefix);
    let parts = [];
    let total = 0;
    try {
        for (let i = 0; i < localStorage.length; ++i) {
            const k = localStorage.key(i);
            if (k === null || !k.startsWith(pre)) continue;
            const v = localStorage.getItem(k) || "";
            parts.push(k, v);
            total += 8 + k.length + v.length;
        }
    } catch (e) { console.warn("decant: storage: " + e); }
    const buf = _malloc(total + 1);
    let p = buf;
    for (const str of parts) {
        HEAPU8[p] = str.length & 255; HEAPU8[p + 1] = (str.length >> 8) & 255;
        HEAPU8[p + 2] = (str.length >> 16) & 255; HEAPU8[p + 3] = (str.length >>> 24) & 255;
        p += 4;
        for (let i = 0; i < str.length; ++i) HEAPU8[p++] = str.charCodeAt(i) & 255;
    }
    HEAP32[size >> 2] = total;
    return buf;
});
// clang-format on

namespace engine {
namespace {

constexpr char kJournal = 'J';  // the batch written but not yet applied
constexpr char kValue = 'V';    // one saved value

// A value as stored: its type letter, then the text.
std::string Encode(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return "i" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "f%.9g", double(*f));
        return buf;
    }
    return "s" + std::get<std::string>(v);
}

bool Decode(const std::string& text, PrefValue& out) {
    if (text.empty()) return false;
    const std::string body = text.substr(1);
    char* end = nullptr;
    switch (text[0]) {
        case 'i': {
            long long n = std::strtoll(body.c_str(), &end, 10);
            if (body.empty() || *end || n < INT32_MIN || n > INT32_MAX) return false;
            out = int32_t(n);
            return true;
        }
        case 'f': {
            float f = std::strtof(body.c_str(), &end);
            if (body.empty() || *end) return false;
            out = f;
            return true;
        }
        case 's':
            out = body;
            return true;
        default:
            return false;
    }
}

void PutU32(std::string& s, size_t n) {
    for (int i = 0; i < 4; ++i) s += char((n >> (8 * i)) & 255);
}
bool GetU32(const std::string& s, size_t& at, size_t& n) {
    if (at + 4 > s.size()) return false;
    n = 0;
    for (int i = 0; i < 4; ++i) n |= size_t(uint8_t(s[at + i])) << (8 * i);
    at += 4;
    return true;
}

class WebPrefStore final : public MirroredPrefStore {
  public:
    explicit WebPrefStore(std::string prefix) : prefix_(std::move(prefix)) {}

    // Reads every saved value; a journal left by a batch that did not finish is applied first.
    void Load() {
        Storage storage = Storage::Read(prefix_);
        if (auto j = storage.Find(prefix_ + kJournal)) {
            auto ops = ParseJournal(*j);
            if (ops) {
                Log::Warning("prefs: finishing a batch of " + std::to_string(ops->size()) +
                             " saved values that was cut off");
                if (Apply(*ops))
                    Storage::Remove(prefix_ + kJournal);
                else
                    unsaved_ = *ops;  // still in the journal; saved again with the next write
                storage = Storage::Read(prefix_);
            } else {
                Log::Error("prefs: an unfinished batch in the browser storage is unreadable; dropped it");
                Storage::Remove(prefix_ + kJournal);
            }
        }
        int bad = 0;
        for (auto& [k, v] : storage.entries) {
            if (k.size() <= prefix_.size() || k[prefix_.size()] != kValue) continue;
            PrefValue value;
            if (Decode(v, value))
                mirror_.Put(std::string_view(k).substr(prefix_.size() + 1), std::move(value));
            else
                ++bad;
        }
        if (bad)
            Log::Error("prefs: " + std::to_string(bad) + " unreadable saved values ignored (read as unset)");
    }

    bool SetInt(std::string_view key, int32_t v) override { return Set(key, v); }
    bool SetFloat(std::string_view key, float v) override { return Set(key, v); }
    bool SetString(std::string_view key, std::string_view v) override { return Set(key, std::string(v)); }
    void DeleteKey(std::string_view key) override {
        mirror_.Erase(key);
        Write({std::string(key), std::nullopt});
    }
    bool IsPersistent() const override { return true; }
    void BeginBatch() override { ++depth_; }
    bool EndBatch() override {
        if (depth_ == 0 || --depth_ > 0) return true;
        std::vector<Op> ops;
        ops.swap(pending_);
        return Save(std::move(ops));
    }

  private:
    struct Op {
        std::string key;
        std::optional<PrefValue> value;  // none: deleted
    };

    bool Set(std::string_view key, PrefValue v) {
        mirror_.Put(key, v);
        return Write({std::string(key), std::move(v)});
    }
    bool Write(Op op) {
        if (depth_ > 0) {
            pending_.push_back(std::move(op));
            return true;
        }
        if (unsaved_.empty()) return Apply({op});
        return Save({std::move(op)});
    }
    // Writes ops (after what an earlier failed save left) as one journal entry, then applies them.
    // The journal goes only once everything is applied: a save cut off or refused halfway is
    // finished from it on the next start, never left half done.
    bool Save(std::vector<Op> ops) {
        if (!unsaved_.empty()) ops.insert(ops.begin(), unsaved_.begin(), unsaved_.end());
        if (ops.empty()) return true;
        std::string journal;
        for (const Op& op : ops) {
            PutU32(journal, op.key.size());
            journal += op.key;
            std::string v = op.value ? Encode(*op.value) : std::string();
            PutU32(journal, v.size());
            journal += v;
        }
        if (!Storage::Set(prefix_ + kJournal, journal)) {
            Log::Error("prefs: a batch of " + std::to_string(ops.size()) +
                       " values could not be saved in the browser storage; kept in memory only");
            unsaved_ = std::move(ops);
            return false;
        }
        if (!Apply(ops)) {
            unsaved_ = std::move(ops);  // the journal holds them for the next start
            return false;
        }
        Storage::Remove(prefix_ + kJournal);
        unsaved_.clear();
        return true;
    }
    bool Apply(const std::vector<Op>& ops) {
        bool ok = true;
        for (const Op& op : ops) {
            const std::string k = prefix_ + kValue + op.key;
            if (!(op.value ? Storage::Set(k, Encode(*op.value)) : Storage::Remove(k))) {
                Log::Error("prefs: \"" + op.key +
                           "\" could not be saved in the browser storage; kept in memory only");
                ok = false;
            }
        }
        return ok;
    }
    static std::optional<std::vector<Op>> ParseJournal(const std::string& j) {
        std::vector<Op> ops;
        size_t at = 0, n = 0;
        while (at < j.size()) {
            Op op;
            if (!GetU32(j, at, n) || at + n > j.size()) return std::nullopt;
            op.key = j.substr(at, n);
            at += n;
            if (!GetU32(j, at, n) || at + n > j.size()) return std::nullopt;
            if (n > 0) {
                PrefValue v;
                if (!Decode(j.substr(at, n), v)) return std::nullopt;
                op.value = std::move(v);
            }
            at += n;
            ops.push_back(std::move(op));
        }
        return ops;
    }

    std::string prefix_;
    int depth_ = 0;
    std::vector<Op> pending_;  // written inside the open batch
    std::vector<Op> unsaved_;  // of a save that failed: saved again with the next one
};

}  // namespace

Storage Storage::Read(const std::string& prefix) {
    Storage s;
    int size = 0;
    char* buf = decant_storage_load(prefix.c_str(), &size);
    std::string all(buf, size_t(size));
    std::free(buf);
    size_t at = 0, n = 0;
    while (at < all.size()) {
        if (!GetU32(all, at, n) || at + n > all.size()) break;
        std::string k = all.substr(at, n);
        at += n;
        if (!GetU32(all, at, n) || at + n > all.size()) break;
        s.entries.emplace_back(std::move(k), all.substr(at, n));
        at += n;
    }
    return s;
}

const std::string* Storage::Find(const std::string& key) const {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

bool Storage::Set(const std::string& key, const std::string& value) {
    return decant_storage_set(key.data(), int(key.size()), value.data(), int(value.size())) != 0;
}

bool Storage::Remove(const std::string& key) {
    return decant_storage_remove(key.data(), int(key.size())) != 0;
}

// The folder names the store, so two data folders keep two saves, as on the desktop.
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dir) {
    auto store = std::make_unique<WebPrefStore>("decant:" + dir + ":");
    store->Load();
    return store;
}

std::string CheckPrefStoreIntegrity(const std::string& dir) {
    const std::string prefix = "decant:" + dir + ":";
    Storage s = Storage::Read(prefix);
    int bad = 0;
    for (auto& [k, v] : s.entries) {
        PrefValue value;
        if (k.size() > prefix.size() && k[prefix.size()] == kValue && !Decode(v, value)) ++bad;
    }
    return bad ? std::to_string(bad) + " unreadable values" : "ok";
}

}  // namespace engine
