/*
 * Makes and frees one sub-staff of a group; its position, lines and drawing come from the Staff
 * base, to which it adds the link to its group.
 */
#include "model/structure/staves/StaffBot.h"

namespace {
constexpr int32_t kStaffBotPointers[] = {38, 42, 46, 4, 8, 12};
constexpr FieldSwap kStaffBotSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                        Word32(24), Word32(28), Word16(32), Word16(34), Word16(36),
                                        Word32(38), Word32(42), Word32(46)};
} // namespace

PERSISTENT_CLASS(StaffBot, "StaffBot", StaffBot_creator, kStaffBotPointers, kStaffBotSwaps);

StaffBot::StaffBot(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace,
                   int16_t flag)
    : Staff(top, left, right, lineCount, lineSpace, flag) {}

// Copied for undo while whole: the base destructor rewrites the virtual-table word.
StaffBot::~StaffBot() {
    MemoryManager::Touch(this);
    // The base destructor releases only the links it declares, so the group link has to be
    // released here.
    ReleaseLinks(_staffCustom);
}
