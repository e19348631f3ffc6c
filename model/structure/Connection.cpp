/*
 * Defines the overriding destructor out of line, adding no cleanup of its own.
 */
#include "model/structure/Connection.h"

Connection::~Connection() = default;
