#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QSettings;

// The kinds of value a settings key holds.
enum class RegistryType { Binary, Int32, String, MultiString };

// A stored value: its type and its bytes. An Int32 is four little-endian bytes,
// a String its characters without terminator, a MultiString every byte of the
// list including its NULs, a Binary exactly the bytes written.
struct RegistryValue {
    RegistryType type = RegistryType::Binary;
    std::string bytes;
};

// One key of the user's settings tree: named subkeys and typed values below a
// root. The tree is kept by QSettings in an INI file in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), resolved whenever the root is taken,
// so a test can point it at a folder of its own. Keys exist once created, even
// without values. Every write reaches the file before it returns; a key that
// cannot be opened or created is invalid, and every operation on an invalid key
// fails by its return value. Nothing here ends the process.
class RegistryKey {
public:
    RegistryKey() = default;

    // The top of the user's tree (where "SOFTWARE" lies); always exists.
    static RegistryKey UserRoot();
    // The INI file that holds the tree for the current configuration folder.
    static std::string StoreFile();
    // The program's own key, "SOFTWARE", "Velmarossa", "ZunaDemo" (made when create is set).
    static RegistryKey ApplicationKey(bool create);

    bool IsValid() const { return _settings != nullptr; }
    // Slash-separated names from the root; empty for the root itself.
    const std::string& Path() const { return _path; }

    // The existing subkey, or an invalid key when it is missing.
    RegistryKey Open(const std::string& name) const;
    // The subkey, made when it is missing; invalid when it cannot be made.
    RegistryKey Create(const std::string& name) const;
    // Opens (or, with create, opens or makes) each name below the previous one.
    RegistryKey OpenPath(std::initializer_list<const char*> names, bool create) const;

    // The value as stored, or nothing when it is missing or unreadable.
    std::optional<RegistryValue> Query(const std::string& name) const;
    // The value's bytes when it has the given type, else nothing.
    std::optional<std::string> QueryBytes(const std::string& name, RegistryType type) const;
    std::optional<int32_t> QueryInt32(const std::string& name) const;

    bool Write(const std::string& name, RegistryType type, const void* data, std::size_t size);
    bool WriteBinary(const std::string& name, const void* data, std::size_t size);
    bool WriteInt32(const std::string& name, int32_t value);
    bool WriteString(const std::string& name, const std::string& value);
    bool WriteMultiString(const std::string& name, const void* data, std::size_t size);
    bool RemoveValue(const std::string& name);

private:
    RegistryKey(std::shared_ptr<QSettings> settings, std::string path);
    std::string Child(const std::string& name) const;
    bool Sync() const;

    std::shared_ptr<QSettings> _settings;
    std::string _path;
};
