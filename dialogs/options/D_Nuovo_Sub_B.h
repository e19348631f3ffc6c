#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class DNuovo;

// Tab "B" of the new-document wizard: joins the staves selected in the
// wizard's staff list with a line, a brace, a bracket or both, chooses how
// the bar lines cross the staves, and sets the number of systems on the first
// page and of measures in each system. Every change is made at once and
// redrawn in the preview. The counts keep to 1 .. kMaxCount; more than
// kAskAbove asks first.
class D_Nuovo_Sub_B : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 133;
    static constexpr int kJoinLine = 1007;
    static constexpr int kJoinBrace = 1008;
    static constexpr int kJoinBracket = 1009;
    static constexpr int kJoinBoth = 1010;
    static constexpr int kJoinNone = 1011;
    static constexpr int kBarEachStaff = 1012;
    static constexpr int kSystems = 1013;
    static constexpr int kMeasures = 1014;
    static constexpr int kBarThrough = 1015;
    static constexpr int kBarBetween = 1016;
    static constexpr int kAskAbove = 15;
    static constexpr int kMaxCount = 100;

    explicit D_Nuovo_Sub_B(DNuovo* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int16_t SystemsPerPage() const { return _systems; }
    int16_t MeasuresPerSystem() const { return _measures; }

private:
    void Connect(const std::vector<uint8_t>& kinds);
    void SystemsChanged();
    void MeasuresChanged();
    void ApplyMeasuresPerSystem(int16_t count);
    void SetBarlineConnection(uint8_t connection);
    // The common frame of both count fields: the value to apply, or 0 when
    // the change stops here (the field rewritten or the change passed over).
    int16_t CheckedCount(int field, uint8_t& passedOver, int16_t noStaffValue, int tooSmallMessage,
                         int askMessage);

    DNuovo* _parent;
    int16_t _systems;
    int16_t _measures;
    uint8_t _systemsPassedOver = 0;
    uint8_t _measuresPassedOver = 0;
};
