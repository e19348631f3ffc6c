/*
 * Defines the defaulted destructor, which has no code for leaving the custom staff.
 */
#include "model/structure/StaffBot.h"

StaffBot::~StaffBot() = default;
