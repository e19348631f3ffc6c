/*
 * Exercises a registry kept in a settings file: typed values, nested keys, removal, and what
 * happens when the file or its folder is damaged. Tests usually write through one key and read
 * through another opened afresh from the root, so that a result has to come from the store and not
 * from the first key object. Failures are expected as return values, either an invalid key, false
 * or an empty optional.
 */
#include "platform/registry/RegistryKey.h"

#include "support/ScopedConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <string>

namespace {
// Holds every byte value once, including zero, line breaks and bytes above 127, which a text-based
// store has to encode to give them back unchanged.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

struct TypedCase {
    const char* name;
    RegistryType type;
    std::string bytes;
};

class RegistryKeyTest : public ::testing::Test {
protected:
    // Each test gets its own fixture and so its own folder, which keeps values stored by one test
    // out of the next.
    ScopedConfigFolder folder;
};
} // namespace

TEST_F(RegistryKeyTest, ValuesComeBackByteExactWithTheirTypeFromANewRoot) {
    const int32_t minusTwo = -2;
    // The list holds zero bytes inside it, so its length is given: 11 + 1 + 5 + 1 + 1 = 19.
    // Without it the string would end after "Courier New".
    const TypedCase cases[] = {
        {"Binary", RegistryType::Binary, AllBytes()},
        {"Empty", RegistryType::Binary, std::string()},
        {"Number", RegistryType::Int32, std::string(reinterpret_cast<const char*>(&minusTwo), 4)},
        {"Text", RegistryType::String, "Fen\xEAtre"},
        {"List", RegistryType::MultiString, std::string("Courier New\0Arial\0\0", 19)},
    };
    RegistryKey key = RegistryKey::UserRoot().OpenPath({"SOFTWARE", "Velmarossa", "ZunaDemo"}, true);
    ASSERT_TRUE(key.IsValid());
    for (const TypedCase& c : cases)
        ASSERT_TRUE(key.Write(c.name, c.type, c.bytes.data(), c.bytes.size())) << c.name;

    // Opens without creating, so it is valid only if the path made step by step above is the
    // application's own key.
    RegistryKey reopened = RegistryKey::ApplicationKey(false);
    ASSERT_TRUE(reopened.IsValid());
    for (const TypedCase& c : cases) {
        std::optional<RegistryValue> value = reopened.Query(c.name);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->bytes, c.bytes) << c.name;
    }
    EXPECT_EQ(reopened.QueryInt32("Number"), -2);
    // A query that names a type gives nothing when the stored type differs; the bytes are not
    // converted.
    EXPECT_FALSE(reopened.QueryBytes("Text", RegistryType::Binary));
    EXPECT_FALSE(reopened.QueryInt32("Binary"));
    EXPECT_FALSE(reopened.Query("Missing"));
}

TEST_F(RegistryKeyTest, KeysExistOnceCreatedEvenWithoutValues) {
    RegistryKey root = RegistryKey::UserRoot();
    // Opening must not create anything as a side effect, so this comes before the first key is
    // made.
    EXPECT_FALSE(root.Open("SOFTWARE").IsValid());
    EXPECT_FALSE(RegistryKey::ApplicationKey(false).IsValid());
    RegistryKey made = RegistryKey::ApplicationKey(true).Create("Settings");
    ASSERT_TRUE(made.IsValid());
    EXPECT_EQ(made.Path(), "SOFTWARE/Velmarossa/ZunaDemo/Settings");
    // The key holds no value, yet a fresh root finds it, so its existence has to be stored
    // separately.
    EXPECT_TRUE(RegistryKey::UserRoot()
                    .OpenPath({"SOFTWARE", "Velmarossa", "ZunaDemo", "Settings"}, false)
                    .IsValid());
    // Create takes a single name; a slash, which separates the levels of a path, is refused.
    EXPECT_FALSE(root.Create("a/b").IsValid());
    EXPECT_FALSE(root.Create("").IsValid());
}

TEST_F(RegistryKeyTest, RemovingAValueKeepsASubkeyOfTheSameName) {
    RegistryKey key = RegistryKey::ApplicationKey(true);
    // "Twin" is both a subkey and a value, and removing the value must leave the subkey in place.
    ASSERT_TRUE(key.Create("Twin").IsValid());
    ASSERT_TRUE(key.WriteString("Twin", "value"));
    ASSERT_TRUE(key.WriteString("Single", "value"));
    EXPECT_TRUE(key.RemoveValue("Twin"));
    EXPECT_TRUE(key.RemoveValue("Single"));
    EXPECT_FALSE(key.Query("Twin"));
    EXPECT_FALSE(key.Query("Single"));
    EXPECT_TRUE(key.Open("Twin").IsValid());
}

TEST_F(RegistryKeyTest, GarbledStoredFormsReadAsMissing) {
    RegistryKey key = RegistryKey::ApplicationKey(true);
    ASSERT_TRUE(key.WriteString("Probe", "x"));
    // Writes to the same file behind the registry's back, to store forms that its own writers
    // would not produce.
    QSettings raw(QString::fromStdString(RegistryKey::StoreFile()), QSettings::IniFormat);
    const char* garbled[] = {"binary:0", "binary:zz", "int32:twelve", "colour:00", "no colon"};
    // For example, "int32:twelve" names a known type but no number, and "no colon" has no type at
    // all.
    for (const char* stored : garbled) {
        raw.setValue("SOFTWARE/Velmarossa/ZunaDemo/Probe", stored);
        raw.sync();
        EXPECT_FALSE(RegistryKey::ApplicationKey(false).Query("Probe")) << stored;
    }
}

TEST_F(RegistryKeyTest, AnUnusableFolderFailsByReturnValue) {
    // The folder is spoiled before any key is opened, so the calls below all work on an invalid
    // key.
    folder.MakeUnusable();
    RegistryKey key = RegistryKey::ApplicationKey(true);
    EXPECT_FALSE(key.IsValid());
    EXPECT_FALSE(key.WriteInt32("Number", 1));
    EXPECT_FALSE(key.Query("Number"));
    EXPECT_FALSE(key.Create("Settings").IsValid());
}

TEST_F(RegistryKeyTest, AGarbledFileStillTakesNewKeysAndValues) {
    std::string file = RegistryKey::StoreFile();
    // Opening a file for writing does not create its folder, so that is made first.
    QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
    QFile garbled(QString::fromStdString(file));
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    // The length is passed because the data contains zero bytes, where a plain C string would end.
    garbled.write("[SOFTWARE\n\x01\x02=\xFF\xFE\n[[[\n=\n\0\0\0", 24);
    garbled.close();
    RegistryKey key = RegistryKey::ApplicationKey(true);
    ASSERT_TRUE(key.IsValid());
    ASSERT_TRUE(key.WriteInt32("Number", 12));
    EXPECT_EQ(RegistryKey::ApplicationKey(false).QueryInt32("Number"), 12);
    // Reading the raw file shows that the value reached the disk.
    ASSERT_TRUE(garbled.open(QIODevice::ReadOnly));
    EXPECT_TRUE(garbled.readAll().contains("Number=int32:12")) << "the file itself was rewritten";
}
