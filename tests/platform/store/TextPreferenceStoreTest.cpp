// The store for hosts without SQLite (the browser's localStorage, a text file
// under Node): values as text that come back bit for bit, damaged entries
// that fall back to the default without being lost, and a file that
// survives being reopened or replaced by rubbish.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include "platform/core/Log.h"
#include "platform/store/FileTextStorage.h"
#include "platform/store/PreferenceText.h"
#include "platform/store/TextPreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

// Checks the text store from the inside out. PreferenceText turns a typed value into text and
// back, TextPreferenceStore keeps such text in a TextStorage, and FileTextStorage puts it in a
// file. The store is first tested over a fake storage, which lets a test plant damaged text or
// refuse writes, and then over a real file that is reopened and overwritten with rubbish.
TEST(PreferenceText, EncodesFloatsAsTheirBitPatternAndDecodesOnlyWhatItWrites) {
    EXPECT_EQ(PreferenceText::Encode(0.9f), "float:0x3f666666");
    EXPECT_EQ(PreferenceText::Encode(-0.0f), "float:0x80000000");
    EXPECT_EQ(PreferenceText::Encode(std::int32_t{-7}), "int:-7");
    // Nothing is escaped: the first colon ends the type, and later colons and line breaks belong
    // to the value.
    EXPECT_EQ(PreferenceText::Encode(std::string("a:b\nc")), "string:a:b\nc");

    for (std::uint32_t bits :
         {0x00000000u, 0x80000000u, 0x3EAAAAABu, 0x7FC00001u, 0xFF800000u, 0x00000001u}) {
        const auto back =
            PreferenceText::Decode(PreferenceText::Encode(std::bit_cast<float>(bits)));
        ASSERT_TRUE(back && std::holds_alternative<float>(*back)) << std::hex << bits;
        // Compares bits, since the list holds a NaN, which never equals itself, and both zeros,
        // which equal each other.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*back)), bits) << std::hex << bits;
    }
    for (std::int32_t i : {std::numeric_limits<std::int32_t>::min(), 0, 2, 2147483647}) {
        EXPECT_EQ(PreferenceText::Decode(PreferenceText::Encode(i)), PreferenceValue(i));
    }
    // Each entry is close to a valid one: 2147483648 is one past the int32 maximum, the hex floats
    // have seven or nine digits where eight are written, and "Int" differs only in case. Decode
    // must give nothing for these, not a best guess.
    for (const char* bad :
         {"", "7", "int:", "int:1.5", "int:2147483648", "int: 3", "float:0.5", "float:0x3f66666",
          "float:0x3f6666666", "float:0xzzzzzzzz", "Int:3", "{\"float\":1}"}) {
        EXPECT_FALSE(PreferenceText::Decode(bad)) << bad;
    }
}

// Storage whose entries a test sets by hand and whose writes can be refused.
class FakeStorage : public TextStorage {
  public:
    // Keeps references, so the test can still inspect the entries after the store has taken
    // ownership of this object. Both variables must therefore outlive the store.
    explicit FakeStorage(std::map<std::string, std::string>& entries, bool& refuse)
        : entries_(entries), refuse_(refuse) {}
    std::optional<std::string> Read(const std::string& key) override {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    bool WriteGroup(const Entries& entries, std::string& error) override {
        // Refuses before touching any entry, so a group is written as a whole or not at all.
        if (refuse_) {
            error = "quota exceeded";
            return false;
        }
        for (const auto& [k, v] : entries) entries_[k] = v;
        return true;
    }

  private:
    std::map<std::string, std::string>& entries_;
    bool& refuse_;
};

// "int:3x" begins with a valid number, so a lenient parser would return 3; the default 2 shows
// that the whole entry was rejected.
TEST(TextPreferenceStore, ADamagedEntryReadsAsTheDefaultOnceLoggedAndStaysUntilWritten) {
    std::map<std::string, std::string> entries{{"Next Level", "int:3x"},
                                               {"Progress", "float:0x3f000000"}};
    bool refuse = false;
    Log log;
    std::vector<std::string> lines;
    log.AddSink([&lines](const std::string& line) { lines.push_back(line); });
    TextPreferenceStore store(std::make_unique<FakeStorage>(entries, refuse), log);

    EXPECT_EQ(store.GetInt("Next Level", 2), 2);
    EXPECT_EQ(store.GetInt("Next Level", 2), 2);
    EXPECT_FALSE(store.HasKey("Next Level"));
    // Two reads and a HasKey on the same damaged entry must give one line between them.
    ASSERT_EQ(lines.size(), 1u);
    // The line must quote both the key and the raw text, so the stored value can still be read
    // from the log.
    EXPECT_NE(lines[0].find("\"Next Level\" is damaged (\"int:3x\")"), std::string::npos)
        << lines[0];
    EXPECT_EQ(entries["Next Level"], "int:3x") << "reading must not destroy what was stored";
    // 0x3f000000 is 0.5f: one damaged entry must not affect its neighbour.
    EXPECT_EQ(store.GetFloat("Progress", 0.0f), 0.5f);

    store.SetInt("Next Level", 4);
    // The first write replaces the damaged text, and the key reads normally again.
    EXPECT_EQ(entries["Next Level"], "int:4");
    EXPECT_EQ(store.GetInt("Next Level", 2), 4);
}

TEST(TextPreferenceStore, RefusedWritesAreLoggedOnceAndTheRunGoesOnInMemory) {
    std::map<std::string, std::string> entries;
    bool refuse = true;
    Log log;
    std::vector<std::string> lines;
    log.AddSink([&lines](const std::string& line) { lines.push_back(line); });
    TextPreferenceStore store(std::make_unique<FakeStorage>(entries, refuse), log);

    store.SetInt("Current Level", 2);
    store.SetString("PlayerName", "Ada");
    EXPECT_FALSE(store.Persistent());
    // The storage refused both writes, so these values can come only from the store's memory.
    EXPECT_EQ(store.GetInt("Current Level", 1), 2);
    EXPECT_EQ(store.GetString("PlayerName", ""), "Ada");
    // Two refused writes, one line; it must carry the storage's own error text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("quota exceeded"), std::string::npos);
    EXPECT_TRUE(entries.empty());
}

TEST(FileTextStorage, ValuesSurviveReopeningAndRubbishIsMovedAsideNotLost) {
    testing::TempDir dir;
    Log log;
    {
        TextPreferenceStore store(FileTextStorage::Open(dir.Path(), log), log);
        // The scope ends the first run, so the next store has to read these values from the file.
        store.SetFloat("Progress", std::bit_cast<float>(0x3EAAAAABu));
        store.SetString("PlayerName", "Zoë");
    }
    {
        TextPreferenceStore store(FileTextStorage::Open(dir.Path(), log), log);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("Progress", 0.0f)), 0x3EAAAAABu);
        EXPECT_EQ(store.GetString("PlayerName", ""), "Zoë");
    }
    const auto file = dir.Path() / FileTextStorage::kFileName;
    { std::ofstream(file, std::ios::trunc) << "not json {"; }
    std::vector<std::string> lines;
    // Added just before the third opening, which must report the move in exactly one line.
    log.AddSink([&lines](const std::string& line) { lines.push_back(line); });
    TextPreferenceStore store(FileTextStorage::Open(dir.Path(), log), log);
    EXPECT_EQ(store.GetString("PlayerName", "Player1"), "Player1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("moved it to"), std::string::npos) << lines[0];
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // Counts by prefix, because the rest of the name is not fixed here.
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) ++aside;
    }
    EXPECT_EQ(aside, 1);
    store.SetInt("Next Level", 3);
    // With the rubbish out of the way, a write must reach the disk again and not leave the store
    // on memory alone.
    EXPECT_TRUE(store.Persistent());
}

}  // namespace
}  // namespace lapout
