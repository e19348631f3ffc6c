#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class ClassRegistration;

// What each persistent pointer field of each built class may hold, derived
// from the relation classes (each relation's owner and member roles name the
// classes at both ends of its links and where their link parts lie) and from
// a short list of the plain pointer fields. A loaded document is trusted only
// when every field it holds keeps to these rules (DocumentCheck).
class PointerFieldRules {
public:
    // A place a pointer may land on: the part at `offset` inside an object of
    // the class of `record`.
    struct Place {
        const ClassRegistration* record;
        int32_t offset;
    };
    // How the members of a relation are linked: next and source (single
    // aggregation); next, prev and source (double aggregation); next only
    // (single collection). The owner part always holds the last member.
    enum class Shape : uint8_t { kSingle, kDouble, kCollection };
    struct Ring {
        const char* relation;
        Shape shape;
        // A member that must belong to an owner: the drawing or the editing
        // takes its owner for granted.
        bool memberRequired;
        // An owner may itself be a member (a composite symbol among the
        // members of another): the nesting must not come back to itself.
        bool nests;
        std::vector<Place> owners;
        std::vector<Place> members;
    };
    // A pointer field of a class: null, or a pointer to one of the targets
    // (to the data of a raw pool block when `raw`).
    struct Field {
        int32_t offset;
        bool raw;
        std::vector<Place> targets;
    };
    // A role a class plays in a ring: the ring's index and the part's offset.
    struct Role {
        int ring;
        int32_t offset;
    };
    struct ClassRules {
        std::vector<Field> fields;
        std::vector<Role> owns;
        std::vector<Role> belongs;
    };

    static const PointerFieldRules& Instance();

    // The rules of a class, null for a class that has none (an unknown class,
    // or one that no document may hold).
    const ClassRules* RulesOf(const ClassRegistration* record) const;
    const std::vector<Ring>& Rings() const { return _rings; }
    // Every class with rules.
    std::vector<const ClassRegistration*> Classes() const;

private:
    PointerFieldRules();
    template <class Rel> void AddRelation(bool memberRequired);
    void AddRing(Ring ring);
    void AddField(const std::vector<Place>& holders, int32_t offset, bool raw, std::vector<Place> targets);

    std::vector<Ring> _rings;
    std::unordered_map<const ClassRegistration*, ClassRules> _classes;
};
