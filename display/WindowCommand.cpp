/*
 * Anchors the virtual destructor, so records can be deleted through their base.
 */
#include "display/WindowCommand.h"

WindowCommand::~WindowCommand() = default;
