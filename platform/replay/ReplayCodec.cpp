/*
 * Turns a Replay into one line of JSON and back. Encode builds the document and dumps it. Decode
 * tests size, nesting, syntax, format and version in that order, then has DecodeFields fill a
 * fresh Replay. The small field readers throw Bad with the place of the fault, such as
 * start.ads.now, and Decode catches it and turns it into an error text. The order inside
 * DecodeFields matters: fps bounds the frame count, and the frame count bounds the presses.
 */
#include "platform/replay/ReplayCodec.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/lockstep/PlayerName.h"
#include "platform/lockstep/RoomLimits.h"

namespace lapout {

namespace {

using nlohmann::json;

// Encode writes this under "format", and Decode refuses a document with any other value there
// before it looks at the version.
constexpr const char* kMagic = "lapout-replay";
// Deeper than any replay nests; checked before parsing so that a file of
// brackets cannot make the parser's work unbounded.
constexpr int kMaxDepth = 8;
// Where the run stood before the race: days of frames at 1000 per second,
// a bound that no honest file reaches and that keeps frame arithmetic far
// from overflow.
constexpr std::uint64_t kMaxFrames = 1ull << 40;
// Random draws taken before the race: replaying skips them one by one (about
// 4 ns each), so a damaged count could hold the game for days. A run draws
// about one number in ten frames; this bound is years of play, and a second's skip.
constexpr std::uint64_t kMaxDraws = 1ull << 28;

// Counts open brackets in one pass without building anything. Brackets inside strings are skipped,
// so a name such as "[[[" adds no depth. Whether the kinds of bracket match is left to the parser.
// With a limit of 2, [[1]] passes and [[[1]]] fails at the third bracket.
bool DepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over whatever it is, so \" does not end
            // the string. In \\" the second backslash is the one passed over, and the quote does
            // end it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Gives sixteen lowercase digits padded with zeros, the exact shape DecodeFields demands: 255
// becomes 00000000000000ff. Being text, the hash cannot be rounded by a JSON tool that keeps its
// numbers as doubles.
std::string HashText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A field that is missing or of the wrong kind ends decoding with a message
// naming its place in the file.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the document, which must outlive it. `where` is the path with its
// trailing dot, so "start." and "seed" give "start.seed is missing".
const json& Field(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw Bad(where + key + " is missing");
    return *it;
}

const json& ObjectField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_object()) throw Bad(where + key + " must be an object");
    return value;
}

std::string StringField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_string()) throw Bad(where + key + " must be text");
    return value.get<std::string>();
}

bool BoolField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_boolean()) throw Bad(where + key + " must be true or false");
    return value.get<bool>();
}

std::uint64_t CountField(const json& object, const char* key, const std::string& where,
                         std::uint64_t max = std::numeric_limits<std::uint64_t>::max()) {
    const json& value = Field(object, key, where);
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
        throw Bad(where + key + " must be a whole number from 0 to " + std::to_string(max));
    }
    return value.get<std::uint64_t>();
}

// Whole numbers are accepted too, so fps may stand in the file as 60 or 60.0.
double NumberField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Bad(where + key + " must be a number");
    return value.get<double>();
}

// Floats are written as numbers; the values JSON cannot hold as words.
json FloatJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Every finite float is exact as a double, and the library prints doubles so that they read
    // back unchanged. The cast back in FloatFrom therefore gives the same value.
    return static_cast<double>(value);
}

float FloatFrom(const json& value, const std::string& where) {
    if (value.is_number()) {
        const double d = value.get<double>();
        // The range is tested before the cast, because converting a double outside the float range
        // is undefined. A value of 1e39 falls through to the throw at the end.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
    } else if (value.is_string()) {
        const std::string word = value.get<std::string>();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "-inf") return -std::numeric_limits<float>::infinity();
    }
    throw Bad(where + " must be a 32-bit float");
}

// The type is stored beside the value because the value alone can be ambiguous: the float NaN and
// the string "nan" look the same in the file.
json PreferenceJson(const Replay::Preference& p) {
    json entry = {{"key", p.key}, {"type", PreferenceTypeName(p.value)}};
    if (const auto* i = std::get_if<std::int32_t>(&p.value)) entry["value"] = *i;
    if (const auto* f = std::get_if<float>(&p.value)) entry["value"] = FloatJson(*f);
    if (const auto* s = std::get_if<std::string>(&p.value)) entry["value"] = *s;
    return entry;
}

Replay::Preference PreferenceFrom(const json& entry, const std::string& where) {
    if (!entry.is_object()) throw Bad(where + " must be an object");
    Replay::Preference p;
    p.key = StringField(entry, "key", where + ".");
    const std::string type = StringField(entry, "type", where + ".");
    const json& value = Field(entry, "value", where + ".");
    if (type == "int") {
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            throw Bad(where + ".value must be a 32-bit integer");
        }
        p.value = static_cast<std::int32_t>(value.get<std::int64_t>());
    } else if (type == "float") {
        // Unlike the ad times, a float preference may be NaN or infinite, so the result of
        // FloatFrom is taken as it is.
        p.value = FloatFrom(value, where + ".value");
    } else if (type == "string") {
        if (!value.is_string()) throw Bad(where + ".value must be text");
        p.value = value.get<std::string>();
    } else {
        throw Bad(where + ".type must be int, float or string");
    }
    return p;
}

// The ad service's state, written only for a service that had started.
template <typename Enum>
Enum EnumFrom(const json& object, const char* key, const std::string& where,
              const char* (*name)(Enum), std::initializer_list<Enum> values) {
    // Reading compares against the same name function that writing uses, so a spelling has one
    // source. Only values in the caller's list are accepted: a new enumerator must be added there
    // too, or files that contain it will be refused.
    const std::string text = StringField(object, key, where);
    for (Enum value : values) {
        if (text == name(value)) return value;
    }
    // The choices in the message come from the list just searched, joined by " or ", so the
    // message cannot disagree with the test.
    std::string names;
    for (Enum value : values) names += std::string(names.empty() ? "" : " or ") + name(value);
    throw Bad(where + key + " must be " + names);
}

AdKind AdKindFrom(const json& object, const std::string& where) {
    return EnumFrom(object, "kind", where, AdKindName, {AdKind::Interstitial, AdKind::Rewarded});
}

// FloatFrom lets the words nan, inf and -inf through, so times are tested again here. Negative
// times pass.
float AdTimeFrom(const json& object, const char* key, const std::string& where) {
    const float value = FloatFrom(Field(object, key, where), where + key);
    if (!std::isfinite(value)) throw Bad(where + key + " must be a finite number of seconds");
    return value;
}

// The cap is 2147483647, the signed 32-bit maximum, although the result is unsigned. PacingFrom
// and AdStateFrom rely on this when they cast a count to int.
unsigned AdCountFrom(const json& object, const char* key, const std::string& where) {
    return static_cast<unsigned>(
        CountField(object, key, where, std::numeric_limits<std::int32_t>::max()));
}

json AdJson(const AdServiceState::Ad& ad) {
    return {{"kind", AdKindName(ad.kind)},
            {"advertiser", ad.advertiser},
            {"shownAt", FloatJson(ad.shownAt)}};
}

// Checks the type itself, since list items and optional ads arrive here without passing through
// ObjectField.
AdServiceState::Ad AdFrom(const json& value, const std::string& where) {
    if (!value.is_object()) throw Bad(where + " must be an object");
    AdServiceState::Ad ad;
    ad.kind = AdKindFrom(value, where + ".");
    ad.advertiser = StringField(value, "advertiser", where + ".");
    ad.shownAt = AdTimeFrom(value, "shownAt", where + ".");
    return ad;
}

json LoaderJson(const AdServiceState::Loader& loader) {
    return {{"ready", loader.ready},
            {"loading", loader.loading},
            {"readyAt", FloatJson(loader.readyAt)},
            {"served", loader.served}};
}

AdServiceState::Loader LoaderFrom(const json& object, const char* key, const std::string& where) {
    const json& value = ObjectField(object, key, where);
    // Extending the path here makes a bad time in the rewarded loader read as
    // start.ads.rewarded.readyAt.
    const std::string at = where + key + ".";
    AdServiceState::Loader loader;
    loader.ready = BoolField(value, "ready", at);
    loader.loading = BoolField(value, "loading", at);
    loader.readyAt = AdTimeFrom(value, "readyAt", at);
    loader.served = AdCountFrom(value, "served", at);
    return loader;
}

json PacingJson(const AdPacing::History& history) {
    return {{"requestsSinceShow", history.requestsSinceShow},
            {"lastShow", FloatJson(history.lastShow)}};
}

AdPacing::History PacingFrom(const json& object, const char* key, const std::string& where) {
    const json& value = ObjectField(object, key, where);
    const std::string at = where + key + ".";
    AdPacing::History history;
    history.requestsSinceShow = static_cast<int>(AdCountFrom(value, "requestsSinceShow", at));
    history.lastShow = AdTimeFrom(value, "lastShow", at);
    return history;
}

// The `initialised` flag is left out because start.adsInitialised already holds it, and
// AdStateFrom gets it from there. The keys must match those in AdStateFrom letter for letter,
// since the reader treats every one of them as required.
json AdStateJson(const AdServiceState& ads) {
    const AdServiceState::Banner& b = ads.banner;
    json closed = json::array();
    for (const AdServiceState::ClosedAd& c : ads.closed) {
        // A closed ad is an ordinary ad object with one key more, so AdFrom can read it and simply
        // ignores "completed".
        json entry = AdJson(c.ad);
        entry["completed"] = c.completed;
        closed.push_back(entry);
    }
    return {
        {"now", FloatJson(ads.now)},
        {"personalised", ads.personalised},
        {"interstitial", LoaderJson(ads.interstitial)},
        {"rewarded", LoaderJson(ads.rewarded)},
        {"banner",
         {{"held", b.held},
          {"loaded", b.loaded},
          {"visible", b.visible},
          {"readyAt", FloatJson(b.readyAt)},
          {"position", BannerPositionName(b.position)},
          {"size", BannerSizeName(b.size)},
          {"advertiser", b.advertiser}}},
        {"bannersServed", ads.bannersServed},
        {"bannerLoads", ads.bannerLoads},
        {"pacing",
         {{"interstitial", PacingJson(ads.pacing.interstitial)},
          {"rewarded", PacingJson(ads.pacing.rewarded)}}},
        {"waiting", ads.waiting ? AdJson(*ads.waiting) : json()},
        {"onScreen", ads.onScreen ? AdJson(*ads.onScreen) : json()},
        {"closed", closed},
    };
}

// The key must be present even when there is no ad: null means none, while a missing key counts as
// damage.
std::optional<AdServiceState::Ad> OptionalAdFrom(const json& object, const char* key,
                                                 const std::string& where) {
    const json& value = Field(object, key, where);
    if (value.is_null()) return std::nullopt;
    return AdFrom(value, where + key);
}

AdServiceState AdStateFrom(const json& value, bool initialised) {
    const std::string where = "start.ads.";
    if (!value.is_object()) throw Bad("start.ads must be an object");
    AdServiceState ads;
    // This flag comes from the caller, which must have read start.adsInitialised beforehand.
    ads.initialised = initialised;
    ads.now = AdTimeFrom(value, "now", where);
    ads.personalised = BoolField(value, "personalised", where);
    ads.interstitial = LoaderFrom(value, "interstitial", where);
    ads.rewarded = LoaderFrom(value, "rewarded", where);
    const json& banner = ObjectField(value, "banner", where);
    const std::string at = where + "banner.";
    ads.banner.held = BoolField(banner, "held", at);
    ads.banner.loaded = BoolField(banner, "loaded", at);
    ads.banner.visible = BoolField(banner, "visible", at);
    ads.banner.readyAt = AdTimeFrom(banner, "readyAt", at);
    ads.banner.position = EnumFrom(banner, "position", at, BannerPositionName,
                                   {BannerPosition::Top, BannerPosition::Bottom});
    ads.banner.size = EnumFrom(banner, "size", at, BannerSizeName,
                               {BannerSize::Standard, BannerSize::FullWidthAdaptive});
    ads.banner.advertiser = StringField(banner, "advertiser", at);
    ads.bannersServed = AdCountFrom(value, "bannersServed", where);
    ads.bannerLoads = static_cast<int>(AdCountFrom(value, "bannerLoads", where));
    const json& pacing = ObjectField(value, "pacing", where);
    ads.pacing.interstitial = PacingFrom(pacing, "interstitial", where + "pacing.");
    ads.pacing.rewarded = PacingFrom(pacing, "rewarded", where + "pacing.");
    ads.waiting = OptionalAdFrom(value, "waiting", where);
    ads.onScreen = OptionalAdFrom(value, "onScreen", where);
    const json& closed = Field(value, "closed", where);
    if (!closed.is_array()) throw Bad(where + "closed must be a list");
    for (std::size_t i = 0; i < closed.size(); ++i) {
        const std::string item = where + "closed[" + std::to_string(i) + "]";
        AdServiceState::ClosedAd c;
        c.ad = AdFrom(closed[i], item);
        // AdFrom has just made sure that this item is an object, so the field can be looked up
        // directly.
        c.completed = BoolField(closed[i], "completed", item + ".");
        ads.closed.push_back(std::move(c));
    }
    return ads;
}

// A list of race frames, strictly increasing, each from 1 to `frames`.
FrameInputs FramesFrom(const json& inputs, const std::string& key, std::uint64_t frames) {
    if (!inputs.is_array()) throw Bad(key + " must be a list of frame numbers");
    std::vector<std::uint64_t> out;
    // This is the length of a list already parsed, not a count the file claims, so the memory
    // reserved stays in proportion to the text.
    out.reserve(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const json& f = inputs[i];
        const std::string where = key + "[" + std::to_string(i) + "]";
        if (!f.is_number_unsigned()) throw Bad(where + " must be a frame number");
        const std::uint64_t frame = f.get<std::uint64_t>();
        if (frame == 0 || frame > frames)
            throw Bad(where + " must be a frame from 1 to frames (" + std::to_string(frames) + ")");
        // PressedAt uses a binary search and FromSorted checks nothing, so order and uniqueness
        // must be settled here. With 10 frames, the list 3, 7 passes, 3, 3 fails at its second
        // item, and 3, 11 fails the range test above.
        if (!out.empty() && frame <= out.back())
            throw Bad(where + " must come after the frame before it");
        out.push_back(frame);
    }
    return FrameInputs::FromSorted(std::move(out));
}

// An online race's players: 2 to 6 seats, and the recording machine's slot among them.
void DecodeSeats(const json& doc, Replay& r) {
    const json& seats = Field(doc, "seats", "");
    // size() would count the members of an object as well, so the length alone does not prove that
    // this is a list.
    if (!seats.is_array() || seats.size() < RoomLimits::kMinPlayers ||
        seats.size() > RoomLimits::kMaxPlayers)
        throw Bad("seats must be a list of " + std::to_string(RoomLimits::kMinPlayers) + " to " +
                  std::to_string(RoomLimits::kMaxPlayers) + " players");
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string where = "seats[" + std::to_string(i) + "].";
        if (!seats[i].is_object()) throw Bad("seats[" + std::to_string(i) + "] must be an object");
        Replay::Seat seat;
        // A file's name is no cleaner than a stranger's: read under the name rule.
        seat.name = PlayerName::Clean(StringField(seats[i], "name", where));
        // The presses of each seat are held to the race's own frame count, so r.frames must be set
        // before the seats are read.
        seat.inputs = FramesFrom(Field(seats[i], "inputs", where), where + "inputs", r.frames);
        r.seats.push_back(std::move(seat));
    }
    // Slots count from 0, so with 3 seats the highest is 2. The length test above rules out an
    // empty list, for which the subtraction would wrap around.
    const std::uint64_t local = CountField(doc, "localSlot", "", seats.size() - 1);
    r.localSlot = static_cast<std::int32_t>(local);
}

void DecodeFields(const json& doc, Replay& r) {
    r.build = StringField(doc, "build", "");
    r.fps = NumberField(doc, "fps", "");
    // fps is bounded before MaxFrames multiplies it, because casting a negative or huge product to
    // an unsigned integer is undefined. At the two ends the frame limit becomes 3600 and 3600000.
    if (r.fps < 1.0 || r.fps > 1000.0) throw Bad("fps must be from 1 to 1000");

    const json& scene = ObjectField(doc, "scene", "");
    const json& index = Field(scene, "index", "scene.");
    if (!index.is_number_integer() || index.get<std::int64_t>() < -1 ||
        index.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        throw Bad("scene.index must be a build index, or -1 for a scene file");
    }
    r.sceneIndex = static_cast<std::int32_t>(index.get<std::int64_t>());
    r.sceneFile = StringField(scene, "file", "scene.");
    const std::string hash = StringField(scene, "hash", "scene.");
    // stoull alone would accept a sign, leading spaces or trailing junk, and it reports failure
    // with exceptions that Decode does not catch. Sixteen hexadecimal digits fill exactly 64 bits,
    // so after this test the conversion can neither fail nor overflow. Uppercase is refused;
    // HashText does not write it.
    if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
        throw Bad("scene.hash must be 16 hexadecimal digits");
    }
    r.sceneHash = std::stoull(hash, nullptr, 16);

    const json& start = ObjectField(doc, "start", "");
    r.start.seed = CountField(start, "seed", "start.");
    r.start.draws = CountField(start, "draws", "start.", kMaxDraws);
    r.start.frame = CountField(start, "frame", "start.", kMaxFrames);
    r.start.time = FloatFrom(Field(start, "time", "start."), "start.time");
    r.start.next = NumberField(start, "next", "start.");
    // start.time may have come from the word "nan" or "inf", so it needs its own finite test; NaN
    // would slip past the comparison, since NaN < 0 is false. NumberField has already ruled this
    // out for start.next.
    if (!std::isfinite(r.start.time) || r.start.time < 0.0f || r.start.next < 0.0) {
        throw Bad("start.time and start.next must be 0 or more");
    }
    r.start.adFacade = BoolField(start, "adFacade", "start.");
    r.start.storeSaved = BoolField(start, "storeSaved", "start.");
    r.start.adsInitialised = BoolField(start, "adsInitialised", "start.");
    // This key is optional, and a replay without it leaves start.ads empty. A null is not the same
    // as an absent key: AdStateFrom refuses it because it is not an object.
    if (auto ads = start.find("ads"); ads != start.end())
        r.start.ads = AdStateFrom(*ads, r.start.adsInitialised);
    const json& prefs = Field(start, "preferences", "start.");
    if (!prefs.is_array()) throw Bad("start.preferences must be a list");
    r.start.preferences.clear();
    for (std::size_t i = 0; i < prefs.size(); ++i) {
        r.start.preferences.push_back(
            PreferenceFrom(prefs[i], "start.preferences[" + std::to_string(i) + "]"));
    }

    // Bounded by what a race can last, so that a damaged count can neither
    // keep a replay (or a ghost) running for hours nor fill the memory.
    const json& frames = Field(doc, "frames", "");
    // At 60 frames per second this is 3600 * 60 = 216000 frames.
    const std::uint64_t maxFrames = Replay::MaxFrames(r.fps);
    if (!frames.is_number_unsigned() || frames.get<std::uint64_t>() > maxFrames) {
        throw Bad("frames must be a whole number from 0 to " + std::to_string(maxFrames) +
                  ": no race is recorded for more than " +
                  std::to_string(static_cast<int>(Replay::kMaxSeconds)) + " s at its fps");
    }
    r.frames = frames.get<std::uint64_t>();
    r.inputs = FramesFrom(Field(doc, "inputs", ""), "inputs", r.frames);
    r.autoplay = BoolField(doc, "autoplay", "");

    r.finished = BoolField(doc, "finished", "");
    // The result object is required even when `finished` is false, as Encode writes it either way.
    const json& result = ObjectField(doc, "result", "");
    r.result.winner = StringField(result, "winner", "result.");
    r.result.humanWon = BoolField(result, "humanWon", "result.");
    r.result.seconds = NumberField(result, "seconds", "result.");
    // Seats come last because their presses are checked against r.frames. In a version 1 document
    // any "seats" or "localSlot" is ignored. Decode has already made sure that the version is
    // there and unsigned, so this lookup needs no test.
    if (doc["version"].get<std::uint64_t>() >= 2) DecodeSeats(doc, r);
}

}  // namespace

// Nothing is range-checked here, so the Replay must already keep the rules Decode enforces, such
// as an fps from 1 to 1000 and presses in order and within `frames`. The plain doubles fps, next
// and seconds must be finite: the library writes other values as null, which NumberField refuses.
std::string ReplayCodec::Encode(const Replay& r) {
    json prefs = json::array();
    for (const Replay::Preference& p : r.start.preferences) prefs.push_back(PreferenceJson(p));
    json doc = {
        {"format", kMagic},
        {"version", r.seats.empty() ? Replay::kSinglePlayerVersion : Replay::kFormatVersion},
        {"build", r.build},
        {"fps", r.fps},
        {"scene",
         {{"index", r.sceneIndex}, {"file", r.sceneFile}, {"hash", HashText(r.sceneHash)}}},
        {"start",
         {{"seed", r.start.seed},
          {"draws", r.start.draws},
          {"frame", r.start.frame},
          {"time", FloatJson(r.start.time)},
          {"next", r.start.next},
          {"preferences", prefs},
          {"adFacade", r.start.adFacade},
          {"storeSaved", r.start.storeSaved},
          {"adsInitialised", r.start.adsInitialised}}},
        {"frames", r.frames},
        {"inputs", r.inputs.Frames()},
        {"autoplay", r.autoplay},
        {"finished", r.finished},
        {"result",
         {{"winner", r.result.winner},
          {"humanWon", r.result.humanWon},
          {"seconds", r.result.seconds}}},
    };
    // With no ad state the key is left out altogether rather than written as null, which is the
    // form DecodeFields expects.
    if (r.start.ads) doc["start"]["ads"] = AdStateJson(*r.start.ads);
    // This must stay the same test that chose the version above. With seats the document says
    // version 2, and DecodeSeats requires both keys; without them it says version 1 and neither
    // key is written, so localSlot is not kept.
    if (!r.seats.empty()) {
        json seats = json::array();
        for (const Replay::Seat& seat : r.seats)
            seats.push_back({{"name", seat.name}, {"inputs", seat.inputs.Frames()}});
        doc["seats"] = std::move(seats);
        doc["localSlot"] = r.localSlot;
    }
    // Invalid UTF-8 in a name (a player's typing) is replaced rather than
    // making the whole replay unwritable.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Returns true and fills `out`, or returns false with a message in `error` that begins with
// `name`. Each test relies on the ones before it, so their order matters.
bool ReplayCodec::Decode(std::string_view text, const std::string& name, Replay& out,
                         std::string& error) {
    if (text.size() > kMaxBytes) {
        // Shifting right by 20 divides by 1048576, which turns bytes into the megabytes shown.
        error =
            name + ": not a Lapout replay (larger than " + std::to_string(kMaxBytes >> 20) + " MB)";
        return false;
    }
    // The deepest path Encode writes has five levels (document, start, ads, closed, entry), so the
    // limit leaves three to spare. A new nested field has to fit within it.
    if (!DepthWithin(text, kMaxDepth)) {
        error = name + ": not a Lapout replay (nested too deeply)";
        return false;
    }
    // The last argument turns parse exceptions off: broken text gives a discarded value, tested
    // next, instead of a throw that nothing here would catch.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = name + ": damaged replay (not complete JSON; cut off?)";
        return false;
    }
    // The document is const, and its operator[] must not be given a key that is absent, so
    // contains comes first, here and for the version below.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kMagic) {
        error = name + ": not a Lapout replay";
        return false;
    }
    // The conditional yields a temporary copy, which the reference keeps alive until the function
    // ends. A missing version becomes null and fails the next test.
    const json& version = doc.contains("version") ? doc["version"] : json();
    if (!version.is_number_unsigned()) {
        error = name + ": damaged replay (version must be a whole number)";
        return false;
    }
    // The comparison is made in 64 bits, so a huge version is refused rather than narrowed: cut to
    // 32 bits, 4294967297 would pass as 1.
    if (version.get<std::uint64_t>() < static_cast<std::uint64_t>(Replay::kSinglePlayerVersion) ||
        version.get<std::uint64_t>() > static_cast<std::uint64_t>(Replay::kFormatVersion)) {
        error = name + ": replay format version " + version.dump() +
                ", but this build reads versions " + std::to_string(Replay::kSinglePlayerVersion) +
                " to " + std::to_string(Replay::kFormatVersion);
        return false;
    }
    // Fields are decoded into a local object, so a throw halfway through leaves the caller's
    // Replay as it was.
    Replay decoded;
    try {
        DecodeFields(doc, decoded);
    } catch (const Bad& bad) {
        error = name + ": damaged replay (" + bad.what() + ")";
        return false;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace lapout
