/*
 * Keeps a tree of keys and typed values in one INI file through QSettings. A key is a path such as
 * "A/B" plus a shared QSettings; without settings it is invalid, and opening, reading and writing
 * through it fail. Open looks for a marker entry in the key's group and Create writes it, so a key
 * without values still exists. Values are written through Write, Encode and Sync, and read through
 * Query and Decode, which give nothing for text that does not fit.
 */
#include "platform/registry/RegistryKey.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QString>

#include <cctype>
#include <cstring>

namespace {
// A key exists when this entry lies in its group. Value names cannot take it.
const char* const kKeyMarker = ".key";

struct TypeName {
    RegistryType type;
    const char* name;
};
const TypeName kTypeNames[] = {{RegistryType::Binary, "binary"},
                               {RegistryType::Int32, "int32"},
                               {RegistryType::String, "string"},
                               {RegistryType::MultiString, "multi"}};

// Names of keys and values: not empty, no separator of the INI groups.
bool ValidName(const std::string& name) {
    // A name such as "a/b" would reach two levels down and skip the marker of "a"; QSettings
    // treats a backslash like a slash.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != kKeyMarker;
}

QString KeyInRegistryKey(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// QByteArray::fromHex skips characters that are not hex digits, so damaged text must be refused
// here instead of decoding to other bytes. Empty text passes: it is the payload of an empty value.
bool IsHex(const QByteArray& text) {
    if (text.size() % 2 != 0) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Stored form of a value: "<type>:<payload>", the payload in hexadecimal (Int32 in decimal).
QString Encode(RegistryType type, const void* data, std::size_t size) {
    const char* typeName = "binary";
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type) typeName = entry.name;
    // Copied instead of cast, since data need not be aligned; the caller must supply four bytes,
    // which Write checks. The value -5 becomes "int32:-5", while the string "Hi" becomes
    // "string:4869".
    if (type == RegistryType::Int32) {
        int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return QString("%1:%2").arg(typeName).arg(value);
    }
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return QString("%1:%2").arg(typeName, QString::fromLatin1(bytes.toHex()));
}

std::optional<RegistryValue> Decode(const QString& stored) {
    qsizetype colon = stored.indexOf(':');
    if (colon < 0) return std::nullopt;
    QByteArray typeName = stored.left(colon).toLatin1();
    QByteArray payload = stored.mid(colon + 1).toLatin1();
    for (const TypeName& entry : kTypeNames) {
        if (typeName != entry.name) continue;
        RegistryValue value;
        value.type = entry.type;
        if (entry.type == RegistryType::Int32) {
            bool ok = false;
            // toInt also refuses numbers outside the int range, so 3000000000 gives nothing. The
            // bytes are the integer's memory image, as QueryInt32 expects.
            int32_t number = payload.toInt(&ok);
            if (!ok) return std::nullopt;
            value.bytes.assign(reinterpret_cast<const char*>(&number), sizeof number);
            return value;
        }
        if (!IsHex(payload)) return std::nullopt;
        QByteArray bytes = QByteArray::fromHex(payload);
        value.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return value;
    }
    return std::nullopt;
}
} // namespace

RegistryKey::RegistryKey(std::shared_ptr<QSettings> settings, std::string path)
    : _settings(std::move(settings)), _path(std::move(path)) {}

std::string RegistryKey::StoreFile() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an empty one, so that it cannot tie the store to
    // the working directory.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) folder = QDir::homePath() + "/.config";
    return (folder + "/Zuna/registry.ini").toStdString();
}

RegistryKey RegistryKey::UserRoot() {
    // Each call resolves the file anew; keys opened from this root share its QSettings, which
    // lives as long as one of them does.
    auto settings = std::make_shared<QSettings>(QString::fromStdString(StoreFile()), QSettings::IniFormat);
    return RegistryKey(std::move(settings), std::string());
}

RegistryKey RegistryKey::ApplicationKey(bool create) {
    return UserRoot().OpenPath({"SOFTWARE", "Velmarossa", "ZunaDemo"}, create);
}

std::string RegistryKey::Child(const std::string& name) const {
    return _path.empty() ? name : _path + "/" + name;
}

// A file that could not be parsed keeps reporting a format error, but it is
// rewritten whole by the next write, which is what a damaged store needs; only
// a file that cannot be written is a failure.
bool RegistryKey::Sync() const {
    _settings->sync();
    return _settings->status() != QSettings::AccessError;
}

RegistryKey RegistryKey::Open(const std::string& name) const {
    if (!IsValid() || !ValidName(name)) return {};
    std::string path = Child(name);
    // Only this key's own marker is tested, not those above it; values or subkeys alone do not
    // make a key exist.
    if (!_settings->contains(KeyInRegistryKey(path + "/" + kKeyMarker))) return {};
    return RegistryKey(_settings, path);
}

RegistryKey RegistryKey::Create(const std::string& name) const {
    if (!IsValid() || !ValidName(name)) return {};
    RegistryKey existing = Open(name);
    if (existing.IsValid()) return existing;
    std::string path = Child(name);
    // The marker's presence counts, not its content. It is synced at once, so a key that cannot be
    // written comes back invalid.
    _settings->setValue(KeyInRegistryKey(path + "/" + kKeyMarker), QString());
    if (!Sync()) return {};
    return RegistryKey(_settings, path);
}

RegistryKey RegistryKey::OpenPath(std::initializer_list<const char*> names, bool create) const {
    RegistryKey key = *this;
    // A failed step gives an invalid key, on which the remaining names fail too. With create,
    // levels made before the failure stay in the store.
    for (const char* name : names)
        key = create ? key.Create(name) : key.Open(name);
    return key;
}

std::optional<RegistryValue> RegistryKey::Query(const std::string& name) const {
    if (!IsValid() || !ValidName(name)) return std::nullopt;
    QVariant stored = _settings->value(KeyInRegistryKey(Child(name)));
    // QSettings reads an INI value with unquoted commas as a string list, which Encode does not
    // produce.
    if (!stored.isValid() || stored.typeId() != QMetaType::QString) return std::nullopt;
    return Decode(stored.toString());
}

std::optional<std::string> RegistryKey::QueryBytes(const std::string& name, RegistryType type) const {
    std::optional<RegistryValue> value = Query(name);
    if (!value || value->type != type) return std::nullopt;
    return std::move(value->bytes);
}

std::optional<int32_t> RegistryKey::QueryInt32(const std::string& name) const {
    std::optional<std::string> bytes = QueryBytes(name, RegistryType::Int32);
    if (!bytes) return std::nullopt;
    int32_t value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
}

bool RegistryKey::Write(const std::string& name, RegistryType type, const void* data, std::size_t size) {
    // A null pointer is accepted with size 0, which stores an empty value.
    if (!IsValid() || !ValidName(name) || (size > 0 && !data)) return false;
    // Encode copies exactly four bytes for an Int32, so a shorter buffer would be read past its
    // end.
    if (type == RegistryType::Int32 && size != sizeof(int32_t)) return false;
    _settings->setValue(KeyInRegistryKey(Child(name)), Encode(type, data, size));
    return Sync();
}

bool RegistryKey::WriteBinary(const std::string& name, const void* data, std::size_t size) {
    return Write(name, RegistryType::Binary, data, size);
}

bool RegistryKey::WriteInt32(const std::string& name, int32_t value) {
    return Write(name, RegistryType::Int32, &value, sizeof value);
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value) {
    return Write(name, RegistryType::String, value.data(), value.size());
}

bool RegistryKey::WriteMultiString(const std::string& name, const void* data, std::size_t size) {
    return Write(name, RegistryType::MultiString, data, size);
}

bool RegistryKey::RemoveValue(const std::string& name) {
    if (!IsValid() || !ValidName(name)) return false;
    // Removing a setting removes its sub-settings too: a subkey of the same name
    // must stay, so its value is only blanked then, which reads as missing.
    if (Open(name).IsValid())
        _settings->setValue(KeyInRegistryKey(Child(name)), QVariant());
    else
        _settings->remove(KeyInRegistryKey(Child(name)));
    return Sync();
}
