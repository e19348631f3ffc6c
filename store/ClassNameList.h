#pragma once

#include <cstdint>
#include <vector>

// The class names that occur in a document file, in order of first occurrence;
// file class id k is the k-th name.
class ClassNameList {
public:
    void Add(const char* name);
    const char* NameAt(int index) const;
    int16_t Count() const { return static_cast<int16_t>(_names.size()); }

private:
    std::vector<const char*> _names;
};
